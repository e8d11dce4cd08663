/*
 * Keeps a grid of points and the triangle list made from it, in which a point's data is repeated
 * for each triangle that touches it. One helper finds those repeated corners, and creation, moving
 * and recolouring all write through it. Colours are stored per point first and reach the vertices
 * in triangles(), for the points in the changed set; moves write the vertices at once.
 */
#include "gui/lib/triangle_grid.h"

#include "base/log/report.h"

#include <algorithm>
#include <cassert>

namespace kovra::game::lib {

namespace {

constexpr std::uint32_t opaque_white = 0xFFFFFFFFu;

// Divides in double and rounds to float once.
float divided(double a, double b)
{
    return static_cast<float>(a / b);
}

}  // namespace

// An inner point has six corners: two in the cell up-left, one up-right, one down-left and two
// down-right. The conditions drop the cells that do not exist at the grid's edges.
template <class F>
void TriangleGrid::for_each_corner(unsigned x, unsigned y, F f)
{
    const unsigned cells_by_x = m_points_by_x - 1;
    // Index of a cell's first vertex, at six vertices a cell: with 3 points by x there are 2 cells
    // a row, so cell (1, 1) starts at 2 * (1 * 2 + 1) * 3 = 18.
    const auto cell = [&](unsigned cx, unsigned cy) { return 2 * (cy * cells_by_x + cx) * 3; };
    // First triangle of a cell: TL, BR, BL; second: TL, TR, BR.
    if (x > 0 && y > 0) {
        // For the cell up-left the point is the bottom-right corner, which both triangles share.
        const unsigned c = cell(x - 1, y - 1);
        f(m_vertices[c + 1]);
        f(m_vertices[c + 3 + 2]);
    }
    if (x > 0 && y < m_points_by_y - 1)
        f(m_vertices[cell(x - 1, y) + 3 + 1]);
    if (x < m_points_by_x - 1 && y > 0)
        f(m_vertices[cell(x, y - 1) + 2]);
    if (x < m_points_by_x - 1 && y < m_points_by_y - 1) {
        const unsigned c = cell(x, y);
        f(m_vertices[c]);
        f(m_vertices[c + 3]);
    }
}

void TriangleGrid::create(math::Point2<float> size, unsigned points_by_x, unsigned points_by_y)
{
    KOVRA_EXPECT(points_by_x >= 2 && points_by_y >= 2);
    m_points_by_x = std::max(points_by_x, 2u);
    m_points_by_y = std::max(points_by_y, 2u);
    m_size = size;
    // There is one step fewer than points: 3 points over 200 pixels lie 100 apart. The raised
    // counts keep the divisor at 1 or more.
    m_step = {divided(size.x(), m_points_by_x - 1), divided(size.y(), m_points_by_y - 1)};
    m_texture_step = {divided(1.0, m_points_by_x - 1), divided(1.0, m_points_by_y - 1)};
    m_triangles_count = (2 * m_points_by_x - 2) * (m_points_by_y - 1);
    m_vertices.assign(static_cast<std::size_t>(m_triangles_count) * 3, TexturedVertex{});
    m_position = {0, 0};
    const std::size_t points = static_cast<std::size_t>(m_points_by_x) * m_points_by_y;
    m_point_colors.assign(points, 0);
    m_point_values.assign(points, 0);
    m_changed_points.clear();
    m_version = 1;
    for (unsigned x = 0; x < m_points_by_x; ++x) {
        for (unsigned y = 0; y < m_points_by_y; ++y) {
            TexturedVertex v;
            v.x = m_position.x() + m_step.x() * static_cast<float>(x);
            v.y = m_position.y() + m_step.y() * static_cast<float>(y);
            // The clamp keeps float rounding from carrying the last coordinate past 1.
            v.u = std::clamp(m_texture_step.x() * static_cast<float>(x), 0.0f, 1.0f);
            v.v = std::clamp(m_texture_step.y() * static_cast<float>(y), 0.0f, 1.0f);
            v.color = opaque_white;
            for_each_corner(x, y, [&](TexturedVertex& corner) { corner = v; });
            m_point_colors[static_cast<std::size_t>(y) * m_points_by_x + x] = v.color;
        }
    }
}

void TriangleGrid::set_position(math::Point2<float> p)
{
    if (p == m_position)
        return;
    // Positions are computed afresh from p and the step instead of shifted by a difference, so
    // repeated moves do not pile up rounding. After clear() the loops do not run and p is merely
    // stored.
    for (unsigned x = 0; x < m_points_by_x; ++x) {
        for (unsigned y = 0; y < m_points_by_y; ++y) {
            const float px = p.x() + m_step.x() * static_cast<float>(x);
            const float py = p.y() + m_step.y() * static_cast<float>(y);
            for_each_corner(x, y, [&](TexturedVertex& corner) {
                corner.x = px;
                corner.y = py;
            });
        }
    }
    m_position = p;
}

const TexturedVertex* TriangleGrid::triangles()
{
    // The set holds signed pairs, so negatives are tested before the casts to unsigned, which
    // would turn them into huge indices.
    for (const auto& [x, y] : m_changed_points) {
        // Points outside the grid are the brush effect's slip; they have no corners to colour.
        if (x < 0 || y < 0 || static_cast<unsigned>(x) >= m_points_by_x || static_cast<unsigned>(y) >= m_points_by_y)
            continue;
        const std::uint32_t color = m_point_colors[static_cast<std::size_t>(y) * m_points_by_x + x];
        for_each_corner(static_cast<unsigned>(x), static_cast<unsigned>(y),
                        [color](TexturedVertex& corner) { corner.color = color; });
    }
    m_changed_points.clear();
    // Counted on every call, even when no point had changed. The returned pointer holds until
    // create() or clear() changes the vertex array.
    ++m_version;
    return m_vertices.data();
}

// Writing through the reference does not mark the point; the caller inserts it into
// changed_points() as well. The reference does not outlive a create() or clear().
std::uint32_t& TriangleGrid::point_color(unsigned x, unsigned y)
{
    assert(x < m_points_by_x && y < m_points_by_y);
    return m_point_colors[static_cast<std::size_t>(y) * m_points_by_x + x];
}

void TriangleGrid::clear()
{
    m_vertices.clear();
    m_triangles_count = 0;
    m_point_colors.clear();
    m_point_values.clear();
    m_changed_points.clear();
    // Zero sets a cleared grid apart from a created one, which starts at 1.
    m_version = 0;
    m_points_by_x = 0;
    m_points_by_y = 0;
    m_step = {};
    m_texture_step = {};
    m_size = {};
}

}  // namespace kovra::game::lib
