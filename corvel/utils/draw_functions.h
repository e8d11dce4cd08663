#pragma once
// Small drawing and number-text helpers of the GUI library that controls use instead of the
// framework's own calls: a whole image faded by an alpha factor (the drawing context cannot fade
// an image by itself), an image stretched into a rectangle, five-digit zero-padded numbers, and
// the overlap of two rectangles.

#include "base/math/rect2.h"
#include "framework/image/draw_mode.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <string>

namespace kovra::corvel {

// The whole image at (x, y) of g with every pixel's alpha multiplied by alpha (above 1 counts as
// 1; nothing at 0 or below), clipped to g's destination and clip; g's scale and tint play no part.
void draw_image_alpha(Tulo::Image* image, Tulo::Graphics* g, int x, int y, float alpha, Tulo::DrawMode draw_mode);
// Nothing without an image or context, or when w or h is 0.
void draw_image_stretched(Tulo::Image* image, Tulo::Graphics* g, int x, int y, int w, int h);
// n in decimal, at least five digits ("00042"); longer numbers whole.
[[nodiscard]] std::string zero_padded(std::uint32_t n);
// Larger left and top, smaller right and bottom (empty or negative when they do not meet).
[[nodiscard]] math::Rect2<int> intersect(math::Rect2<int> a, math::Rect2<int> b);

}  // namespace kovra::corvel
