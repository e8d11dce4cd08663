#pragma once
// A regular mesh of textured triangles over a rectangle: points_by_x by points_by_y grid points,
// two triangles per cell (TL, BR, BL and TL, TR, BR; cells row by row) and a colour per point.
// The brush effect changes point colours and inserts the points into the changed set; only
// triangles() copies those colours into the vertices. The image's pixels are never touched.

#include "gui/lib/textured_vertex.h"

#include "base/math/point2.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kovra::game::lib {

class TriangleGrid {
public:
    // Counts below 2 are reported ("points_by_x >= 2 && points_by_y >= 2") and used as 2. Every
    // point opaque white, texture coordinates spread over [0, 1], position (0, 0), version 1.
    void create(math::Point2<float> size, unsigned points_by_x, unsigned points_by_y);
    // Moves every vertex so that the grid's top-left lies at p; nothing when p is unchanged.
    void set_position(math::Point2<float> p);
    // Applies the changed points' colours to their corners, empties the set, counts a version.
    [[nodiscard]] const TexturedVertex* triangles();
    [[nodiscard]] unsigned triangles_count() const { return m_triangles_count; }
    [[nodiscard]] unsigned points_by_x() const { return m_points_by_x; }
    [[nodiscard]] unsigned points_by_y() const { return m_points_by_y; }
    // The colour of point (x, y); x and y must lie inside the grid.
    [[nodiscard]] std::uint32_t& point_color(unsigned x, unsigned y);
    // Points (x, y) whose colour triangles() must copy to their vertices.
    [[nodiscard]] std::set<std::pair<int, int>>& changed_points() { return m_changed_points; }
    [[nodiscard]] unsigned version() const { return m_version; }
    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    // Width and height of one cell in pixels.
    [[nodiscard]] math::Point2<float> cell_size() const { return m_step; }
    // Frees the mesh; the position stays.
    void clear();

private:
    // Calls f(vertex) for every corner of point (x, y).
    template <class F>
    void for_each_corner(unsigned x, unsigned y, F f);

    std::vector<TexturedVertex> m_vertices;
    unsigned m_triangles_count = 0;
    math::Point2<float> m_position;
    std::vector<std::uint32_t> m_point_colors;
    std::vector<std::int32_t> m_point_values;  // for the brush effect's own use
    unsigned m_version = 0;
    std::set<std::pair<int, int>> m_changed_points;
    unsigned m_points_by_x = 0;
    unsigned m_points_by_y = 0;
    math::Point2<float> m_step;
    math::Point2<float> m_texture_step;
    math::Point2<float> m_size;
};

}  // namespace kovra::game::lib
