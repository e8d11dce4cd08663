/*
 * Builds a curve through the points twice: a first one timed by straight distances, then the
 * caller's path, with the same keys timed by the measured length of the first. sampled_length()
 * measures between two neighbouring key times, and the running sum becomes the new key time.
 */
#include "gui/field/even_speed_path.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

float distance(math::Vector2<float> a, math::Vector2<float> b)
{
    return (b - a).length();
}

// The curve's length from t0 to t1, summed over chords of at most step.
float sampled_length(const Path2& curve, float t0, float t1, float step)
{
    if (!(t1 > t0) || !(step > 0.0f))
        return 0.0f;
    float length = 0.0f;
    math::Vector2<float> previous = curve.value(t0);
    // The final chord is cut to end exactly at t1: from 0 to 1 by 0.4 the samples fall at 0.4, 0.8
    // and 1.
    for (float t = t0 + step; ; t += step) {
        const bool last = t >= t1;
        const math::Vector2<float> here = curve.value(last ? t1 : t);
        length += distance(previous, here);
        previous = here;
        if (last)
            break;
    }
    return length;
}

}  // namespace

void make_even_speed_path(Path2& path, const std::vector<math::Vector2<float>>& points, float min_step)
{
    path.clear();
    if (points.empty())
        return;
    Path2 first;
    std::vector<float> times;
    times.reserve(points.size());
    float time = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            time += distance(points[i - 1], points[i]);
        times.push_back(time);
        first.add_key(points[i], time);
    }
    // Limits the samples of a long path: a total time of 2000 gives steps of at least 0.02.
    const float step = std::max(time / 100000.0f, min_step);
    float new_time = 0.0f;
    path.add_key(points[0], 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        new_time += sampled_length(first, times[i - 1], times[i], step);
        path.add_key(points[i], new_time);
    }
    path.set_start_tangent({0.0f, 0.0f});
    path.set_end_tangent({0.0f, 0.0f});
}

}  // namespace kovra::game::gui
