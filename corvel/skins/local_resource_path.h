#pragma once
// Where the shell's resource manager takes a resource from: the copy in the language's folder
// ("data/images/a.png" -> "data/<language>/images/a.png") when one exists, else the path itself.

#include <string>

namespace kovra::corvel {

// The copy counts as existing when a listing finds it on disk (with any extension when the
// path has none) or it opens through the pack files.
[[nodiscard]] std::string local_resource_path(const std::string& path);

}  // namespace kovra::corvel
