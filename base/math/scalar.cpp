/*
 * Provides float helpers that mostly forward to the standard library, and int helpers that use the
 * wrapping functions because signed overflow is undefined.
 */
#include "base/math/scalar.h"

#include "base/math/wrapping.h"

#include <cmath>
#include <limits>

namespace kovra::math {

float sqr(float v) { return v * v; }

int sqr(int v) { return wrapping_mul(v, v); }

// Plain negation of the most negative int would overflow; the wrapping subtraction returns it
// unchanged.
int abs(int v) { return v < 0 ? wrapping_sub(0, v) : v; }

float abs(float v) { return std::fabs(v); }

float sqrt(float v) { return std::sqrt(v); }

float sin(float radians) { return std::sin(radians); }

float sign(float v)
{
    if (v > 0.0f)
        return 1.0f;
    if (v == 0.0f)
        return 0.0f;
    return -1.0f;  // negative or NaN
}

int round_half_even(float v)
{
    // -2^31 is exactly representable; 2^31 is the first float past the int range.
    constexpr float lowest = -2147483648.0f;
    constexpr float past_highest = 2147483648.0f;
    if (!(v >= lowest && v < past_highest))
        return std::numeric_limits<int>::min();
    const float below = std::floor(v);
    const float fraction = v - below;  // exact for every float below 2^24; 0 above
    double result = below;
    // A tie moves up only from an odd floor: 2.5 has floor 2 and stays, while -2.5 has floor -3
    // and becomes -2.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f))
        result += 1.0;
    if (result >= past_highest)
        return std::numeric_limits<int>::min();
    return static_cast<int>(result);
}

}  // namespace kovra::math
