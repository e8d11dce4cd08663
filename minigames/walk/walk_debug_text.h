#pragma once
// The developer display's drawing pieces shared by the walk game, its editor and its walls:
// texts in the skin's "DebugFont", marker squares and path arrows.

#include "framework/image/color.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <string>

namespace kovra::walk {

// Nothing when the skin has no "DebugFont" (an expectation logged once); the graphics' colour and
// font are kept.
void draw_debug_text(Tulo::Graphics* g, const std::string& text, math::Point2i at, Tulo::Color color);
// A square of side 2r around p in the current colour, r being "editor/@place_radius".
void fill_marker_square(Tulo::Graphics* g, math::Point2<float> p);
// The line a→b with a head of two strokes at b; nothing when the points are about 1 pixel apart.
void draw_arrow(Tulo::Graphics* g, math::Point2<float> a, math::Point2<float> b);

}  // namespace kovra::walk
