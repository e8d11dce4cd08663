/*
 * Claims a name for one holder at a time by taking an exclusive flock on a lock file. create() and
 * create_in() differ in how they build the path; both end in take(), which keeps the open
 * descriptor as the sign of ownership. Both drop a lock held before, so an object holds at most
 * one.
 */
#include "platform/named_mutex.h"

#include "platform/last_error.h"
#include "platform/process_paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

NamedMutex::~NamedMutex()
{
    close();
}

std::string NamedMutex::lock_file_path(std::string_view name)
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        folder = std::string(runtime) + "/";
    else
        folder = temp_folder();
    std::string file = "kovra-";
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            file += ch;
        } else {
            // '/' (0x2F) becomes "%2F". A '%' in the name is escaped too, so two different names
            // cannot share a file.
            file += '%';
            file += hex[c >> 4];
            file += hex[c & 15];
        }
    }
    return folder + file + ".lock";
}

NamedMutex::Result NamedMutex::create(std::string_view name)
{
    return take(lock_file_path(name));
}

NamedMutex::Result NamedMutex::create_in(const std::string& folder, std::string_view name)
{
    close();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        set_last_error(static_cast<std::uint32_t>(error.value()));
        return Result::failed;
    }
    char resolved[PATH_MAX];
    // realpath only resolves a folder that exists, so this must follow create_directories.
    if (!::realpath(folder.c_str(), resolved)) {
        set_last_error(static_cast<std::uint32_t>(errno));
        return Result::failed;
    }
    std::string path = resolved;
    if (path.empty() || path.back() != '/')
        path += '/';
    return take(path + std::string(name) + ".lock");
}

NamedMutex::Result NamedMutex::take(const std::string& path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        set_last_error(static_cast<std::uint32_t>(errno));
        return Result::failed;
    }
    // Does not wait for the holder. The lock belongs to the open file, not the process, so a
    // second NamedMutex in this process is refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because ::close may overwrite errno.
        const int error = errno;
        ::close(fd);
        set_last_error(static_cast<std::uint32_t>(error));
        return error == EWOULDBLOCK ? Result::already_exists : Result::failed;
    }
    m_descriptor = fd;
    return Result::created;
}

void NamedMutex::close()
{
    // The lock file stays on disk: deleting it could let a newcomer lock a fresh file of that name
    // while another process still holds the old one.
    if (m_descriptor >= 0) {
        ::flock(m_descriptor, LOCK_UN);
        ::close(m_descriptor);
    }
    m_descriptor = -1;
}

}  // namespace platform
