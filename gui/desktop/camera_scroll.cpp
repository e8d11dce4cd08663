/*
 * Pure arithmetic for the sideways scroll: tip_auto_scroll turns the hinted spans into a signed
 * distance, auto_scroll_step spends it over the frames, and edge_scroll_step serves frames without
 * one. The only state kept between frames is the caller's AutoScroll.
 */
#include "gui/desktop/camera_scroll.h"

#include <cmath>

namespace kovra::game::gui {

float auto_scroll_step(AutoScroll& scroll, float speed, float dt)
{
    const float step = speed * dt;
    // With -70 remaining and a step of 30, the moves are -30, -30 and -10, never past the end. An
    // exact fit leaves active set with 0 remaining; the next call clears it.
    if (step <= std::fabs(scroll.remaining)) {
        const float move = std::copysign(step, scroll.remaining);
        scroll.remaining -= move;
        return move;
    }
    const float move = scroll.remaining;
    scroll = {};
    return move;
}

float edge_scroll_step(const EdgeScrollInput& input, float speed, float dt)
{
    const math::Rect2f& area = input.play_area;
    bool left_zone = false;
    bool right_zone = false;
    if (input.mouse_x >= area.left() && input.mouse_x < area.right() && input.mouse_y >= area.top() &&
        input.mouse_y < area.bottom()) {
        left_zone = input.mouse_x < area.left() + input.zone_width;
        right_zone = input.mouse_x >= area.right() - input.zone_width;
    }
    float move = 0.0f;
    if (input.left_key || left_zone)
        move -= speed * dt;
    if (input.right_key || right_zone)
        move += speed * dt;
    return move;
}

AutoScroll tip_auto_scroll(const std::vector<ScreenSpan>& spans, float lx)
{
    // The object reaching least far right (to the left of the screen) and the one starting
    // furthest right (to the right of it).
    float min_right = 0.0f;
    float min_right_left = 0.0f;
    float max_left = lx;
    float max_left_right = lx;
    for (const ScreenSpan& span : spans) {
        if (span.right < min_right) {
            min_right = span.right;
            min_right_left = span.left;
        }
        if (span.left > max_left) {
            max_left = span.left;
            max_left_right = span.right;
        }
    }
    // On a 1000 wide screen a span of -80 to -30 needs 30 and one of 1100 to 1160 needs 100, so
    // the right wins and the scroll is 160, bringing that object's far edge to the screen's.
    const float left_need = -min_right;
    const float right_need = max_left - lx;
    if (left_need > right_need)
        return {true, min_right_left};
    if (right_need > left_need)
        return {true, max_left_right - lx};
    return {};
}

}  // namespace kovra::game::gui
