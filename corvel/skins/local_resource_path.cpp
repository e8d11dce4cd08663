/*
 * Chooses between a resource and its copy in the language's folder by asking the disk first and
 * the pack files second; the original path is the answer when neither has the copy.
 */
#include "corvel/skins/local_resource_path.h"

#include "corvel/skins/pak_text_file.h"
#include "corvel/skins/path_manager.h"

#include "base/files/directory_iterator.h"
#include "base/process_paths.h"

namespace kovra::corvel {

namespace {

bool listed_on_disk(const std::string& path)
{
    const std::ptrdiff_t separator = find_last_of(path, "/\\");
    const std::size_t name_start = separator < 0 ? 0 : static_cast<std::size_t>(separator) + 1;
    const bool has_extension = path.find('.', name_start) != std::string::npos;
    // A path without extension is matched by pattern: "images/a" finds "images/a.png".
    const DirectoryIterator listing(has_extension ? path : path + ".*", DirectoryIterator::accept_files);
    return listing.begin() != listing.end();
}

bool opens_through_packs(const std::string& path)
{
    PakFile* file = pak_fopen(path.c_str(), "r");
    if (!file)
        return false;
    pak_fclose(file);
    return true;
}

}  // namespace

std::string local_resource_path(const std::string& path)
{
    const std::string local = PathManager::resource_local_path(path);
    // An unchanged path has no copy to look for, so both lookups are skipped.
    return local != path && (listed_on_disk(local) || opens_through_packs(local)) ? local : path;
}

}  // namespace kovra::corvel
