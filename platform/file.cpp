/*
 * Wraps a POSIX descriptor in an object that opens, reads, writes, seeks and closes, and offers
 * the same guarded opening for C streams. Both ways of opening resolve the path, open without
 * waiting, look at what was really opened and only then put the descriptor back into blocking
 * mode. The File methods share the descriptor and a flag telling whether it is theirs to close; a
 * negative descriptor means closed, and the methods that need an open file check for it first.
 */
#include "platform/file.h"

#include "platform/last_error.h"
#include "platform/path_resolver.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// open(2) flags for a mode without its at-end and binary bits; -1 when it is not in the table.
int open_flags(std::uint32_t mode)
{
    // The match is exact: truncate without out (0x10) or in with append (0x9) falls through to -1.
    switch (mode) {
    case File::in: return O_RDONLY;
    case File::out: return O_WRONLY | O_CREAT;
    case File::out | File::append: return O_WRONLY | O_CREAT | O_APPEND;
    case File::in | File::out: return O_RDWR | O_CREAT;
    case File::out | File::truncate: return O_WRONLY | O_CREAT | O_TRUNC;
    case File::in | File::out | File::truncate: return O_RDWR | O_CREAT | O_TRUNC;
    default: return -1;
    }
}

// The false result lets a caller refuse in one statement; callers that return a number or a
// pointer drop it with the comma operator.
bool fail(int code)
{
    set_last_error(static_cast<std::uint32_t>(code));
    return false;
}

}  // namespace

File::~File()
{
    close();
}

bool File::open(std::string_view path, std::uint32_t mode)
{
    if (is_open())
        return fail(EINVAL);
    // Mode 0x25 (in, at_end, binary) becomes 0x1 here and opens read-only. The at_end bit is
    // honoured by the seek below, and binary changes nothing.
    const int flags = open_flags(mode & ~(at_end | binary));
    if (flags < 0)
        return fail(EINVAL);
    const std::string native = path_resolver().native(path);
    // Opened without waiting, so that a named pipe in a file's place cannot block (writing to
    // one without a reader fails at once); only regular files are read.
    const bool reading = (mode & in) != 0;
    // A signal may interrupt the open, so EINTR repeats it. O_CLOEXEC keeps the descriptor from
    // leaking into programs started by this one.
    int fd;
    do
        fd = ::open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        keep_errno();
        return false;
    }
    struct stat info {};
    // The first failing test sets code and skips the rest, so one exit below closes the
    // descriptor. Looking at the open descriptor rather than the path means that the thing tested
    // is the thing used. O_NONBLOCK comes off last but for the seek, as later reads and writes
    // expect to wait.
    int code = 0;
    if (::fstat(fd, &info) != 0)
        code = errno;
    else if (S_ISDIR(info.st_mode))
        code = EISDIR;
    else if (reading && !S_ISREG(info.st_mode))
        code = EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        code = errno;
    else if ((mode & at_end) && ::lseek(fd, 0, SEEK_END) < 0)
        code = errno;
    if (code != 0) {
        ::close(fd);
        // The reason was saved in code because close may itself change errno.
        return fail(code);
    }
    m_descriptor = fd;
    m_owned = true;
    return true;
}

bool File::attach(int descriptor, std::uint32_t)
{
    // F_GETFD changes nothing; it fails when the number is not an open descriptor.
    if (is_open() || descriptor < 0 || ::fcntl(descriptor, F_GETFD) < 0)
        return fail(is_open() ? EINVAL : EBADF);
    m_descriptor = descriptor;
    m_owned = false;
    return true;
}

bool File::close()
{
    if (!is_open())
        return fail(EBADF);
    const int fd = m_descriptor;
    const bool owned = m_owned;
    // The object counts as closed before the system call, so even a failing close leaves nothing
    // that could be closed twice, by which time the number may belong to another file.
    m_descriptor = -1;
    m_owned = false;
    // close(2) must not be retried on EINTR: the descriptor is gone either way.
    if (owned && ::close(fd) != 0) {
        keep_errno();
        return false;
    }
    return true;
}

std::int64_t File::read(void* buffer, std::size_t count)
{
    if (!is_open())
        return fail(EBADF), -1;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    // One read may deliver less than asked: for 100 bytes it may give 60, then 40. An error after
    // the first part returns -1, although the file position has already moved past that part.
    while (done < count) {
        const ssize_t got = ::read(m_descriptor, out + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            keep_errno();
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::size_t File::write(const void* bytes, std::size_t count)
{
    if (!is_open())
        return fail(EBADF), 0;
    const auto* in = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_descriptor, in + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write of 0 bytes sets no errno, so EIO is stored to give the short count a reason.
            if (put == 0)
                set_last_error(EIO);
            else
                keep_errno();
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    return done;
}

std::int64_t File::seek(std::int64_t offset, int origin)
{
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!is_open())
        return fail(EBADF), -1;
    if (origin < 0 || origin > 2)
        return fail(EINVAL), -1;
    const off_t position = ::lseek(m_descriptor, static_cast<off_t>(offset), whence[origin]);
    if (position < 0) {
        keep_errno();
        return -1;
    }
    return static_cast<std::int64_t>(position);
}

std::int64_t File::size() const
{
    if (!is_open())
        return fail(EBADF), -1;
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0) {
        keep_errno();
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool File::flush()
{
    if (!is_open())
        return fail(EBADF);
    if (::fdatasync(m_descriptor) != 0) {
        // Descriptors that cannot be synced (pipes, terminals) have nothing of ours to lose.
        if (errno == EINVAL || errno == EROFS)
            return true;
        keep_errno();
        return false;
    }
    return true;
}

std::FILE* open_c_file(std::string_view path, const char* mode)
{
    const std::string_view m = mode ? mode : "";
    const bool update = m.find('+') != std::string_view::npos;
    int flags = 0;
    // Only the first letter and a plus sign anywhere choose the flags, so "rb+" and "r+b" both
    // give O_RDWR.
    switch (m.empty() ? '\0' : m[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return fail(EINVAL), nullptr;
    }
    const std::string native = path_resolver().native(path);
    int fd;
    do
        fd = ::open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return keep_errno(), nullptr;
    struct stat info {};
    int code = 0;
    if (::fstat(fd, &info) != 0)
        code = errno;
    else if (!S_ISREG(info.st_mode))
        code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        code = errno;
    // On success the stream owns the descriptor, and fclose closes it. When fdopen fails the
    // descriptor is still ours, hence the close below.
    std::FILE* file = code == 0 ? ::fdopen(fd, std::string(m).c_str()) : nullptr;
    if (!file) {
        if (code == 0)
            code = errno;
        ::close(fd);
        return fail(code), nullptr;
    }
    return file;
}

std::size_t page_size()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace platform
