#pragma once
// Run-time modules of our own: a shared library opened by its full path and the addresses of its
// exports. A relative or empty path is refused, so no search path can put another file in its
// place. A back-end owes open (null on failure, with the reason in last_error) and find.

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    virtual ~DynamicLibrary() = default;
    // The export's address, or null when the module has none of that name.
    [[nodiscard]] virtual void* find(const std::string& name) const = 0;
    [[nodiscard]] virtual const std::string& path() const = 0;
};

// Loads the module at an absolute path with every symbol bound now; null when the path is not
// absolute, the file is missing or cannot be loaded (why is kept for dynamic_library_error).
[[nodiscard]] std::unique_ptr<DynamicLibrary> open_dynamic_library(const std::string& full_path);
// The reason the last open failed on this thread; empty after a success.
[[nodiscard]] const std::string& dynamic_library_error();
// The file name of a module of that base name on this system ("name.so").
[[nodiscard]] std::string module_file_name(const std::string& name);

}  // namespace platform
