#include "gui/brush/brush_effect.h"
#include "gui/interface/brush_effect_replay.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/triangle_grid.h"
#include "gui/testing/reference_image.h"
#include "gui/testing/test_images.h"
#include "gui/tools/brush_demo_scene.h"
#include "logic/geometry/movement_data.h"

#include <limits>
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace kovra::game::gui {
namespace {

using kovra::testing::alpha_at;

// Records a straight path from (x0, y) to (x1, y) in `steps` steps of dt on a 40 x 20 image.
void record_line(BrushEffect& effect, float x0, float x1, float y, int steps, float dt)
{
    effect.start_record({x0, y}, {6, 255, 2}, BrushEffect::mode_appearance);
    for (int i = 1; i <= steps; ++i)
        effect.update_record(dt, {x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), y});
    effect.stop();
}

TEST(BrushEffect, RecordingKeepsAKeyPerStepFromTimeZero)
{
    BrushEffect effect;
    effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_simple, 10);
    effect.update_record(0.1f, {3, 3});  // idle: nothing recorded
    EXPECT_TRUE(effect.track().positions.empty());
    effect.start_record({5, 10}, {6, 255, 2}, BrushEffect::mode_appearance);
    EXPECT_EQ(effect.state(), BrushEffect::state_recording);
    EXPECT_EQ(alpha_at(*effect.image(), 5, 10), 0);  // appearance starts from a blank image
    effect.update_record(0.25f, {5, 10});            // not moved: still a key, and a dab
    effect.update_record(0.25f, {15, 10});
    effect.stop();
    effect.update_record(0.25f, {30, 10});
    const auto& keys = effect.track().positions;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[1].time, 0.25f);
    EXPECT_EQ(keys[2].time, 0.5f);
    EXPECT_EQ(alpha_at(*effect.image(), 5, 10), 255);
    EXPECT_EQ(alpha_at(*effect.image(), 15, 10), 255);
    EXPECT_EQ(alpha_at(*effect.image(), 30, 10), 0);
    EXPECT_FLOAT_EQ(effect.track_duration(), 0.5f);
}

TEST(BrushEffect, PlaybackStretchesTheTrackToThePlayingTime)
{
    BrushEffect effect;
    effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_simple, 10);
    record_line(effect, 2, 38, 10, 10, 0.5f);  // 5 seconds
    ASSERT_FLOAT_EQ(effect.track_duration(), 5.0f);
    effect.start_play(BrushEffect::mode_disappearance, 2.0f);
    EXPECT_EQ(alpha_at(*effect.image(), 20, 10), 255);  // disappearance starts whole
    effect.update_play(1.0f);
    EXPECT_FLOAT_EQ(effect.played_time(), 1.0f);
    EXPECT_FALSE(effect.is_finished());
    EXPECT_NEAR(effect.brush_position().x(), 20.0f, 0.5f);  // 2.5 of 5 track seconds: half way
    EXPECT_EQ(alpha_at(*effect.image(), 10, 10), 0);
    EXPECT_EQ(alpha_at(*effect.image(), 30, 10), 255);
    effect.update_play(0.5f);
    effect.update_play(0.51f);
    EXPECT_TRUE(effect.is_finished());
    EXPECT_GE(effect.played_time(), effect.play_time());
}

// Points far beyond any int, or no numbers at all (a damaged track), stroke only what lies on
// the image, at once.
TEST(BrushEffect, PointsBeyondAnyIntStrokeOnlyTheImage)
{
    BrushEffect effect;
    effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_simple, 10);
    effect.start_record({-5.6e19f, 10}, {6, 255, 2}, BrushEffect::mode_disappearance);
    effect.update_record(0.1f, {5.6e19f, 10});
    effect.update_record(0.1f, {std::numeric_limits<float>::quiet_NaN(), 3});
    effect.stop();
    EXPECT_EQ(alpha_at(*effect.image(), 20, 10), 0);  // the row the first stroke crossed
    EXPECT_EQ(alpha_at(*effect.image(), 20, 0), 255);
}

TEST(BrushEffect, ZeroDurationsFinishAtOnce)
{
    const struct {
        const char* name;
        int keys;         // recorded with no time passing
        float play_time;  // seconds
    } cases[] = {{"single key, some playing time", 1, 1.0f},
                 {"two keys at one time", 2, 0.5f},
                 {"playing time 0", 4, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrushEffect effect;
        effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_simple, 10);
        record_line(effect, 10, 30, 10, c.keys - 1, c.keys == 4 ? 0.25f : 0.0f);
        effect.start_play(BrushEffect::mode_appearance, c.play_time);
        effect.update_play(0.02f);
        EXPECT_TRUE(effect.is_finished());
        EXPECT_TRUE(std::isfinite(effect.played_time()));
        EXPECT_GE(effect.played_time(), effect.play_time());
        // A dab where the brush stands.
        const auto at = effect.brush_position();
        ASSERT_TRUE(std::isfinite(at.x()) && std::isfinite(at.y()));
        EXPECT_EQ(alpha_at(*effect.image(), static_cast<int>(at.x()), static_cast<int>(at.y())), 255);
    }
}

TEST(BrushEffect, KindsAndTheirImages)
{
    const kovra::testing::LogCapture log;
    BrushEffect effect;
    effect.init(nullptr, BrushEffect::image_type_simple, 10);
    EXPECT_EQ(effect.image_type(), -1);
    EXPECT_FALSE(effect.has_image());

    effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_from_parts, 10);
    EXPECT_TRUE(effect.has_image());
    EXPECT_EQ(effect.image_from_parts().parts_by_x(), 10u);
    EXPECT_FALSE(effect.image());
    EXPECT_EQ(log.expectations("m->image_type == image_type_simple || m->image_type == image_type_with_regular_triangles"), 1);

    effect.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_with_regular_triangles, 10);
    EXPECT_EQ(effect.regular_triangles().points_by_x(), 4u);
    EXPECT_EQ(effect.regular_triangles().points_by_y(), 2u);
    EXPECT_TRUE(effect.image());

    effect.clear();
    EXPECT_EQ(effect.image_type(), -1);
    EXPECT_FALSE(effect.has_image());
}

TEST(BrushEffect, MeshStrokesWorkInMeshPoints)
{
    BrushEffect effect;
    effect.init(kovra::testing::solid_image(100, 100, 0xFF000000u), BrushEffect::image_type_with_regular_triangles, 10);
    lib::TriangleGrid& mesh = effect.regular_triangles();
    ASSERT_EQ(mesh.points_by_x(), 10u);
    // A dab at pixel (50, 50) with a hard 10-pixel brush: mesh point (4, 4) (50 / 11.1 cells);
    // in points the brush is 10 / 11.1 + 2 wide with a rim of 0 + 2, so soft all over.
    effect.start_record({50, 50}, {10, 255, 0}, BrushEffect::mode_appearance);
    effect.update_record(0.1f, {50, 50});
    EXPECT_EQ(mesh.point_color(4, 4) >> 24, 235u);
    EXPECT_EQ(mesh.point_color(5, 4) >> 24, 101u);
    EXPECT_EQ(mesh.point_color(6, 4) >> 24, 0u);
    EXPECT_EQ(mesh.point_color(4, 2) >> 24, 0u);
}

// The demo's reveal picture compared with the reference.
TEST(BrushEffect, RevealPicture)
{
    kovra::testing::expect_reference(KOVRA_GUI_SOURCE_DIR "/brush/tests/reference", "brush_reveal.png",
                                     demo::draw_brush_reveal_demo());
}

TEST(BrushEffectReplay, ReplaysATrackFileAndEndsAtOnceWithoutOne)
{
    const platform::testing::TempDir dir;
    const std::string file = (dir.path() / "track.dat").string();
    {
        BrushEffect recorder;
        recorder.init(kovra::testing::solid_image(40, 20, 0xFF000000u), BrushEffect::image_type_simple, 10);
        record_line(recorder, 2, 38, 10, 4, 0.25f);
        recorder.save(file);
    }
    auto replay = make_brush_effect_replay();
    replay->set_image(kovra::testing::solid_image(40, 20, 0xFF808080u), 0, 10);
    replay->load(file);
    replay->start(BrushEffect::mode_disappearance, 0.5f);
    replay->update_play(0.25f);
    EXPECT_FALSE(replay->is_finished());
    EXPECT_NEAR(replay->brush_position().x(), 20.0f, 0.5f);
    replay->update_play(0.3f);
    EXPECT_TRUE(replay->is_finished());
    auto* image = dynamic_cast<Tulo::MemoryImage*>(replay->image().get());
    ASSERT_TRUE(image);
    EXPECT_EQ(alpha_at(*image, 20, 10), 0);
    EXPECT_EQ(alpha_at(*image, 20, 1), 255);

    const kovra::testing::LogCapture log;
    auto missing = make_brush_effect_replay();
    missing->set_image(kovra::testing::solid_image(40, 20, 0xFF808080u), 0, 10);
    missing->load((dir.path() / "none.dat").string());
    missing->start(BrushEffect::mode_disappearance, 0.5f);
    EXPECT_TRUE(missing->is_finished());
    EXPECT_NE(log.text().find("none.dat"), std::string::npos);
}

}  // namespace
}  // namespace kovra::game::gui
