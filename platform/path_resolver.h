#pragma once
// Turns the paths the program and its data write ("data\Logic\Objects", "levels//intro",
// "SAVES/Profiles.dat") into paths the file system knows. Separators "\" and "/" are both
// accepted and runs of them count as one; a path that does not exist as written has each
// component matched against its folder's entries ignoring ASCII letter case (the first match
// in byte order wins). Successful matches are cached; the cache is checked before it is used.
// Paths stay byte strings: no code-page conversion happens here.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PathResolver {
public:
    // Relative paths are taken relative to base_folder (the current folder when empty); an
    // answer for a relative path then starts with base_folder and "/".
    explicit PathResolver(std::string base_folder = {});

    // The path as the file system should see it: never fails. Components that match nothing
    // are kept as written, so a file about to be created keeps the name it was given.
    // Absolute paths stay absolute; a trailing separator is kept.
    [[nodiscard]] std::string native(std::string_view path);
    // native() when that names an existing file or folder; nothing otherwise.
    [[nodiscard]] std::optional<std::string> resolve(std::string_view path);

private:
    std::string m_base;
    std::mutex m_lock;
    std::map<std::string, std::string> m_cache;  // cache key -> full path found
};

// "\" becomes "/" and every run of separators becomes one "/" (a leading one is kept).
[[nodiscard]] std::string normalize_separators(std::string_view path);

// The resolver every platform file call goes through (relative to the current folder).
[[nodiscard]] PathResolver& path_resolver();

}  // namespace platform
