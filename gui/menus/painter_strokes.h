#pragma once
// The pixel work of the main menu's paint board: which board pixels a soft round brush dragged
// from one point to another reaches, and how a stroke paints them into the stroke layer or
// erases them from the picture. Pixels are 0xAARRGGBB, row by row, board-sized.

#include "gui/lib/brush_params.h"

#include "base/math/point2.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kovra::game::gui {

// The board's paintable pixels, one flag per pixel: a mask pixel paints when its red + green +
// blue exceeds 300. A mask smaller than the board leaves the rest unpaintable; none leaves
// nothing paintable.
struct PaintableArea {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> paintable;

    [[nodiscard]] bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && paintable[static_cast<std::size_t>(y) * width + x] != 0;
    }
};
[[nodiscard]] PaintableArea paintable_area(int width, int height, const std::uint32_t* mask, int mask_width,
                                           int mask_height);

// The brush's alpha on every paintable pixel the segment a -> b reaches (board coordinates),
// visited row by row: visit(x, y, alpha) with alpha 1..255. An alpha outside 0..255 (only an
// "alpha_max" above 255 gives one) is clamped and reported once per segment.
template <class Visit>
void for_each_stroke_pixel(const PaintableArea& area, math::Point2i a, math::Point2i b, const lib::BrushParams& params,
                           Visit&& visit);

// Paints the segment into the stroke layer in the colour (0xRRGGBB): every pixel reached takes
// the colour and keeps the largest alpha any dab of the stroke gave it.
void paint_segment(std::uint32_t* stroke, const PaintableArea& area, math::Point2i a, math::Point2i b,
                   const lib::BrushParams& params, std::uint32_t rgb);
// Erases the segment from the picture: source holds the picture as the stroke began, so the
// picture's alpha becomes at most source alpha - brush alpha, never more than it was, and
// repeated dabs of one stroke erase no more than the strongest one.
void erase_segment(std::uint32_t* picture, const std::uint32_t* source, const PaintableArea& area, math::Point2i a,
                   math::Point2i b, const lib::BrushParams& params);

// The segment's pixels as (x, y, alpha) triples, for tests and tools.
struct StrokePixel {
    int x = 0;
    int y = 0;
    int alpha = 0;
    friend bool operator==(const StrokePixel&, const StrokePixel&) = default;
};
[[nodiscard]] std::vector<StrokePixel> stroke_pixels(const PaintableArea& area, math::Point2i a, math::Point2i b,
                                                     const lib::BrushParams& params);

namespace painter_detail {
// The segment's candidate rows and columns, each visited once: visit(x, y, distance).
void for_each_candidate(math::Point2i a, math::Point2i b, float r, const std::function<void(int, int, float)>& visit);
// Truncated brush alpha of a distance, clamped to 0..255; out_of_range set when it had to be.
[[nodiscard]] int dab_alpha(float distance, const lib::BrushParams& params, bool& out_of_range);
void report_alpha_out_of_range();
}  // namespace painter_detail

template <class Visit>
void for_each_stroke_pixel(const PaintableArea& area, math::Point2i a, math::Point2i b, const lib::BrushParams& params,
                           Visit&& visit)
{
    bool out_of_range = false;
    painter_detail::for_each_candidate(a, b, params.size * 0.5f, [&](int x, int y, float distance) {
        if (!area.at(x, y))
            return;
        const int alpha = painter_detail::dab_alpha(distance, params, out_of_range);
        if (alpha >= 1)
            visit(x, y, alpha);
    });
    if (out_of_range)
        painter_detail::report_alpha_out_of_range();
}

}  // namespace kovra::game::gui
