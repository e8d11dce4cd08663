/*
 * Wraps floats into a half-open interval and scales the platform's random integers to floats.
 */
#include "minigames/common/minigame_math.h"

#include "platform/random.h"

#include <cmath>

namespace kovra::math {

namespace {

constexpr float kFarPeriods = 64.0f;

}  // namespace

float wrap(float v, float lo, float hi)
{
    const float period = hi - lo;
    if (!std::isfinite(v) || !std::isfinite(lo) || !std::isfinite(hi) || !(period > 0.0f))
        return lo;
    if (std::fabs(v - lo) > kFarPeriods * period)
        v = lo + std::fmod(v - lo, period);
    // Stepping up comes first because rounding can land exactly on hi: -1e-9 in [0, 1) becomes
    // 1.0, which the second loop takes down to 0.
    while (v < lo)
        v += period;
    while (v >= hi)
        v -= period;
    return v;
}

float random_unit()
{
    return static_cast<float>(platform::rand() / 32767.0);
}

float random_range(float a, float b)
{
    const int r = platform::rand();
    return static_cast<float>(r / 32767.0 * (static_cast<double>(b) - a) + a);
}

}  // namespace kovra::math
