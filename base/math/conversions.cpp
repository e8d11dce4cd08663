/*
 * Turns float points into int ones by rounding or truncation, and int points into float ones, one
 * component at a time.
 */
#include "base/math/conversions.h"

#include "base/math/scalar.h"

#include <limits>

namespace kovra::math {

Point2<int> round_to_point2i(Point2<float> p) { return {round_half_even(p.x()), round_half_even(p.y())}; }

Point2<int> round_to_point2i(Vector2<float> v) { return round_to_point2i(to_point(v)); }

Point2<float> to_point2f(Point2<int> p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

namespace {

// The lower bound is the first float below -2^31, so the strict comparison still lets -2^31 itself
// through.
int truncate_to_int(float v)
{
    // The range test is written so that NaN fails it.
    if (!(v > -2147483904.0f && v < 2147483648.0f))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

Point2<int> to_point2i(Point2<float> p) { return {truncate_to_int(p.x()), truncate_to_int(p.y())}; }

}  // namespace kovra::math
