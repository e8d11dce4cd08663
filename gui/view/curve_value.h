#pragma once
// The value of a piecewise linear curve of time keys (the rain's darkening intensity, a light
// source's lighting factor).

#include <map>

namespace kovra::game::gui {

// 0 for an empty curve; the first value at or before the first key, the last at or after the
// last, else interpolated linearly between the two neighbouring keys.
[[nodiscard]] float curve_value(const std::map<float, float>& curve, float t);

}  // namespace kovra::game::gui
