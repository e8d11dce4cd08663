#pragma once
// Splitting data paths: the folder at the last '\' or '/', the file name after it, and the file
// name at its last '.' into title and extension (the extension keeps its dot).
//   data\Gui\Objects\lamp.red.png -> "data\Gui\Objects\", "lamp.red.png", "lamp.red", ".png"

#include <string>
#include <string_view>

namespace kovra::game::lib {

// With the separator; empty when the path has none.
[[nodiscard]] std::string folder_of(std::string_view path);
// The whole path when it has no separator.
[[nodiscard]] std::string file_name(std::string_view path);
// The whole file name when it has no dot.
[[nodiscard]] std::string file_name_without_ext(std::string_view path);
// Empty when the file name has no dot.
[[nodiscard]] std::string file_ext(std::string_view path);

}  // namespace kovra::game::lib
