/*
 * Takes a snapshot of a spot in plain values, so that drawing needs no further look at the
 * control. Visibility is decided first; the rest is read only for a spot that shows something.
 */
#include "gui/lib/spot_state.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/skins/animation_data.h"

#include <algorithm>

namespace kovra::game::gui::images_drawer {

SpotState spot_state(const corvel::AnimationSpot& spot)
{
    SpotState state;
    // A playing spot shows even when suppressed, a stopped one only when not suppressed.
    const bool shows = spot.is_visible() && spot.image() &&
                       (spot.is_playing() || (spot.is_stopped() && !spot.is_suppressed()));
    if (!shows)
        return state;
    state.animation = spot.image();
    const Tulo::Rect& source = spot.source_rect();
    state.frame_x = source.x;
    state.frame_y = source.y;
    state.frame_width = source.width;
    state.frame_height = source.height;
    math::Point2i offset;
    if (const auto& animation = spot.animation_data())
        offset = animation->frame(static_cast<unsigned>(std::max(spot.current_frame(), 0))).offset;
    const math::Point2<float> at = spot.subpixel_position();  // the whole position with its fraction
    // Offset 3 and position 10.25 give 13.25.
    state.draw_position = {static_cast<float>(offset.x()) + at.x(), static_cast<float>(offset.y()) + at.y()};
    state.angle = spot.draw_factor_a();
    state.scale = spot.draw_factor_b();
    state.alpha = spot.alpha();
    state.additive = spot.is_additive();
    return state;
}

}  // namespace kovra::game::gui::images_drawer
