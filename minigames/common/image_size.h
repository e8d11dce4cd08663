#pragma once
// The size of a picture as a point, the form the mini-games mix with mouse positions.

#include "base/math/point2.h"
#include "framework/image/image.h"

namespace kovra {

// (width, height) in pixels.
[[nodiscard]] inline math::Point2<int> image_size(const Tulo::Image& image)
{
    return {image.GetWidth(), image.GetHeight()};
}

}  // namespace kovra
