/*
 * Writes a temporary file, closes it and only then moves it over the path, so a failure before the
 * move leaves just the temporary to delete. Its name depends on the path alone, which lets
 * remove_stale_temporary find it in a later run.
 */
#include "base/files/replace_file.h"

#include "base/files/directories.h"
#include "base/log/file.h"
#include "base/files/file_operations.h"
#include "platform/file_system.h"

namespace kovra {

namespace {

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    // Keeps a slash at index 0, so "/a.dat" gives "/", while "saves/a.dat" gives "saves".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

std::string replacement_temporary(const std::string& path)
{
    return path + ".tmp";
}

bool replace_file(const std::string& path, std::string_view bytes)
{
    if (path.empty() || !create_directories(path))
        return false;
    const std::string temporary = replacement_temporary(path);
    File file;
    if (!file.open(temporary, AbstractFile::out | AbstractFile::truncate | AbstractFile::binary))
        return false;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    // close comes first in the test, so that the file is closed even after a short write, before
    // it is moved or deleted.
    if (!file.close() || !written || !move_file(temporary, path)) {
        delete_file(temporary);
        return false;
    }
    // The new file is in place; a folder that cannot be synced leaves it there all the same.
    (void)platform::sync_directory(folder_of(path));
    return true;
}

void remove_stale_temporary(const std::string& path)
{
    const std::string temporary = replacement_temporary(path);
    if (platform::file_kind(temporary) == platform::FileKind::regular)
        (void)platform::remove_file(temporary);
}

}  // namespace kovra
