/*
 * Opens a file, checks that it is a regular one and maps its bytes read-only; the descriptor is
 * closed again on every way out. open() first drops an earlier mapping, so a failed call leaves
 * the object empty, not with the old file. Errors are saved before ::close(), which may itself
 * change errno.
 */
#include "platform/mapped_file.h"

#include "platform/last_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open(const std::string& native_path)
{
    close();
    // Without waiting: a named pipe in the file's place must not block the caller.
    const int fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        keep_errno();
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (::fstat(fd, &info) == 0)
            set_last_error(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);  // only plain files map
        else
            keep_errno();
        ::close(fd);
        return false;
    }
    m_size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file succeeds without a mapping: data() stays
    // null and close() has nothing to unmap.
    if (m_size > 0) {
        void* view = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED) {
            keep_errno();
            ::close(fd);
            m_size = 0;
            return false;
        }
        m_data = static_cast<const std::uint8_t*>(view);
        m_mapped = true;
    }
    ::close(fd);  // the mapping keeps the file's pages
    return true;
}

void MappedFile::close()
{
    if (m_mapped)
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

}  // namespace platform
