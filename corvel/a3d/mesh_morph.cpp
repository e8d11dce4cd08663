/*
 * Copies, writes and reads a morphing mesh, with the base class adding its controllers at the end
 * of the record. Frames are vertex lists stored through the same functions as a static mesh's
 * vertices. Loading must keep the order of saving, since the parts carry no names.
 */
#include "corvel/a3d/mesh_morph.h"

#include "base/io/stream_values.h"

namespace kovra::corvel::a3d {

MeshMorph::MeshMorph(const MeshMorph& other)
    : g::ControlledObj(other),
      m_frames(other.m_frames),
      m_keys(other.m_keys),
      m_indices(other.m_indices),
      m_morph_time(other.m_morph_time)
{
}

MeshMorph::MeshMorph(MeshMorph&& other) noexcept
    : g::ControlledObj(std::move(other)),
      m_frames(std::move(other.m_frames)),
      m_keys(other.m_keys),
      m_indices(std::move(other.m_indices)),
      m_morph_time(other.m_morph_time)
{
}

void MeshMorph::save(io::OStream& out) const
{
    io::write_u32(out, record_version);
    io::write_container(out, m_frames, write_vertices);
    m_keys.save(out);
    write_indices(out, m_indices);
    g::ControlledObj::save(out);
}

void MeshMorph::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    // A version 0 record ends here; reading on would take the material that follows in a mesh
    // object for frames.
    if (!in || static_cast<std::int32_t>(version) < 1)
        return;
    io::read_container(
        in, m_frames,
        [](io::IStream& i) {
            std::vector<Vertex> frame;
            read_vertices(i, frame);
            return frame;
        },
        4);
    m_keys.load(in);
    read_indices(in, m_indices);
    if (in)
        g::ControlledObj::load(in);
}

}  // namespace kovra::corvel::a3d
