/*
 * Forwards path tests, deletes, moves and copies to the platform layer; a move or copy starts only
 * once the destination's folders exist.
 */
#include "base/files/file_operations.h"

#include "base/files/directories.h"
#include "platform/file_system.h"

namespace kovra {

bool file_exists(const std::string& path)
{
    return platform::exists(path);
}

bool delete_file(const std::string& path)
{
    return platform::remove_file(path);
}

bool move_file(const std::string& from, const std::string& to)
{
    return create_directories(to) && platform::move(from, to);
}

bool copy_file(const std::string& from, const std::string& to, bool overwrite)
{
    // The platform call asks whether to refuse an existing destination, hence the negation.
    return create_directories(to) && platform::copy_file(from, to, !overwrite);
}

}  // namespace kovra
