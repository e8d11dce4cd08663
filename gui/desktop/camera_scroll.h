#pragma once
// The play desktop's camera: the sideways scroll of a frame (arrow keys, the mouse in a zone at
// either edge of the play area, or the auto-scroll a hint asks for) and the distance a hint asks
// to scroll so that its objects come on screen. Distances are play-area units; negative moves the
// view to the left.

#include "base/math/rect2.h"

#include <vector>

namespace kovra::game::gui {

// A hint's scroll still to run.
struct AutoScroll {
    bool active = false;
    float remaining = 0.0f;  // signed distance still to scroll
};

// One frame of an auto-scroll at speed * dt: a full step toward the end, or the rest, which ends
// it. Returns the distance to scroll now.
[[nodiscard]] float auto_scroll_step(AutoScroll& scroll, float speed, float dt);

// The scroll of a frame without an auto-scroll: with the mouse inside the play area (left and top
// edges inside, right and bottom outside), a zone of zone_width at either side scrolls at
// speed * dt; a held arrow key scrolls wherever the mouse is. Both directions add up.
struct EdgeScrollInput {
    float mouse_x = 0.0f, mouse_y = 0.0f;
    math::Rect2f play_area;
    float zone_width = 200.0f;
    bool left_key = false, right_key = false;
};
[[nodiscard]] float edge_scroll_step(const EdgeScrollInput& input, float speed, float dt);

// A hinted object's horizontal span on the screen.
struct ScreenSpan {
    float left = 0.0f, right = 0.0f;
};
// The auto-scroll a hint asks for so that the objects come on a screen of width lx: inactive when
// every object lies at least partly on screen (or the needs to both sides are equal).
[[nodiscard]] AutoScroll tip_auto_scroll(const std::vector<ScreenSpan>& spans, float lx);

}  // namespace kovra::game::gui
