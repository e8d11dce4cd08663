#pragma once
// The smooth paths of the flying figures: a cubic curve through waypoints, re-timed by its own
// length so that a clock advanced by speed * dt moves the figure at an even speed, starting from
// rest at the first point and coming to rest at the last.

#include "base/math/vector2.h"
#include "logic/geometry/cubic_interpolator.h"

#include <vector>

namespace kovra::game::gui {

using Path2 = g::CubicInterpolator<math::Vector2<float>>;

// Refills path with the points, the first at time 0. A first curve through them (times = summed
// straight distances, end tangents from the neighbouring keys) is measured by sampling at steps
// of max(its total time / 100000, min_step); each key's time becomes the summed sampled length up
// to it. The path's end tangents are (0, 0).
void make_even_speed_path(Path2& path, const std::vector<math::Vector2<float>>& points, float min_step);

}  // namespace kovra::game::gui
