#include "gui/view/footprint_integral.h"

#include "platform/vector_clones.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

using IntegralPoint = math::Point2<double>;

// The walk of a coordinate from a by delta across the integer lines from first to last: the
// fraction of the way at which it meets the next one (worked out once per line passed).
class LineCrossings {
public:
    KOVRA_CLONE_INLINE LineCrossings(double from, double delta, double first_line, double last_line)
        : m_from(from), m_delta(delta), m_last(last_line)
    {
        if (delta > 0)
            m_line = std::max(std::floor(from) + 1, first_line);
        else if (delta < 0)
            m_line = std::min(std::ceil(from) - 1, last_line);
        m_step = delta > 0 ? 1.0 : -1.0;
        m_first = first_line;
        m_next = fraction();
    }
    // The fraction at the next line, or more than 1 when there is none.
    [[nodiscard]] double next() const { return m_next; }
    KOVRA_CLONE_INLINE void pass()
    {
        m_line += m_step;
        m_next = fraction();
    }

private:
    [[nodiscard]] KOVRA_CLONE_INLINE double fraction() const
    {
        if (m_delta == 0 || m_line < m_first || m_line > m_last)
            return 2.0;
        return (m_line - m_from) / m_delta;
    }

    double m_from, m_delta, m_last, m_first = 0, m_line = 0, m_step = 1, m_next = 2.0;
};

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
// linearly in x; rows outside hold nothing and columns outside keep the sum where it is.
KOVRA_CLONE_INLINE void FootprintIntegral::add_edge(IntegralPoint p, IntegralPoint q, int reference_column,
                                                    double* integral) const
{
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    if (dy == 0)
        return;
    // The part of the edge within the picture's rows.
    const double enter = (dy > 0 ? 0.0 - p.y() : static_cast<double>(m_height) - p.y()) / dy;
    const double leave = (dy > 0 ? static_cast<double>(m_height) - p.y() : 0.0 - p.y()) / dy;
    double t = std::max(0.0, enter);
    const double end = std::min(1.0, leave);
    if (!(t < end))
        return;
    LineCrossings columns(p.x(), dx, 0.0, static_cast<double>(m_width));
    LineCrossings rows(p.y(), dy, 0.0, static_cast<double>(m_height));
    while (columns.next() <= t)
        columns.pass();
    while (rows.next() <= t)
        rows.pass();
    double y_at_t = p.y() + t * dy;
    while (t < end) {
        const double at_column = columns.next(), at_row = rows.next();
        const double next = std::min({at_column, at_row, end});
        if (at_column <= next)
            columns.pass();
        if (at_row <= next)
            rows.pass();
        const double ya = y_at_t, yb = p.y() + next * dy;
        y_at_t = yb;
        const double piece_dy = yb - ya;
        const double mid_x = p.x() + (t + next) * 0.5 * dx;
        const double row_at = std::floor((ya + yb) * 0.5);
        t = next;
        if (piece_dy == 0 || !(row_at >= 0 && row_at < m_height))
            continue;
        const int row = static_cast<int>(row_at);
        const double column_at = std::floor(mid_x);
        const bool inside = column_at >= 0 && column_at < m_width;
        const int column = column_at < 0 ? 0 : inside ? static_cast<int>(column_at) : m_width;
        const std::int32_t* base = sums_before(column, row);
        const std::int32_t* reference = sums_before(reference_column, row);
        double value[4] = {};
        if (inside) {
            const std::uint32_t c = m_source[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(column)];
            const double along = mid_x - column_at;
            value[0] = static_cast<double>((c >> 16) & 0xFF) * along;
            value[1] = static_cast<double>((c >> 8) & 0xFF) * along;
            value[2] = static_cast<double>(c & 0xFF) * along;
            value[3] = static_cast<double>(c >> 24) * along;
        }
        for (int k = 0; k < 4; ++k)
            integral[k] += piece_dy * (static_cast<double>(base[k] - reference[k]) + value[k]);
    }
}

KOVRA_EXACT_CLONES
Accumulated FootprintIntegral::colour_per_level(std::span<const IntegralPoint, 4> footprint) const
{
    double min_x = footprint[0].x(), max_x = min_x, min_y = footprint[0].y(), max_y = min_y;
    double twice_signed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const IntegralPoint p = footprint[i], n = footprint[(i + 1) % 4];
        min_x = std::min(min_x, p.x()), max_x = std::max(max_x, p.x());
        min_y = std::min(min_y, p.y()), max_y = std::max(max_y, p.y());
        twice_signed += p.x() * n.y() - n.x() * p.y();
    }
    const double area = polygon_area(footprint);
    if (!(area > 1e-12) || m_width == 0 || m_height == 0) {
        // A footprint without area (texels on one line) takes the pixel under its centre.
        const double cx = (min_x + max_x) * 0.5, cy = (min_y + max_y) * 0.5;
        if (!(cx >= 0 && cy >= 0 && cx < m_width && cy < m_height))
            return {};
        const std::uint32_t p = m_source[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(cx)];
        return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF),
                static_cast<double>(p >> 24)};
    }
    // Row sums are taken from the footprint's first column, so the edges' terms stay small
    // (a constant per row integrates to nothing around a closed outline).
    const int reference_column = static_cast<int>(std::clamp(std::floor(min_x), 0.0, static_cast<double>(m_width)));
    double integral[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        add_edge(footprint[i], footprint[(i + 1) % 4], reference_column, integral);
    const double scale = (twice_signed < 0 ? -1.0 : 1.0) / area;
    return {integral[0] * scale, integral[1] * scale, integral[2] * scale, integral[3] * scale};
}

Accumulated FootprintIntegral::colour(std::span<const IntegralPoint, 4> footprint) const
{
    return colour_per_level(footprint);
}

}  // namespace kovra::game::gui
