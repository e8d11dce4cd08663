#pragma once
// Two image operations on 32-bit ARGB images that the play screen and the tutorial share: the
// outer boundaries of the visible areas of an image region, with their lengths and the point at
// a distance along each; and the cut-out, which lowers an image's alpha under a mask (the
// tutorial opens its windows in the dark layer with it).

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstddef>
#include <vector>

namespace kovra::game::gui {

// A rectangle of an image (x1, y1 exclusive) and the screen position of its top-left corner.
struct OutlineRegion {
    math::Point2i position;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ImageOutlines {
public:
    // Replaces the outlines by those of the region: one per 8-connected area of visible pixels
    // (core::is_visible_pixel with factor k), its outer boundary traced clockwise from the
    // area's leftmost-topmost pixel and not closed; a lone pixel gives one point. Pixels of the
    // region outside the image count as invisible. The offset becomes position - (x0, y0).
    void build(Tulo::MemoryImage& image, float k, const OutlineRegion& region);
    // The sum of the step lengths between consecutive points (no step back to the first).
    [[nodiscard]] float length(std::size_t i) const;
    // The point at distance s along outline i plus the offset; the last point beyond the end.
    [[nodiscard]] math::Point2<float> point_at(std::size_t i, float s) const;

    // Image pixel coordinates, in tracing order; read by the users directly.
    std::vector<std::vector<math::Point2i>> outlines;
    math::Point2<float> offset;
};

// Scales the destination's alpha under each mask pixel placed at position by
// (255 - mask alpha) / 255, rounded; colours stay, pixels outside the destination are skipped.
// Any mask image is first drawn into a transparent ARGB copy. The caller tells the destination
// that its pixels changed.
void cut_out_alpha(Tulo::MemoryImage& destination, math::Point2i position, Tulo::Image& mask);

}  // namespace kovra::game::gui
