#pragma once
// The process-wide data path: every data file of the game is named by it followed by the file's
// name. The application sets it once at start-up from "data/@path".

#include <string>

namespace kovra::game {

[[nodiscard]] const std::string& data_path();
// Stores the path in its canonical form (canonical_data_path with the current folder).
void set_data_path(const std::string& path);
// data_path() + name.
[[nodiscard]] std::string data_file_path(const std::string& name);

// Lower case, '/' separators, a trailing '/', a path beginning with '.' put under the current
// folder, and every real segment followed by "/.." removed; ".." that cannot be resolved stays.
// An empty path stays empty.
[[nodiscard]] std::string canonical_data_path(const std::string& path, const std::string& current_folder);

}  // namespace kovra::game
