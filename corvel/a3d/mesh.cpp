/*
 * Stores and reads vertices, index lists and whole meshes as flat records. The mesh functions are
 * built from the list functions, and the vertex list from the single-vertex ones, so a change to
 * the vertex record reaches whatever stores vertices through them. Writer and reader must keep the
 * same field order, since nothing in a record names its fields.
 */
#include "corvel/a3d/mesh.h"

#include "base/io/stream_values.h"
#include "base/io/value_containers.h"

#include <algorithm>

namespace kovra::corvel::a3d {

void write_vertex(io::OStream& out, const Vertex& v)
{
    io::write_u32(out, 0);
    for (float f : {v.position.x(), v.position.y(), v.position.z(), v.uv.x(), v.uv.y()})
        io::write_pod<4>(out, f);
    io::write_u32(out, v.color);
}

Vertex read_vertex(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    float f[5] = {0, 0, 0, 0, 0};
    for (float& value : f)
        io::read_pod<4>(in, value);
    Vertex v;
    v.position = {f[0], f[1], f[2]};
    v.uv = {f[3], f[4]};
    io::read_u32(in, v.color);
    return v;
}

void write_vertices(io::OStream& out, const std::vector<Vertex>& vertices)
{
    io::write_container(out, vertices, write_vertex);
}

void read_vertices(io::IStream& in, std::vector<Vertex>& vertices)
{
    // The size matches what write_vertex writes, 4 + 5 x 4 + 4 = 28 bytes; a new field must change
    // both.
    io::read_container(in, vertices, read_vertex, kVertexRecordSize);
}

void write_indices(io::OStream& out, const std::vector<std::uint32_t>& indices)
{
    io::write_u32_container(out, indices);
}

void read_indices(io::IStream& in, std::vector<std::uint32_t>& indices)
{
    io::read_u32_container(in, indices);
}

bool indices_within(const std::vector<std::uint32_t>& indices, std::size_t vertex_count)
{
    // With 4 vertices index 3 passes and index 4 does not; an empty list passes.
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertex_count; });
}

void Mesh::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    write_indices(out, indices);
    write_vertices(out, vertices);
}

void Mesh::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    read_indices(in, indices);
    read_vertices(in, vertices);
}

}  // namespace kovra::corvel::a3d
