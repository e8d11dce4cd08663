/*
 * Solves for the crossing as a parameter along b.
 */
#include "base/math/line2.h"

#include <cmath>

namespace kovra::math {

bool intersect_lines(Line2<float> a, Line2<float> b, Point2<float>& crossing)
{
    const Vector2<float> da = a.direction();
    const Vector2<float> db = b.direction();
    const float d = cross(da, db);
    if (std::fabs(d) < 0.000001f)
        return false;
    const Vector2<float> offset = a.point() - b.point();
    // For a through (0, 0) along (1, 0) and b through (3, -2) along (0, 1), t is 2.
    const float t = (da.x() * offset.y() - da.y() * offset.x()) / d;
    crossing = b.point() + db * t;
    return true;
}

}  // namespace kovra::math
