#pragma once
// A float point of the settings truncated toward zero to whole pixels. Values beyond int are
// clamped and NaN reads as 0, where a plain conversion would be undefined.

#include "base/math/point2.h"

#include <cmath>
#include <limits>

namespace kovra::math {

[[nodiscard]] inline int truncate_to_int(float v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

[[nodiscard]] inline Point2i to_point2i(Point2f p) { return {truncate_to_int(p.x()), truncate_to_int(p.y())}; }

}  // namespace kovra::math
