/*
 * Reads the program's path and the current folder from the system into a buffer that doubles until
 * the answer fits, and calls keep_errno before it reports a failure.
 */
#include "platform/process_paths.h"

#include "platform/last_error.h"
#include "platform/path_resolver.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform {

std::string executable_path()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            keep_errno();
            return {};
        }
        // readlink neither ends the text with a zero nor reports a cut, so a full buffer counts as
        // cut: 256 bytes returned into 256 lead to a second try with 512.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);  // the link may have been cut: try a larger buffer
    }
}

std::string current_directory()
{
    std::vector<char> buffer(256);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            keep_errno();
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool set_current_directory(std::string_view path)
{
    if (::chdir(path_resolver().native(path).c_str()) == 0)
        return true;
    keep_errno();
    return false;
}

std::string temp_folder()
{
    std::string folder = "/tmp/";
    if (const char* value = std::getenv("TMPDIR"); value && value[0] == '/')
        folder = value;
    // The folder is never empty here, so back() is valid: TMPDIR is taken only when it starts with
    // "/".
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace platform
