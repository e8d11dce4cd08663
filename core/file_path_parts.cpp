/*
 * Cuts paths at the offset where split_path finds the name, so folder_of and file_name_of together
 * give back the whole path.
 */
#include "core/file_path_parts.h"

#include "base/process_paths.h"

namespace kovra::game::core {

namespace {

// Where the file name starts in the path (split_path's views point into it).
std::size_t name_start(const std::string& path, const PathParts& parts)
{
    // The subtraction is defined only within one string: `path` must be the very object that was
    // split, not a copy.
    return static_cast<std::size_t>(parts.name.data() - path.data());
}

}  // namespace

std::string file_name_of(const std::string& path)
{
    const PathParts parts = split_path(path);
    return path.substr(name_start(path, parts));
}

std::string folder_of(const std::string& path)
{
    const PathParts parts = split_path(path);
    return path.substr(0, name_start(path, parts));
}

std::string file_title_of(const std::string& path)
{
    const PathParts parts = split_path(path);
    const std::string name = path.substr(name_start(path, parts));
    return name.substr(0, name.size() - parts.extension.size());
}

}  // namespace kovra::game::core
