/*
 * Turns brush parameters into a list of offsets with their alpha. create_brush_mask walks a square
 * around the centre and asks brush_alpha_at_distance at each pixel.
 */
#include "gui/lib/brush_mask.h"

#include "base/log/report.h"

#include <cmath>
#include <cstdint>

namespace kovra::game::gui {

// Size 10, rim 2 and alpha 200 give half 5 and core 3; at distance 4, t is 0.5 and the result 150.
// With a rim of 0 the core equals half, so the two returns catch all distances before the
// division.
float brush_alpha_at_distance(float d, const lib::BrushParams& params)
{
    const float half = params.size * 0.5f;
    if (d > half)
        return 0.0f;
    const float core = half - params.smooth_len;
    if (d <= core)
        return params.alpha_max;
    const float t = (d - core) / params.smooth_len;
    return params.alpha_max * (1.0f - t * t);
}

}  // namespace kovra::game::gui

namespace kovra::game::lib {

std::shared_ptr<const BrushMask> create_brush_mask(const BrushParams& params)
{
    auto mask = std::make_shared<BrushMask>();
    const double half = static_cast<double>(params.size) * 0.5;
    if (!(half >= 0.0))  // negative or NaN: nothing is inside
        return mask;
    // Has to come before the cast to int and the reserve, which grows with the square of the size.
    if (!KOVRA_EXPECT(params.size <= brush_size_max))
        return mask;
    // Size 10 gives radius 6 and a side of 13.
    const int radius = static_cast<int>(half) + 1;
    const auto side = static_cast<std::size_t>(2 * radius + 1);
    mask->points.reserve(side * side);
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dy = -radius; dy <= radius; ++dy) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float profile = gui::brush_alpha_at_distance(d, params);
            // Truncated; an opacity beyond int (or not a number) from a damaged file saturates.
            const int alpha = profile >= 2147483520.0f ? INT32_MAX : profile >= 1.0f ? static_cast<int>(profile) : 0;
            if (alpha > 0)
                mask->points.push_back({dx, dy, alpha});
        }
    }
    return mask;
}

}  // namespace kovra::game::lib
