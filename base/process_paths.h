#pragma once
// The program's own paths (its file, the current and the temporary folder) and the splitting
// and joining of paths into folder, name and extension. Path texts are std::string and grow
// as needed, so no path is cut short or overruns a buffer.

#include <cstddef>
#include <string>
#include <string_view>

namespace kovra {

// Path text (the name is kept from the fixed-size buffers these texts once were).
using FixedPathBuffer = std::string;

// The index of the last character of text[0, min(start, size)) that is in `set`; -1 if none.
[[nodiscard]] std::ptrdiff_t find_last_of(std::string_view text, std::string_view set,
                                          std::size_t start = std::string_view::npos);

// Views into the path that was split.
struct PathParts {
    std::string_view folder;     // without the separator after it; empty when none
    std::string_view name;
    std::string_view extension;  // from the last "." of the name on; empty when none
};
// Splits at the last "\" or "/", then the name at its last ".":
// "C:\Games\x\game.exe" -> "C:\Games\x", "game", ".exe"; "a.b\c" -> "a.b", "c", "".
[[nodiscard]] PathParts split_path(std::string_view path);
// folder, then "/" unless the folder is empty or ends in "\" or "/", then name and extension.
[[nodiscard]] std::string join_path(std::string_view folder, std::string_view name, std::string_view extension);

// Full path of the program file; empty when it cannot be had.
[[nodiscard]] std::string module_file_path();
// A 16-bit path as the 8-bit text the file system takes (there are no short 8.3 names here:
// the path is only re-encoded).
[[nodiscard]] std::string short_path(std::u16string_view path);
// The current folder (no trailing separator); empty on failure.
[[nodiscard]] std::string current_directory();
// The temporary folder, ending with a separator.
[[nodiscard]] std::string temp_folder();
// The program file's name without folder and extension, then suffix: "game" + ".log";
// "_kovra" + suffix when the program's path is unknown.
[[nodiscard]] std::string program_base_file_name(std::string_view suffix);

}  // namespace kovra
