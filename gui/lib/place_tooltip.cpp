/*
 * Tries the unturned place first and clamps it at the right and bottom; only if no clamp was
 * needed does it turn the frame at the left or top and call itself to place it again. The turn is
 * kept in the tooltip, and it picks the branch on entry.
 */
#include "gui/lib/place_tooltip.h"

#include "corvel/controls/tooltip.h"

namespace kovra::game::lib {

void place_tooltip(corvel::TextTooltip& tooltip, int x, int y, int gap, math::Rect2<int> bounds)
{
    // With bounds 300 high, a tooltip 160 high (320 > 300) gets wrap width 200. The size is read
    // afterwards because wrapping may change it.
    if (2 * tooltip.dimensions().height() > bounds.height())
        tooltip.set_wrap_width(2 * bounds.height() / 3);
    const int w = tooltip.dimensions().width();
    const int h = tooltip.dimensions().height();
    const bool left_right = tooltip.is_mirrored_horizontally();
    const bool top_bottom = tooltip.is_mirrored_vertically();
    if (left_right && top_bottom) {
        tooltip.set_position({x - gap, y});
        return;
    }
    if (left_right) {
        tooltip.set_position({x - gap, y - h});
        return;
    }
    if (top_bottom) {
        tooltip.set_position({x - w + gap, y});
        return;
    }
    math::Point2i position{x - w + gap, y - h};
    tooltip.set_position(position);
    bool pushed = false;
    if (position.x() + w > bounds.right()) {
        position = {bounds.right() - w, position.y()};
        pushed = true;
    }
    if (position.y() + h > bounds.bottom()) {
        position = {position.x(), bounds.bottom() - h};
        pushed = true;
    }
    // A push ends the placement, so the left and top are not checked then.
    if (pushed) {
        tooltip.set_position(position);
        return;
    }
    bool turned = false;
    if (position.x() < bounds.left()) {
        tooltip.mirror_horizontally();
        turned = true;
    }
    if (position.y() < bounds.top()) {
        tooltip.mirror_vertically();
        turned = true;
    }
    if (turned)
        place_tooltip(tooltip, x, y, gap, bounds);
}

}  // namespace kovra::game::lib
