#pragma once
// Texts laid out by the framework's text spot for the game library's text images: the layouter
// that make_text_image and make_line_images take, as make_text_spot lays a text out (split
// flag, position (0, 0), width, colour, font, alignment 1).

#include "gui/lib/text_images.h"

namespace kovra::game::gui {

[[nodiscard]] lib::TextLayouter text_spot_layouter();

}  // namespace kovra::game::gui
