#pragma once
// The precomputed footprint of a brush: every offset from the centre where the brush profile is
// at least 1, with that alpha, column by column from the left, each column from the top. Made
// once per set of parameters and shared by the users that draw with the brush.

#include "gui/lib/brush_params.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::game::gui {

// The brush profile at distance d from the centre, half = size / 2: 0 beyond half, alpha_max
// within half - smooth_len, alpha_max * (1 - t * t) on the rim, t the rim's fraction; floats.
[[nodiscard]] float brush_alpha_at_distance(float d, const lib::BrushParams& params);

}  // namespace kovra::game::gui

namespace kovra::game::lib {

struct BrushMask {
    struct Point {
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::int32_t alpha = 0;  // the profile truncated, at least 1

        friend bool operator==(const Point&, const Point&) = default;
    };
    std::vector<Point> points;
};

// Brushes wider than this are refused (reported, empty mask): no brush of the game comes near.
inline constexpr float brush_size_max = 4096.0f;

// Scans the square one pixel beyond half the size on every side. A negative or unreadable size
// gives an empty mask; size 0 gives the single centre entry.
[[nodiscard]] std::shared_ptr<const BrushMask> create_brush_mask(const BrushParams& params);

}  // namespace kovra::game::lib
