#pragma once
// The a3d file: an object stream (header, then u32 file version 1), the mesh objects as a
// container, and from version 1 on a table of named transformations (u32 count, then a name
// and a transformation record each; a repeated name replaces the earlier entry).

#include "base/base_fwd.h"

#include <cstdint>
#include <string>

namespace kovra::corvel::a3d {

class Animation;

inline constexpr std::uint32_t kA3dFileVersion = 1;

// Fills an empty animation from a stream positioned after the header. A stream that throws
// stops at the first failure; one that does not keeps what was read before it.
io::IStream& read_animation(io::IStream& in, Animation& animation);
// Writes file version 1, the mesh objects and the named transformations.
io::OStream& write_animation(io::OStream& out, const Animation& animation);

// The whole file in memory (header included), and back.
[[nodiscard]] std::string animation_file_bytes(const Animation& animation);
// Writes the file through a temporary file in its folder (folders made as needed); false when
// anything fails, the old file then unchanged.
[[nodiscard]] bool save_animation_file(const std::string& path, const Animation& animation);

}  // namespace kovra::corvel::a3d
