// The brush take effect: a recorded stroke erases the taken object's picture while the brush's
// picture follows the stroke; without a prepared picture the effect goes straight to the brush.

#include "gui/view/brush_disappearance_renderers.h"

#include "base/testing/log_capture.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/brush/brush_effect.h"
#include "gui/lib/brush_params.h"
#include "gui/lib/image_cache.h"
#include "gui/testing/game_desktop.h"
#include "gui/testing/test_images.h"
#include "gui/view/obj_drawer.h"
#include "logic/testing/game_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace kovra::game::gui {
namespace {

constexpr std::uint32_t kBrushOpaque = 0xFF2040C0u;

// How many pixels of the image still show (alpha above 0).
int brush_shown_pixels(Tulo::MemoryImage& image)
{
    int n = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        n += (image.GetBits()[i] >> 24) != 0;
    return n;
}

class BrushDisappearanceTest : public ::testing::Test {
protected:
    BrushDisappearanceTest()
    {
        // A stroke across a 40 x 20 picture, left to right along its middle, with a brush taller
        // than the picture: played, it leaves nothing.
        BrushEffect recorder;
        recorder.init(kovra::testing::solid_image(40, 20, kBrushOpaque), BrushEffect::image_type_simple, 10);
        lib::BrushParams brush;
        brush.size = 30.0f;
        brush.smooth_len = 1.0f;
        recorder.start_record({-5.0f, 10.0f}, brush, BrushEffect::mode_disappearance);
        for (int x = 0; x <= 45; x += 5)
            recorder.update_record(0.1f, {static_cast<float>(x), 10.0f});
        recorder.save(track.string());
        images["data/brush/brush"] = kovra::testing::solid_image(4, 4, 0xFFFF0000u);
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto it = images.find(path);
            return it == images.end() ? nullptr : it->second;
        });
    }
    ~BrushDisappearanceTest() override { lib::set_image_loader({}); }

    const platform::testing::TempDir dir;
    const std::filesystem::path track = dir.path() / "brush_data.dat";
    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    logic::testing::StartedGame started;
    testing::GameDesktop desktop{started.game};
};

TEST_F(BrushDisappearanceTest, TheStrokeErasesThePictureOverItsPlayingTimeWhileTheBrushFollowsIt)
{
    auto erasing = std::make_shared<DisappearanceByBrushRenderer>(
        &desktop, 2, 300, kovra::testing::solid_image(40, 20, kBrushOpaque), math::Point2<float>{100.0f, 50.0f},
        track.string(), 1.0f);
    BrushRenderer brush(&desktop, 2, erasing, images["data/brush/brush"], {-1, -2});
    EXPECT_EQ(erasing->plane_index(), 2);
    EXPECT_EQ(brush.level(), BrushRenderer::brush_level);

    const int before = brush_shown_pixels(*erasing->brush_effect().image());
    int steps = 0;
    while (!erasing->is_finished() && steps < 100) {
        erasing->update(0.1f);
        ++steps;
        if (!erasing->is_finished()) {
            // The brush's picture: at the stroke's point on the screen, shifted.
            Tulo::MemoryImage frame(nullptr);
            frame.SetSize(200, 100);
            Tulo::Graphics g(&frame);
            brush.draw(&g);
            const math::Point2<float> at = erasing->brush_position();
            // One pixel inside the 4 x 4 picture drawn at the point shifted by (-1, -2).
            const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y()) - 1;
            const std::uint32_t pixel = frame.GetBits()[y * 200 + x];
            EXPECT_GE((pixel >> 16) & 0xFFu, 0xF0u) << x << ',' << y;  // red, give or take the rounding
            EXPECT_LE(std::max((pixel >> 8) & 0xFFu, pixel & 0xFFu), 0x0Fu) << x << ',' << y;
        }
    }
    // About the playing time (a second), and nothing of the picture is left.
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 11);
    EXPECT_GT(before, 0);
    EXPECT_EQ(brush_shown_pixels(*erasing->brush_effect().image()), 0);
    EXPECT_TRUE(brush.is_finished());

    // A brush that outlives its stroke reports it and draws nothing.
    erasing.reset();
    const kovra::testing::LogCapture log;
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(8, 8);
    Tulo::Graphics g(&frame);
    brush.draw(&g);
    EXPECT_EQ(log.expectations("!m_disappearance_renderer.expired()"), 1);
}

TEST_F(BrushDisappearanceTest, WithoutAPreparedPictureTheBrushStageStartsAtOnce)
{
    corvel::testing::SkinFixture skins;
    skins.make_common_skin(
        "<menu><game><take_obj_effects><TakeObjEffectBrush data_path=\"" + dir.path().string() +
        "\" playing_time=\"0.5\" brush_shift_from_center=\"-1;-2\"/></take_obj_effects></game></menu>");
    obj_drawer::ObjDrawer drawer(&desktop);
    const kovra::testing::LogCapture log;
    DisappearanceByBrushWithContourRenderer effect(&desktop, 1, 77, drawer, "menu/game/take_obj_effects/TakeObjEffectBrush");
    EXPECT_EQ(log.expectations("obj_drawer_cache"), 1);
    // No picture to erase: nothing is handed over and the effect is finished before any update.
    EXPECT_TRUE(effect.is_finished());
    EXPECT_TRUE(desktop.added.empty());
}

}  // namespace
}  // namespace kovra::game::gui
