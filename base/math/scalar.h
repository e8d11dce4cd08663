#pragma once
// Scalar helpers of the geometric code. Int forms wrap instead of overflowing.

#include <cstdint>

namespace kovra::math {

[[nodiscard]] float sqr(float v);
// v * v modulo 2^32.
[[nodiscard]] int sqr(int v);
// The most negative int has no positive counterpart and stays itself.
[[nodiscard]] int abs(int v);
[[nodiscard]] float abs(float v);
[[nodiscard]] float sqrt(float v);
[[nodiscard]] float sin(float radians);
// 0 for +0 and -0, 1 for positive, -1 for negative and for NaN.
[[nodiscard]] float sign(float v);
[[nodiscard]] inline float to_float(float v) { return v; }

// The nearest int, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever
// the floating-point rounding mode. NaN and values outside the int range give the most
// negative int, as the processor's own conversion does.
[[nodiscard]] int round_half_even(float v);

}  // namespace kovra::math
