#pragma once
// Files by path: test, delete, move, copy. Paths may use "\" or "/" and any letter case
// (see platform/path_resolver.h). Failures return false and keep the thread's last error.

#include <string>

namespace kovra {

// A file or folder of that name exists.
[[nodiscard]] bool file_exists(const std::string& path);
// Deletes a file (not a folder).
bool delete_file(const std::string& path);
// Creates the destination's missing folders, then renames. An existing destination file is
// replaced (in one step, so it is never missing); a folder in the way makes it fail.
bool move_file(const std::string& from, const std::string& to);
// Creates the destination's missing folders, then copies; an existing destination makes it
// fail unless overwrite is set.
bool copy_file(const std::string& from, const std::string& to, bool overwrite);

}  // namespace kovra
