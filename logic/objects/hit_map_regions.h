#pragma once
// How the hit map reads an object's taking region (its presentation's region type and box):
// the box the object is entered under, and whether the object counts as near a point.

#include "base/math/rect2.h"

namespace kovra::game::logic {

class PresentationData;
class Shape;

// The box, in plane coordinates, under which an object is entered: none without presentation
// data; the shape's plane box when taken by image or image box; the presentation's taking
// box around the plane box's centre when taken by box; none for another region type.
[[nodiscard]] math::Rect2f hit_map_box(const PresentationData* presentation, math::Rect2f plane_box);

// Whether an object whose pixels are not under the point counts as near it, by its region
// type: by image, when a corner of the tolerance box is on its pixels (never for an exact
// query); by image box, when its visible box overlaps the tolerance box; by box, always.
[[nodiscard]] bool is_near_point(const PresentationData& presentation, const Shape& shape, math::Rect2f tolerance_box,
                                 bool exact);

}  // namespace kovra::game::logic
