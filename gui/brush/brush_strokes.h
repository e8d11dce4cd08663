#pragma once
// One stroke of the brush effect: every pixel (or mesh point) within the brush radius of the
// segment p0-p1 gets its alpha raised (appearance) or lowered (disappearance) by the brush
// profile at its distance. Only the band around the segment is visited and only changed values
// are written; colour bytes are never touched.

#include "gui/lib/brush_params.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

namespace kovra::game::gui {

struct BrushStroke {
    math::Point2<int> p0;
    math::Point2<int> p1;
    float radius = 0.0f;  // pixels (or mesh points) farther from the segment are left alone
    lib::BrushParams params;
};

// The brush alpha at distance d, truncated; values outside 0..255 are reported and returned.
[[nodiscard]] int brush_alpha_at(float d, const lib::BrushParams& params);

// Distance of p to the segment a-b, in pixels.
[[nodiscard]] float distance_to_segment(math::Point2<int> p, math::Point2<int> a, math::Point2<int> b);

// Image pixels: appearance raises alpha up to the same pixel of `ceiling` (same size as `image`);
// disappearance lowers it to 255 - brush alpha. The caller tells the image its bits changed.
void stroke_appear(Tulo::MemoryImage& image, Tulo::MemoryImage& ceiling, const BrushStroke& stroke);
void stroke_disappear(Tulo::MemoryImage& image, const BrushStroke& stroke);
// The same on a parted image; touched parts are marked changed, the caller commits them.
void stroke_appear(lib::ImageFromParts& parts, Tulo::MemoryImage& ceiling, const BrushStroke& stroke);
void stroke_disappear(lib::ImageFromParts& parts, const BrushStroke& stroke);
// Mesh point alphas: appearance raises a point to the brush alpha, disappearance lowers it to
// the brush alpha itself. Changed points go into the mesh's changed set.
void stroke_appear(lib::TriangleGrid& mesh, const BrushStroke& stroke);
void stroke_disappear(lib::TriangleGrid& mesh, const BrushStroke& stroke);

// How many pixels of the image within the stroke's radius of its segment have an alpha of at
// least alpha_min. Every pixel a stroke may change is among those visited, so counting before
// and after a stroke gives how many it took below the threshold.
[[nodiscard]] int count_alpha_near(Tulo::MemoryImage& image, const BrushStroke& stroke, int alpha_min);

}  // namespace kovra::game::gui
