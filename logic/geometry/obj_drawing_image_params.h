#pragma once
// The size and anchor of an object's image, carried from where they are known to
// PositionDrawingParams::set_size.

#include "base/math/point2.h"

namespace kovra::game::logic {

struct ObjDrawingImageParams {
    ObjDrawingImageParams() = default;
    ObjDrawingImageParams(math::Point2f size_, math::Point2f pivot_) : size(size_), pivot(pivot_) {}

    math::Point2f size;   // width and height in pixels
    math::Point2f pivot;  // the anchor as a fraction of size, from the top-left corner

    friend bool operator==(const ObjDrawingImageParams&, const ObjDrawingImageParams&) = default;
};

}  // namespace kovra::game::logic
