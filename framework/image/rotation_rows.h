#pragma once
// The row clipping of the rotated blits: each destination row of the turned rectangle walks the
// source in 16.16 steps, and only the columns whose sample point lies on the source rectangle are
// drawn. The four samples around a point are clamped to the rectangle's edges, so the whole
// turned rectangle is covered and nothing outside the source is read.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tulo {

// Sources up to this many pixels a side fit the 16.16 positions.
inline constexpr int kMaxRotatedSourceSide = 32767;

namespace rotation_detail {

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

// Narrows [first, last] to the steps i with 0 <= start + i * step < size << 16.
inline bool NarrowAxis(std::int64_t start, std::int64_t step, int size, std::int64_t& first, std::int64_t& last)
{
    const std::int64_t limit = (std::int64_t{size} << 16) - 1;
    if (step == 0)
        return start >= 0 && start <= limit;
    if (step > 0) {
        first = std::max(first, CeilDiv(-start, step));
        last = std::min(last, FloorDiv(limit - start, step));
    } else {
        first = std::max(first, CeilDiv(limit - start, step));
        last = std::min(last, FloorDiv(-start, step));
    }
    return first <= last;
}

}  // namespace rotation_detail

// A 16.16 position from its value times 65536, truncated; far values are held far (and not a
// number gives 0), so no conversion overflows.
[[nodiscard]] inline std::int64_t ToFixed(double scaled)
{
    constexpr double kFar = 1e15;
    return std::isnan(scaled) ? 0 : static_cast<std::int64_t>(std::clamp(scaled, -kFar, kFar));
}

// The columns [first, last] of a row (first at most `columns` - 1 steps in) whose sample point
// (u + i * du, v + i * dv) lies on a width x height source; false when there are none.
[[nodiscard]] inline bool RotatedRowRange(std::int64_t u, int du, std::int64_t v, int dv, int width, int height,
                                          std::int64_t columns, int& first, int& last)
{
    std::int64_t lo = 0;
    std::int64_t hi = columns - 1;
    if (hi < 0 || !rotation_detail::NarrowAxis(u, du, width, lo, hi) || !rotation_detail::NarrowAxis(v, dv, height, lo, hi))
        return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

}  // namespace Tulo
