/*
 * Intersects and joins rectangles by comparing their edges, with one template serving both the
 * integer and the double intersection.
 */
#include "framework/image/rect.h"

#include <algorithm>

namespace Tulo {

namespace {

template <typename R>
R IntersectAny(R a, R b)
{
    const auto x = std::max(a.x, b.x);
    const auto y = std::max(a.y, b.y);
    const auto right = std::min(a.x + a.width, b.x + b.width);
    const auto bottom = std::min(a.y + a.height, b.y + b.height);
    // Only a negative size counts as apart: spans 0 to 10 and 10 to 15 give x = 10, width 0.
    if (right - x < 0 || bottom - y < 0)
        return R{};
    return R{x, y, right - x, bottom - y};
}

}  // namespace

Rect Intersect(Rect a, Rect b)
{
    return IntersectAny(a, b);
}

RectD Intersect(RectD a, RectD b)
{
    return IntersectAny(a, b);
}

Rect Bounding(Rect a, Rect b)
{
    // Two empty rectangles give b unchanged.
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace Tulo
