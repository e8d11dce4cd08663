/*
 * Settles times at or beyond the end keys first, so the search that follows finds a neighbour on
 * both sides.
 */
#include "gui/view/curve_value.h"

namespace kovra::game::gui {

float curve_value(const std::map<float, float>& curve, float t)
{
    if (curve.empty())
        return 0.0f;
    if (t <= curve.begin()->first)
        return curve.begin()->second;
    if (t >= curve.rbegin()->first)
        return curve.rbegin()->second;
    const auto after = curve.upper_bound(t);
    const auto before = std::prev(after);
    // Keys 1 and 3 with t = 1.5 give f = 0.25.
    const float f = (t - before->first) / (after->first - before->first);
    return before->second + (after->second - before->second) * f;
}

}  // namespace kovra::game::gui
