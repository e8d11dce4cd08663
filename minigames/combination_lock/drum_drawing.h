#pragma once
// A flat picture wrapped onto a drum seen from the side: the picture is cut into horizontal
// bands and each band is placed where its two drum angles project (y = centre - R cos angle),
// so the symbol narrows as it turns away. Angle 0 is the top of the drum, pi/2 the middle.

#include "base/math/rect2.h"

#include "framework/image/draw_primitives.h"
#include "framework/framework_fwd.h"

#include <vector>

namespace kovra::combination_lock {

constexpr int max_drum_rows = 128;

// The 2 x rows triangles (three vertices each) of a picture of cel_width x cel_height whose top
// edge stands at drum angle `angle`; rows is clamped to 0 .. 128 (0 gives none).
[[nodiscard]] std::vector<Tulo::TriVertex> drum_triangles(int cel_width, int cel_height, float angle, float radius,
                                                         int rows, math::Rect2i drum_rect);

// Draws the picture's first cel on the drum, clipped to the drum's rectangle; with outline, each
// band's box is outlined in red (alpha 100) as the debug view shows it.
void draw_on_drum(Tulo::Graphics* g, Tulo::Image* image, float angle, float radius, int rows, math::Rect2i drum_rect,
                  bool outline);

}  // namespace kovra::combination_lock
