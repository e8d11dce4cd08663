/*
 * Writes and reads the four parts of a mesh object back to back; load must follow the order of
 * save, because no part is marked.
 */
#include "corvel/a3d/mesh_object.h"

#include "base/io/stream_values.h"

namespace kovra::corvel::a3d {

void MeshObject::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    mesh.save(out);
    morph.save(out);
    material.save(out);
    transformation.save(out);
}

void MeshObject::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    mesh.load(in);
    morph.load(in);
    material.load(in);
    transformation.load(in);
}

}  // namespace kovra::corvel::a3d
