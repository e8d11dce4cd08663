#include "gui/menus/painter_strokes.h"

#include "gui/lib/brush_mask.h"

#include "base/log/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kovra::game::gui {

namespace {

float point_distance(int x, int y, math::Point2i p)
{
    const std::int64_t dx = x - p.x();
    const std::int64_t dy = y - p.y();
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// The distance of (x, y) to the segment a -> b: to the nearer end beyond either end, else to the
// line; the products in integers, the root in floating point.
float segment_distance(int x, int y, math::Point2i a, math::Point2i b)
{
    const std::int64_t abx = b.x() - a.x();
    const std::int64_t aby = b.y() - a.y();
    const std::int64_t t = (x - a.x()) * abx + (y - a.y()) * aby;
    const std::int64_t length2 = abx * abx + aby * aby;
    if (t < 0 || length2 == 0)
        return point_distance(x, y, a);
    if (t > length2)
        return point_distance(x, y, b);
    const std::int64_t cross = aby * (x - a.x()) - abx * (y - a.y());
    return static_cast<float>(std::llabs(cross)) / std::sqrt(static_cast<float>(length2));
}

}  // namespace

PaintableArea paintable_area(int width, int height, const std::uint32_t* mask, int mask_width, int mask_height)
{
    PaintableArea area;
    area.width = std::max(width, 0);
    area.height = std::max(height, 0);
    area.paintable.assign(static_cast<std::size_t>(area.width) * area.height, 0);
    if (!mask)
        return area;
    const int w = std::min(area.width, mask_width);
    const int h = std::min(area.height, mask_height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = mask[static_cast<std::size_t>(y) * mask_width + x];
            const int sum = static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) +
                            static_cast<int>(p & 0xFF);
            area.paintable[static_cast<std::size_t>(y) * area.width + x] = sum > 300 ? 1 : 0;
        }
    return area;
}

namespace painter_detail {

void for_each_candidate(math::Point2i a, math::Point2i b, float r, const std::function<void(int, int, float)>& visit)
{
    if (!(r > 0.0f) || r > lib::brush_size_max)  // no size (not a number, 0, negative) or absurd: no brush
        return;
    const int min_x = std::min(a.x(), b.x());
    const int max_x = std::max(a.x(), b.x());
    if (a.y() == b.y()) {
        // A row (or one dab): the distance is the row distance above the segment, else to its end.
        const int reach = static_cast<int>(r) + 1;
        for (int y = a.y() - reach; y <= a.y() + reach; ++y)
            for (int x = min_x - reach; x <= max_x + reach; ++x) {
                if (x >= min_x && x <= max_x)
                    visit(x, y, static_cast<float>(std::abs(y - a.y())));
                else
                    visit(x, y, point_distance(x, y, {x < min_x ? min_x : max_x, a.y()}));
            }
        return;
    }
    // A slanted band, row by row from the upper end: on each row the columns around the line
    // through both ends, as wide as the brush measured along the row.
    const math::Point2i top = a.y() < b.y() ? a : b;
    const math::Point2i bottom = a.y() < b.y() ? b : a;
    const float dx = static_cast<float>(std::abs(bottom.x() - top.x()));
    const float dy = static_cast<float>(bottom.y() - top.y());
    const float slope = static_cast<float>(bottom.x() - top.x()) / dy;
    const float w = std::fabs(std::sqrt(dx * dx + dy * dy) * r / dy);
    const int reach = static_cast<int>(r + 0.5f);
    for (int y = top.y() - reach; y <= bottom.y() + reach; ++y) {
        // Rounded outwards around the line's own column on this row, so that no pixel within
        // the brush is left out on either side of a slanted stroke.
        const float centre = static_cast<float>(top.x()) + slope * static_cast<float>(y - top.y());
        const int from = std::max(static_cast<int>(std::floor(centre - w)), min_x - reach);
        const int to = std::min(static_cast<int>(std::ceil(centre + w)), max_x + reach);
        for (int x = from; x <= to; ++x)
            visit(x, y, segment_distance(x, y, a, b));
    }
}

int dab_alpha(float distance, const lib::BrushParams& params, bool& out_of_range)
{
    const float profile = brush_alpha_at_distance(distance, params);
    if (!(profile >= 0.0f)) {  // negative or not a number
        out_of_range = true;
        return 0;
    }
    if (profile >= 256.0f) {
        out_of_range = true;
        return 255;
    }
    return static_cast<int>(profile);
}

void report_alpha_out_of_range() { error_log << "EXPECT: 0 <= brush_alpha_ && brush_alpha_ <= 255" << std::endl; }

}  // namespace painter_detail

void paint_segment(std::uint32_t* stroke, const PaintableArea& area, math::Point2i a, math::Point2i b,
                   const lib::BrushParams& params, std::uint32_t rgb)
{
    for_each_stroke_pixel(area, a, b, params, [&](int x, int y, int alpha) {
        std::uint32_t& p = stroke[static_cast<std::size_t>(y) * area.width + x];
        const std::uint32_t kept = std::max(p >> 24, static_cast<std::uint32_t>(alpha));
        p = (kept << 24) | (rgb & 0xFFFFFFu);
    });
}

void erase_segment(std::uint32_t* picture, const std::uint32_t* source, const PaintableArea& area, math::Point2i a,
                   math::Point2i b, const lib::BrushParams& params)
{
    for_each_stroke_pixel(area, a, b, params, [&](int x, int y, int alpha) {
        const std::size_t i = static_cast<std::size_t>(y) * area.width + x;
        const int left = std::max(0, static_cast<int>(source[i] >> 24) - alpha);
        const auto kept = static_cast<std::uint32_t>(std::min(static_cast<int>(picture[i] >> 24), left));
        picture[i] = (kept << 24) | (picture[i] & 0xFFFFFFu);
    });
}

std::vector<StrokePixel> stroke_pixels(const PaintableArea& area, math::Point2i a, math::Point2i b,
                                       const lib::BrushParams& params)
{
    std::vector<StrokePixel> pixels;
    for_each_stroke_pixel(area, a, b, params, [&](int x, int y, int alpha) { pixels.push_back({x, y, alpha}); });
    return pixels;
}

}  // namespace kovra::game::gui
