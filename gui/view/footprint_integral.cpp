#include "gui/view/footprint_integral.h"

#include "platform/vector_clones.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

using IntegralPoint = math::Point2<double>;

}  // namespace

FootprintIntegral::FootprintIntegral(const std::uint32_t* source, int width, int height)
    : m_source(source), m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    // Every entry is written below: the room is not zeroed first.
    m_sums.reset(new std::int32_t[static_cast<std::size_t>(m_height) * static_cast<std::size_t>(m_width + 1) * 4]);
    for (int y = 0; y < m_height; ++y) {
        std::int32_t running[4] = {};
        std::int32_t* row = &m_sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width + 1) * 4];
        std::copy_n(running, 4, row);
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t p = source[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
            running[0] += static_cast<std::int32_t>((p >> 16) & 0xFF);
            running[1] += static_cast<std::int32_t>((p >> 8) & 0xFF);
            running[2] += static_cast<std::int32_t>(p & 0xFF);
            running[3] += static_cast<std::int32_t>(p >> 24);
            std::copy_n(running, 4, row + static_cast<std::size_t>(x + 1) * 4);
        }
    }
}

// The integral along the edge of the row sums from the reference column to x, times dy: cut at
// every grid line it crosses inside the picture, each piece lies in one cell, where the sum grows
// linearly in x; rows outside hold nothing and columns outside keep the sum where it is. The walk
// keeps the cell it is in and the fraction of the way at which it meets the next column and row
// line, so a piece costs a few multiplies and no rounding to the grid.
KOVRA_CLONE_INLINE EdgeIntegral FootprintIntegral::walk(IntegralPoint p, IntegralPoint q, int reference_column) const
{
    EdgeIntegral integral;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    if (dy == 0 || m_width == 0 || m_height == 0)
        return integral;
    const double per_x = dx != 0 ? 1.0 / dx : 0.0, per_y = 1.0 / dy;
    // The part of the edge within the picture's rows.
    const double enter = (dy > 0 ? 0.0 - p.y() : static_cast<double>(m_height) - p.y()) * per_y;
    const double leave = (dy > 0 ? static_cast<double>(m_height) - p.y() : 0.0 - p.y()) * per_y;
    double t = std::max(0.0, enter);
    const double end = std::min(1.0, leave);
    if (!(t < end))
        return integral;
    const double width = static_cast<double>(m_width), height = static_cast<double>(m_height);
    const double x_at_t = p.x() + t * dx;
    double y_at_t = p.y() + t * dy;
    // The cell the edge runs through just after t: on a grid line, the one ahead of it. A column
    // beyond the picture counts as the one just beside it (the sum stays put there), and the rows
    // lie within the picture but for rounding.
    int column = static_cast<int>(std::clamp(dx < 0 ? std::ceil(x_at_t) - 1 : std::floor(x_at_t), -1.0, width));
    int row = static_cast<int>(std::clamp(dy < 0 ? std::ceil(y_at_t) - 1 : std::floor(y_at_t), -1.0, height));
    // The next lines met, and the fractions at which they are; only column lines of the picture
    // count, more than 1 when there are none.
    const int column_step = dx > 0 ? 1 : -1, row_step = dy > 0 ? 1 : -1;
    int column_line = dx > 0 ? std::max(column + 1, 0) : std::min(column, m_width);
    int row_line = dy > 0 ? row + 1 : row;
    const auto column_fraction = [&] {
        return dx != 0 && column_line >= 0 && column_line <= m_width ? (column_line - p.x()) * per_x : 2.0;
    };
    double at_column = column_fraction();
    double at_row = (row_line - p.y()) * per_y;
    const auto pass_column = [&] {
        column = dx > 0 ? column_line : column_line - 1;
        column_line += column_step;
        at_column = column_fraction();
    };
    const auto pass_row = [&] {
        row = dy > 0 ? row_line : row_line - 1;
        row_line += row_step;
        at_row = (row_line - p.y()) * per_y;
    };
    // A start on a line, rounded, may find the line a hair behind it: the cell is past it then.
    while (at_column <= t)
        pass_column();
    while (at_row <= t)
        pass_row();
    const std::size_t row_stride = static_cast<std::size_t>(m_width + 1) * 4;
    while (t < end) {
        const double next = std::min({at_column, at_row, end});
        const double yb = p.y() + next * dy;
        const double piece_dy = yb - y_at_t;
        if (piece_dy != 0 && static_cast<unsigned>(row) < static_cast<unsigned>(m_height)) {
            const std::int32_t* sums = &m_sums[static_cast<std::size_t>(row) * row_stride];
            const bool inside = static_cast<unsigned>(column) < static_cast<unsigned>(m_width);
            const int at = column < 0 ? 0 : column;
            const std::int32_t* before = sums + static_cast<std::size_t>(at) * 4;
            // Past the pixel the sum reaches at the pixel's right side: the pixel's own channels.
            const std::int32_t* after = inside ? before + 4 : before;
            const std::int32_t* reference = sums + static_cast<std::size_t>(reference_column) * 4;
            const double along = inside ? p.x() + (t + next) * 0.5 * dx - column : 0.0;
            for (int k = 0; k < 4; ++k)
                integral.channel[k] += piece_dy * (static_cast<double>(before[k] - reference[k]) +
                                                   static_cast<double>(after[k] - before[k]) * along);
        }
        t = next;
        y_at_t = yb;
        if (at_column <= next)
            pass_column();
        if (at_row <= next)
            pass_row();
    }
    return integral;
}

KOVRA_EXACT_CLONES
EdgeIntegral FootprintIntegral::along_per_level(IntegralPoint p, IntegralPoint q, int reference_column) const
{
    return walk(p, q, reference_column);
}

KOVRA_EXACT_CLONES
void FootprintIntegral::row_edges_per_level(std::span<const IntegralPoint> upper, std::span<const IntegralPoint> lower,
                                            int reference_column, EdgeIntegral* verticals, EdgeIntegral* bottoms) const
{
    const std::size_t corners = std::min(upper.size(), lower.size());
    for (std::size_t i = 0; i < corners; ++i) {
        verticals[i] = walk(upper[i], lower[i], reference_column);
        if (i + 1 < corners)
            bottoms[i] = walk(lower[i], lower[i + 1], reference_column);
    }
}

EdgeIntegral FootprintIntegral::along(IntegralPoint p, IntegralPoint q, int reference_column) const
{
    return along_per_level(p, q, reference_column);
}

void FootprintIntegral::row_edges(std::span<const IntegralPoint> upper, std::span<const IntegralPoint> lower,
                                  int reference_column, EdgeIntegral* verticals, EdgeIntegral* bottoms) const
{
    row_edges_per_level(upper, lower, reference_column, verticals, bottoms);
}

int FootprintIntegral::reference_column(double min_x) const
{
    return static_cast<int>(std::clamp(std::floor(min_x), 0.0, static_cast<double>(m_width)));
}

Accumulated FootprintIntegral::centre_colour(std::span<const IntegralPoint, 4> footprint) const
{
    double min_x = footprint[0].x(), max_x = min_x, min_y = footprint[0].y(), max_y = min_y;
    for (const IntegralPoint& p : footprint) {
        min_x = std::min(min_x, p.x()), max_x = std::max(max_x, p.x());
        min_y = std::min(min_y, p.y()), max_y = std::max(max_y, p.y());
    }
    const double cx = (min_x + max_x) * 0.5, cy = (min_y + max_y) * 0.5;
    if (!(cx >= 0 && cy >= 0 && cx < m_width && cy < m_height))
        return {};
    const std::uint32_t p = m_source[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(cx)];
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF),
            static_cast<double>(p >> 24)};
}

Accumulated FootprintIntegral::colour(std::span<const IntegralPoint, 4> footprint) const
{
    double min_x = footprint[0].x();
    for (const IntegralPoint& p : footprint)
        min_x = std::min(min_x, p.x());
    // Row sums are taken from the footprint's first column, so the edges' terms stay small
    // (a constant per row integrates to nothing around a closed outline).
    const int reference = reference_column(min_x);
    EdgeIntegral around;
    for (std::size_t i = 0; i < 4; ++i) {
        const EdgeIntegral edge = along_per_level(footprint[i], footprint[(i + 1) % 4], reference);
        for (int k = 0; k < 4; ++k)
            around.channel[k] += edge.channel[k];
    }
    return average(footprint, around);
}

}  // namespace kovra::game::gui
