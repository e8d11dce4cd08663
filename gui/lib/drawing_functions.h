#pragma once
// Small drawing helpers that the renderers, the element effects and the push effects share.
// Each leaves the drawing context as it found it, except draw_triangle_outline, which leaves its
// colour set. Positions given as floats are truncated toward zero where an int is drawn.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/image/color.h"
#include "framework/image/rect.h"
#include "gui/lib/textured_vertex.h"
#include "framework/framework_fwd.h"

#include <array>

namespace kovra::game::lib {

// Fills (left, top, right, bottom) with black of that alpha.
void darken_rect(Tulo::Graphics& g, math::Rect2<int> rect, int alpha);

// The source rectangle (x, y, width, height) of the image, tinted white with that alpha.
void draw_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha,
                      const Tulo::Rect& source);
void draw_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha);
void draw_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha,
                        const Tulo::Rect& source);
void draw_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha);
// The int form at the truncated position when snap is set, else the float form.
void draw_image_alpha_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha, bool snap,
                         const Tulo::Rect& source);
void draw_image_alpha_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha, bool snap);
// The whole image with the context's own colour and tint, at the truncated position when snap is set.
void draw_image_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, bool snap);
// The whole image blitted straight into the context's destination image, tinted white with that
// alpha in the normal mode: the context's translation and clip are not applied, but nothing is
// written outside the destination.
void blit_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha);
void blit_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha);

// A frame picture over a rectangle by its four corner quarters: each quarter of the picture at
// the matching corner of the rectangle, so a picture larger than the rectangle keeps its corners.
// Nothing is drawn when the rectangle is wider or taller than the picture.
void draw_frame(Tulo::Graphics& g, Tulo::Image& frame, const Tulo::Rect& rect);
// The part of the rectangle that draw_frame leaves in sight: the rectangle less the frame's band
// along each edge, each band measured where its quarter's middle crosses it (to the first clear
// pixel). The whole rectangle when the frame would not be drawn.
[[nodiscard]] math::Rect2<int> frame_inside(Tulo::MemoryImage& frame, const Tulo::Rect& rect);

struct Circle {
    float x = 0;
    float y = 0;
    float radius = 0;
};
// The outline as n straight segments (nothing for n = 0).
void draw_circle(Tulo::Graphics& g, Circle circle, Tulo::Color color, unsigned n);
// The three edges; the colour stays set in the context.
void draw_triangle_outline(Tulo::Graphics& g, const std::array<TexturedVertex, 3>& vertices, Tulo::Color color);

// The drawing region of a whole image: offset (0, 0) and the rectangle (0, 0, width, height).
struct ImageRegion {
    math::Point2<int> offset;
    Tulo::Rect rect;
};
[[nodiscard]] ImageRegion image_region(int width, int height);

}  // namespace kovra::game::lib
