#pragma once
// The developer files of the mini-games (walls, enemy paths) as object streams: read through
// the pack layer, written through a temporary file renamed over the old one. Failures are
// logged naming the file and `what` it holds ("the walls", "the enemy paths").

#include "base/base_fwd.h"

#include <functional>
#include <string>

namespace kovra::minigames {

enum class ObjectFileRead { missing, read, damaged };

// Runs `read_body` over the file's stream. Missing or not openable: missing. A read that throws
// or leaves the stream failed: damaged (logged). `read_body` may throw to refuse what it read.
[[nodiscard]] ObjectFileRead read_object_file(const std::string& path, const char* what,
                                              const std::function<void(io::IStream&)>& read_body);
// Writes the stream header and `write_body`, then replaces the file; false (logged) on failure.
bool write_object_file(const std::string& path, const char* what, const std::function<void(io::OStream&)>& write_body);

}  // namespace kovra::minigames
