#pragma once
// Folder and file queries and changes on the disk, for the program's own folders (the user's
// data, screenshots, dumps). Paths may use either separator; they go through the platform's
// path resolver, so letter case need not match.

#include <cstdint>
#include <string>

namespace Tulo {

// Removes the folder and everything below it. Symbolic links are removed, never followed.
// False for a text shorter than two characters, a folder that cannot be listed, or when any
// removal failed (the others are still done).
bool RemoveFolderTree(const std::string& folder);
// A file or folder matches the path (its last part may hold "*" and "?").
[[nodiscard]] bool PathExists(const std::string& path);
// Creates every folder along the path; folders that exist already are fine.
void CreateFolderPath(const std::string& path);
// Last-write time of the first file matching the path, in seconds since 1 January 1970 UTC;
// 0 when nothing matches.
[[nodiscard]] std::int64_t FileModifiedTime(const std::string& path);

}  // namespace Tulo
