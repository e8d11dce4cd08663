#pragma once
// The process's own paths: its program file, its current folder and the temporary folder.
// Texts are the system's bytes; nothing is cut to a fixed length.

#include <string>
#include <string_view>

namespace platform {

// Full path of the running program file (/proc/self/exe); empty when it cannot be read.
[[nodiscard]] std::string executable_path();
// The current folder without a trailing "/"; empty on failure.
[[nodiscard]] std::string current_directory();
[[nodiscard]] bool set_current_directory(std::string_view path);
// $TMPDIR when set and absolute, else "/tmp/"; always ends with "/".
[[nodiscard]] std::string temp_folder();

}  // namespace platform
