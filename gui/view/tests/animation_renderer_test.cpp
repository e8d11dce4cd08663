// A level animation plays for the time its action asks for, and leaves the shared data alone.

#include "gui/view/animation_renderer.h"

#include "base/config/config_store.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/testing/game_desktop.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/testing/game_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kovra::game::gui {
namespace {

// Starts a game whose data holds a single presentation, burst, backed by a real image file, so the
// renderer goes through loading and drawing.
class AnimationRendererTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so burst joins the data when the game has already
    // been started with it.
    AnimationRendererTest()
    {
        corvel::ConfigStore& store = corvel::application_config();
        // Points the application-wide setting at this fixture's own folder, where burst.png is
        // written next.
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        const std::vector<std::uint32_t> pixels(2 * 4, 0xFFFFFFFFu);
        EXPECT_TRUE(Tulo::SavePng((dir.path() / "burst.png").string(), pixels.data(), 2, 4));
        burst = std::make_shared<logic::PresentationData>();
        burst->id = BasicStrDup<char>("burst");
        burst->file_name = "burst.png";
        // Two rows in a 2x4 image make two 2x2 frames. Without looping they play once, in one
        // second, so the animation can finish.
        burst->num_rows = 2;
        burst->play_time = 1.0f;
        burst->animation_looped = false;
        data->presentations[burst->id] = burst;
    }
    // Frames of 0.1 s until the renderer is finished; the first draw makes its presentation current.
    int updates_to_finish(AnimationRenderer& r)
    {
        Tulo::MemoryImage target(nullptr);
        target.SetSize(16, 16);
        Tulo::Graphics g(&target);
        r.draw(&g);
        int n = 0;
        // The cap turns a renderer that never finishes into a wrong count instead of a hang.
        while (!r.is_finished() && n < 1000) {
            r.update(0.1f);
            ++n;
        }
        return n;
    }

    // The order matters: data is handed to game, and game to desktop. Destruction runs in reverse,
    // so the folder goes last.
    const platform::testing::TempDir dir;
    std::shared_ptr<logic::ObjsDataManager::Data> data = std::make_shared<logic::ObjsDataManager::Data>();
    logic::testing::StartedGame game{std::make_shared<logic::ObjsDataManager>(data)};
    core::testing::FakeSkinAttributes skin;
    const core::testing::SkinAttributesScope skins{nullptr, &skin};
    std::shared_ptr<logic::PresentationData> burst;
    testing::GameDesktop desktop{game.game};
};

TEST_F(AnimationRendererTest, PlaysForTheRequestedTimeAndKeepsTheSharedPlayTime)
{
    const logic::Position at(0, -1, {5.0f, 5.0f}, 7, 1);
    AnimationRenderer longer(&desktop, BasicStrDup<char>("burst"), at, 3.0f);
    EXPECT_EQ(longer.level(), 7);
    EXPECT_FALSE(longer.is_finished());
    // 3 s in steps of 0.1 s is 30 updates; the tolerance of one absorbs the rounding of repeated
    // 0.1f steps.
    EXPECT_NEAR(updates_to_finish(longer), 30, 1);
    // The presentation is shared, so the requested 3 s must not be written into it.
    EXPECT_FLOAT_EQ(burst->play_time, 1.0f);
    // A requested time of zero means the presentation's own: 1 s, thus 10 updates.
    AnimationRenderer own(&desktop, BasicStrDup<char>("burst"), at, 0.0f);
    EXPECT_NEAR(updates_to_finish(own), 10, 1);
}

TEST_F(AnimationRendererTest, AnUnknownPresentationIsFinishedAtOnce)
{
    AnimationRenderer r(&desktop, BasicStrDup<char>("nothing"), logic::Position(0, -1, {0.0f, 0.0f}, 1, 1), 1.0f);
    // Checked before any draw or update, so the constructor alone must settle it.
    EXPECT_TRUE(r.is_finished());
}

}  // namespace
}  // namespace kovra::game::gui
