// The camera's scroll arithmetic: a hint's auto-scroll step by step, the edge zones and arrow
// keys, and the scroll a hint asks for.

#include "gui/desktop/camera_scroll.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::gui {
namespace {

// Drives the scroll functions with plain values, so no desktop or level is started. Every stepping
// call uses speed 100 and dt 0.1, which makes one full step 10 units, negative to the left.
// AutoScroll is the state that joins the parts: tip_auto_scroll returns one, and auto_scroll_step
// uses it up call by call until it turns inactive.
TEST(CameraScroll, AutoScrollMovesFullStepsThenTheRest)
{
    const struct {
        float distance;
        int full_steps;   // moves of speed * dt
        float last_move;  // the move that ends it
    } cases[] = {
        {250.0f, 25, 0.0f},    // 25 steps of 10; the next finds nothing left and ends with 0
        {255.0f, 25, 5.0f},    // ends with the rest
        {-30.0f, 3, 0.0f},     // to the left
        {4.0f, 0, 4.0f},       // shorter than one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        AutoScroll scroll{true, c.distance};
        const float step = c.distance < 0 ? -10.0f : 10.0f;
        // The scroll must still be active after its last full step: with 250 the 25th move covers
        // the distance, and only the 26th call ends it.
        for (int i = 0; i < c.full_steps; ++i) {
            EXPECT_FLOAT_EQ(auto_scroll_step(scroll, 100.0f, 0.1f), step);
            EXPECT_TRUE(scroll.active);
        }
        // An absolute tolerance, because the relative one of EXPECT_FLOAT_EQ leaves almost no room
        // around an expected 0.
        EXPECT_NEAR(auto_scroll_step(scroll, 100.0f, 0.1f), c.last_move, 1e-3f);
        EXPECT_FALSE(scroll.active);
        EXPECT_EQ(scroll.remaining, 0.0f);
    }
}

TEST(CameraScroll, EdgeZonesAndArrowKeys)
{
    const math::Rect2f screen(0.0f, 0.0f, 1024.0f, 768.0f);
    // The right zone starts 200 before the right edge (824 of 1024), so here at 100, while the
    // left one reaches 199; x = 150 gets -10 and +10.
    const math::Rect2f narrow(0.0f, 0.0f, 300.0f, 768.0f);  // both zones overlap in the middle
    const struct {
        const char* what;
        // The lower edge is exclusive: y = 768 is already outside, though x = 10 would be in the
        // left zone.
        float x, y;
        math::Rect2f area;
        bool left_key, right_key;
        float move;
    } cases[] = {
        {"middle", 500, 300, screen, false, false, 0.0f},
        {"left zone", 10, 300, screen, false, false, -10.0f},
        {"left zone's last pixel", 199, 300, screen, false, false, -10.0f},
        {"right zone", 824, 300, screen, false, false, 10.0f},
        {"outside the area", 1030, 300, screen, false, false, 0.0f},
        {"below the area", 10, 768, screen, false, false, 0.0f},
        {"overlapping zones cancel", 150, 300, narrow, false, false, 0.0f},
        {"left key anywhere", 500, 300, screen, true, false, -10.0f},
        {"right key outside", 2000, 2000, screen, false, true, 10.0f},
        {"both keys cancel", 500, 300, screen, true, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EdgeScrollInput input;
        input.mouse_x = c.x;
        input.mouse_y = c.y;
        input.play_area = c.area;
        input.left_key = c.left_key;
        input.right_key = c.right_key;
        EXPECT_FLOAT_EQ(edge_scroll_step(input, 100.0f, 0.1f), c.move);
    }
}

TEST(CameraScroll, HintScrollsOnlyForObjectsEntirelyOffScreen)
{
    const struct {
        const char* what;
        std::vector<ScreenSpan> spans;
        bool active;
        // Signed distance that brings the whole object in: its right edge minus the width (1300 -
        // 1024 = 276), or its left edge (-300). With objects off both sides the longer way wins,
        // as -500 does against 176.
        float remaining;
    } cases[] = {
        {"all partly visible", {{-20, 30}, {1000, 1100}}, false, 0},
        {"nothing hinted", {}, false, 0},
        {"one off to the right", {{100, 200}, {1200, 1300}}, true, 1300 - 1024},
        {"one off to the left", {{-300, -200}, {500, 600}}, true, -300},
        {"further left than right", {{-500, -400}, {1100, 1200}}, true, -500},
        {"further right than left", {{-100, -50}, {1300, 1400}}, true, 1400 - 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AutoScroll scroll = tip_auto_scroll(c.spans, 1024.0f);
        EXPECT_EQ(scroll.active, c.active);
        EXPECT_FLOAT_EQ(scroll.remaining, c.remaining);
    }
}

}  // namespace
}  // namespace kovra::game::gui
