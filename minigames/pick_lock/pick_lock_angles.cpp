/*
 * Compares and clamps angles on a circle, where plain subtraction fails across 0.
 */
#include "minigames/pick_lock/pick_lock_angles.h"

#include "minigames/common/minigame_math.h"

#include <algorithm>
#include <cmath>

namespace kovra::pick_lock {

namespace {

float wrapped(float a) { return math::wrap(a, 0.0f, two_pi); }

}  // namespace

bool angle_in_arc(float from, float to, float a)
{
    const float f = wrapped(from), t = wrapped(to), x = wrapped(a);
    // An end below the start means the arc passes 0: from 6 to 0.5 contains 6.2 and 0.2, but not
    // 3.
    return t >= f ? (f <= x && x <= t) : (x >= f || x <= t);
}

float angle_distance(float a, float b)
{
    const float x = wrapped(a), y = wrapped(b);
    return std::min({std::fabs(x - y), std::fabs(x) + std::fabs(y - two_pi), std::fabs(y) + std::fabs(x - two_pi)});
}

float angle_delta(float from, float to)
{
    const float a = wrapped(from), b = wrapped(to);
    if (std::fabs(a - b) <= pi)
        return b - a;
    // Goes through 0: 6.2 to 0.1 gives about +0.18, and 0.1 to 6.2 about -0.18.
    return b <= a ? b + (two_pi - a) : (b - two_pi) - a;
}

float clamp_to_arc(float from, float to, float a)
{
    if (angle_in_arc(from, to, a))
        return a;
    return angle_distance(a, to) <= angle_distance(a, from) ? to : from;
}

}  // namespace kovra::pick_lock
