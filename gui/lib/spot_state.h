#pragma once
// What an animation spot shows now, as the images drawer takes it: its current frame, where that
// frame lands, its turn, scale, alpha and blend.

#include "gui/lib/images_from_one_texture_drawer.h"
#include "corvel/corvel_fwd.h"

namespace kovra::game::gui::images_drawer {

// A spot that shows nothing (no image, hidden, or not playing and hidden when stopped) gives a
// state without animation, which init_item leaves alone.
[[nodiscard]] SpotState spot_state(const corvel::AnimationSpot& spot);

}  // namespace kovra::game::gui::images_drawer
