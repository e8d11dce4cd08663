/*
 * Answers questions about files on disk and creates or removes folder trees. The existence and
 * time queries share first_match, which lists the parent folder with the last path part as
 * pattern; removal and creation work on the named path itself. A failed query or removal shows as
 * false or 0.
 */
#include "framework/util/folder_utils.h"

#include "base/files/directories.h"
#include "platform/file_system.h"
#include "platform/path_resolver.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace Tulo {

namespace {
namespace fs = std::filesystem;

// The first entry matching the path, its last part taken as a pattern.
std::optional<std::string> first_match(const std::string& path)
{
    std::string native = platform::normalize_separators(path);
    // Trailing separators would leave an empty pattern; a lone "/" is kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return std::nullopt;
    const std::size_t cut = native.rfind('/');
    // "/tmp" splits into "/" and "tmp", "a/b.txt" into "a" and "b.txt"; without a separator the
    // folder stays empty.
    const std::string folder = cut == std::string::npos ? std::string() : native.substr(0, cut == 0 ? 1 : cut);
    const std::string pattern = cut == std::string::npos ? native : native.substr(cut + 1);
    std::vector<platform::DirectoryListingEntry> entries;
    if (!platform::list_directory(folder, pattern, entries))
        return std::nullopt;
    // A pattern such as "*" may also match these two, which are not real entries.
    for (const auto& entry : entries)
        if (entry.name != "." && entry.name != "..")
            return platform::path_resolver().native(folder.empty() ? entry.name : (folder == "/" ? "" : folder) + "/" + entry.name);
    return std::nullopt;
}

}  // namespace

bool RemoveFolderTree(const std::string& folder)
{
    if (folder.size() < 2)
        return false;
    const std::string native = platform::path_resolver().native(folder);
    std::error_code error;
    // The status of the link itself is asked for, so a symbolic link to a folder is refused here.
    if (!fs::is_directory(fs::symlink_status(native, error)))
        return false;
    return kovra::remove_directory_tree(native);
}

bool PathExists(const std::string& path)
{
    return first_match(path).has_value();
}

void CreateFolderPath(const std::string& path)
{
    (void)kovra::create_directories(path + "/");  // the last part is a folder too
}

std::int64_t FileModifiedTime(const std::string& path)
{
    const auto found = first_match(path);
    if (!found)
        return 0;
    std::error_code error;
    const auto written = fs::last_write_time(*found, error);
    if (error)
        return 0;
    // The file clock's epoch is up to the library, so the time is converted to the system clock
    // before counting seconds.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(written).time_since_epoch())
        .count();
}

}  // namespace Tulo
