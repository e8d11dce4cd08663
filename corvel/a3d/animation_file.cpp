#include "corvel/a3d/animation_file.h"

#include "base/objects/clone_context.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/files/replace_file.h"
#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/animation.h"

#include <algorithm>
#include <sstream>

namespace kovra::corvel::a3d {

namespace {

// No mesh object record is shorter (the smallest forms of its five parts): a count that the
// bytes left cannot hold at this size is refused before anything is made for it.
constexpr std::size_t kMinMeshObjectRecord = 64;

}  // namespace

io::IStream& read_animation(io::IStream& in, Animation& animation)
{
    std::size_t type_count = 0;
    (void)a3d_type_names(type_count);  // the classes a file names are registered with that table

    std::uint32_t version = 0;
    io::read_u32(in, version);
    std::uint32_t count = 0;
    if (!in.read_count(count, kMinMeshObjectRecord))
        return in;
    std::vector<MeshObject>& objects = animation.objects();
    objects.reserve(std::min<std::uint32_t>(count, 1024));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Read into a fresh object, kept as a copy: the copy's controller lists run in the
        // reverse of the file's order, so of two controllers on one value the first stored acts last.
        MeshObject scratch;
        scratch.load(in);
        if (!in)
            return in;
        CloneContext context;
        objects.push_back(scratch);
    }
    if (static_cast<std::int32_t>(version) < 1)
        return in;
    std::uint32_t named = 0;
    io::read_u32(in, named);
    auto& table = animation.named_transformations();
    for (std::uint32_t i = 0; i < named && in; ++i) {
        std::string name;
        in.read_string(name);
        g::TransformationController transformation;
        transformation.load(in);
        if (!in)
            break;
        table.erase(name);
        table.emplace(std::move(name), transformation);
    }
    return in;
}

io::OStream& write_animation(io::OStream& out, const Animation& animation)
{
    io::write_u32(out, kA3dFileVersion);
    out.write_count(animation.objects().size());
    for (const MeshObject& object : animation.objects())
        object.save(out);
    io::write_u32(out, static_cast<std::uint32_t>(animation.named_transformations().size()));
    for (const auto& [name, transformation] : animation.named_transformations()) {
        io::write_string(out, name);
        transformation.save(out);
    }
    return out;
}

std::string animation_file_bytes(const Animation& animation)
{
    std::stringbuf buffer(std::ios_base::in | std::ios_base::out | std::ios_base::binary);
    {
        io::OStream out(&buffer);
        out.write_header();
        write_animation(out, animation);
    }
    return buffer.str();
}

bool save_animation_file(const std::string& path, const Animation& animation)
{
    std::string bytes;
    try {
        bytes = animation_file_bytes(animation);
    } catch (const std::exception&) {
        return false;
    }
    return replace_file(path, bytes);
}

}  // namespace kovra::corvel::a3d
