#pragma once
// Cutting a file path into its parts, as the screens and the level editor name files: the
// separators are "\" and "/", the extension is the name's text from its last "." on.

#include <string>

namespace kovra::game::core {

// File name and extension: "data\gui\a.png" -> "a.png"; a path without separator whole.
[[nodiscard]] std::string file_name_of(const std::string& path);
// The folder with its closing separator: "data\gui\a.png" -> "data\gui\"; "" without folder.
[[nodiscard]] std::string folder_of(const std::string& path);
// The file name without extension: "data\gui\a.png" -> "a", "a.tar.gz" -> "a.tar".
[[nodiscard]] std::string file_title_of(const std::string& path);

}  // namespace kovra::game::core
