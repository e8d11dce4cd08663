#pragma once
// The triangle meshes of an animation: vertices (model position, texture coordinate, packed
// ARGB colour) and indices, three per triangle. Written in place with a version word each.

#include "base/math/vector2.h"
#include "base/math/vector3.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <vector>

namespace kovra::corvel::a3d {

struct Vertex {
    math::Vector3<float> position;
    math::Vector2<float> uv;
    std::uint32_t color = 0xFFFFFFFF;  // 0xAARRGGBB

    friend bool operator==(const Vertex& a, const Vertex& b)
    {
        return a.position == b.position && a.uv == b.uv && a.color == b.color;
    }
};

// Bytes of one vertex record: u32 version (0, ignored), 3 f32 position, 2 f32 uv, u32 colour.
inline constexpr std::size_t kVertexRecordSize = 28;

void write_vertex(io::OStream& out, const Vertex& v);
[[nodiscard]] Vertex read_vertex(io::IStream& in);
void write_vertices(io::OStream& out, const std::vector<Vertex>& vertices);
void read_vertices(io::IStream& in, std::vector<Vertex>& vertices);
void write_indices(io::OStream& out, const std::vector<std::uint32_t>& indices);
void read_indices(io::IStream& in, std::vector<std::uint32_t>& indices);

// True when every index names one of `vertex_count` vertices.
[[nodiscard]] bool indices_within(const std::vector<std::uint32_t>& indices, std::size_t vertex_count);

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Record: u32 version (0, ignored), the indices, the vertices (containers).
    void save(io::OStream& out) const;
    void load(io::IStream& in);
};

}  // namespace kovra::corvel::a3d
