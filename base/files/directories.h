#pragma once
// Folder chains: creating every missing folder of a path, deleting a whole tree.

#include <string>

namespace kovra {

// Creates every missing folder of the path's folder part; the file part (after the last "\"
// or "/") is ignored: "saves\profiles.dat" creates "saves", "saves" alone creates nothing.
// An absolute path keeps its root. "." and ".." are walked but never created. Stops with
// false at the first folder that can neither be found nor made (those made before stay).
bool create_directories(const std::string& path);
bool create_directories(const char* path);

// Deletes the folder with everything in it (symbolic links are deleted, never followed);
// goes on past failures and answers whether the folder itself was removed.
bool remove_directory_tree(const std::string& path);

}  // namespace kovra
