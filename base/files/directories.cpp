/*
 * Builds and deletes chains of folders, taking both slashes as separators. Creation walks the path
 * from its root and makes each missing component before the next one needs it. Deletion works the
 * other way round: it empties a folder, calling itself for subfolders, and removes the folder
 * last.
 */
#include "base/files/directories.h"

#include "base/files/file_operations.h"
#include "platform/file_system.h"
#include "platform/last_error.h"

#include <cerrno>
#include <string_view>
#include <vector>

namespace kovra {

namespace {

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

// Makes one folder; one that appeared meanwhile (another process) counts as made.
bool make_folder(const std::string& path)
{
    // The error code is read first, before is_directory() can change it. The second test is needed
    // because a plain file of that name also gives EEXIST.
    return platform::make_directory(path) ||
           (platform::last_error() == static_cast<std::uint32_t>(EEXIST) && platform::is_directory(path));
}

}  // namespace

bool create_directories(const char* path)
{
    return create_directories(std::string(path ? path : ""));
}

bool create_directories(const std::string& path)
{
    // Cuts after the last separator: "saves/a/b.dat" leaves "saves/a/". Without a separator
    // nothing is left, the loop below does not run and the answer is true.
    std::size_t folder_end = path.size();
    while (folder_end > 0 && !is_separator(path[folder_end - 1]))
        --folder_end;
    const std::string_view folder = std::string_view(path).substr(0, folder_end);

    std::string current;
    std::size_t position = 0;
    // For "//server/share/x.dat" server_end is 8, so current starts as "//server" and the first
    // folder checked is "//server/share".
    if (folder.size() >= 3 && is_separator(folder[0]) && is_separator(folder[1])) {
        // A network path: the server part is taken as it is, never created.
        const std::size_t server_end = folder.find_first_of("\\/", 2);
        if (server_end == std::string_view::npos)
            return true;
        current = folder.substr(0, server_end);
        position = server_end;
    } else if (!folder.empty() && is_separator(folder[0])) {
        current = "/";  // an absolute path stays absolute
    }

    while (position < folder.size()) {
        std::size_t end = folder.find_first_of("\\/", position);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view component = folder.substr(position, end - position);
        position = end + 1;
        // Doubled separators, and the one right after a server name or root, give empty
        // components.
        if (component.empty())
            continue;
        // After the root "/" no second slash is added, which would turn "/a" into "//a".
        if (!current.empty() && !is_separator(current.back()))
            current += '/';
        current += component;
        if (component != "." && component != ".." && !file_exists(current) && !make_folder(current))
            return false;
    }
    return true;
}

bool remove_directory_tree(const std::string& given)
{
    if (given.empty())
        return false;
    std::string path = given;
    // The size test keeps "/" from becoming an empty path. The separator has to go before the link
    // test, since POSIX resolves a link whose path ends in a slash.
    if (path.size() > 1 && is_separator(path.back()))
        path.pop_back();
    if (platform::is_symbolic_link(path))
        return platform::remove_file(path);  // the link goes, what it points to stays
    // Deleting entries needs write permission on the folder (there is no read-only flag to clear).
    if (platform::is_read_only(path) && platform::is_directory(path))
        (void)platform::make_writable(path);

    // The whole listing is taken before the first deletion, so removing entries cannot disturb the
    // walk.
    std::vector<platform::DirectoryListingEntry> entries;
    if (!platform::list_directory(path, "*", entries))
        return false;
    bool all_deleted = true;
    for (const auto& entry : entries) {
        if (entry.name == "." || entry.name == "..")
            continue;
        const std::string full = path + "/" + entry.name;
        // An entry with the link bit goes to remove_file() even if it has the directory bit too,
        // so the recursion does not enter a link's target.
        const bool folder = (entry.attributes & platform::DirectoryListingEntry::directory) &&
                            !(entry.attributes & platform::DirectoryListingEntry::symbolic_link);
        if (folder)
            remove_directory_tree(full);
        else
            all_deleted = platform::remove_file(full) && all_deleted;
    }
    return all_deleted && platform::remove_directory(path);
}

}  // namespace kovra
