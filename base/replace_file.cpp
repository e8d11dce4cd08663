/*
 * Writes the bytes to a ".tmp" file beside the target and moves it into place once everything has
 * succeeded.
 */
#include "base/replace_file.h"

#include "base/directories.h"
#include "base/file.h"
#include "base/file_operations.h"

namespace kovra {

bool replace_file(const std::string& path, std::string_view bytes)
{
    if (path.empty() || !create_directories(path))
        return false;
    const std::string temporary = path + ".tmp";
    File file;
    if (!file.open(temporary, AbstractFile::out | AbstractFile::truncate | AbstractFile::binary))
        return false;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    // close is tested first so that it runs even after a failed write, before the file is moved or
    // deleted.
    if (!file.close() || !written || !move_file(temporary, path)) {
        delete_file(temporary);
        return false;
    }
    return true;
}

}  // namespace kovra
