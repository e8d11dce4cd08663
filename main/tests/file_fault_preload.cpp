// Loaded into the program with LD_PRELOAD: the file system of a full disk, a read-only folder, a
// folder without write rights or a file without read rights, for the files below one folder
// (opened by open() or fopen(), as the C++ file streams do), without root and without a file
// system of its own. The environment says what fails:
//   KOVRA_FAULT_PATH  the folder (or file) whose files fail
//   KOVRA_FAULT       ENOSPC: writes fail (opening and creating still work, as on a full disk);
//                     EROFS or EACCES: opening for writing, creating, renaming, removing and
//                     making folders fail; EACCES_READ: opening for reading fails
// and KOVRA_RENAME_LOG names a file that gets a line "FROM -> TO" for every rename made,
// KOVRA_WRITE_LOG one that gets the path of every opening for writing tried, failed or not.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Fault { none, no_space, no_writing, no_reading };

struct FaultSettings {
    Fault fault = Fault::none;
    int error = 0;
    std::string path;
    std::string rename_log;
    std::string write_log;
};

const FaultSettings& settings()
{
    static const FaultSettings read = [] {
        FaultSettings s;
        const char* path = std::getenv("KOVRA_FAULT_PATH");
        const char* fault = std::getenv("KOVRA_FAULT");
        const char* log = std::getenv("KOVRA_RENAME_LOG");
        if (log)
            s.rename_log = log;
        if (const char* writes = std::getenv("KOVRA_WRITE_LOG"))
            s.write_log = writes;
        if (!path || !fault || path[0] != '/')
            return s;
        s.path = path;
        const std::string f = fault;
        if (f == "ENOSPC")
            s = {Fault::no_space, ENOSPC, s.path, s.rename_log, s.write_log};
        else if (f == "EROFS")
            s = {Fault::no_writing, EROFS, s.path, s.rename_log, s.write_log};
        else if (f == "EACCES")
            s = {Fault::no_writing, EACCES, s.path, s.rename_log, s.write_log};
        else if (f == "EACCES_READ")
            s = {Fault::no_reading, EACCES, s.path, s.rename_log, s.write_log};
        return s;
    }();
    return read;
}

template <class Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The path as the process names it: relative ones from the current folder.
bool is_faulty(const char* path)
{
    const FaultSettings& s = settings();
    if (s.fault == Fault::none || !path)
        return false;
    std::string full = path;
    if (path[0] != '/') {
        char here[4096];
        if (!getcwd(here, sizeof here))
            return false;
        full = std::string(here) + "/" + path;
    }
    return full.compare(0, s.path.size(), s.path) == 0 &&
           (full.size() == s.path.size() || full[s.path.size()] == '/' || s.path.back() == '/');
}

bool descriptor_is_faulty(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return is_faulty(target);
}

// Whether opening with these flags meets the fault.
bool open_fails(const char* path, int flags)
{
    const Fault fault = settings().fault;
    if (fault == Fault::none || !is_faulty(path))
        return false;
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
    return fault == Fault::no_writing ? writes : fault == Fault::no_reading && !writes;
}

// A line at the end of a log file of the test's, through the C library's own calls.
void append_line(const std::string& file, const std::string& text)
{
    static const auto real_open = next<int (*)(const char*, int, ...)>("open");
    static const auto real_write = next<ssize_t (*)(int, const void*, size_t)>("write");
    const int saved = errno;
    const int log = real_open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log >= 0) {
        const std::string line = text + "\n";
        (void)real_write(log, line.data(), line.size());
        close(log);
    }
    errno = saved;
}

int fail(int error)
{
    errno = error;
    return -1;
}

// The C library's open of that name, unless the fault meets it; the mode is read only when the
// flags create a file.
int open_through(const char* name, const char* path, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    if (!settings().write_log.empty() && path && ((flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT)))
        append_line(settings().write_log, path);
    if (open_fails(path, flags))
        return fail(settings().error);
    return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

// The C library's fopen of that name, unless the fault meets it (the C++ file streams open
// through it, and it does not go through open()).
FILE* fopen_through(const char* name, const char* path, const char* mode)
{
    const bool writes = mode && (mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+'));
    if (open_fails(path, writes ? O_WRONLY : O_RDONLY)) {
        errno = settings().error;
        return nullptr;
    }
    return next<FILE* (*)(const char*, const char*)>(name)(path, mode);
}

}  // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode) { return fopen_through("fopen", path, mode); }
FILE* fopen64(const char* path, const char* mode) { return fopen_through("fopen64", path, mode); }

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int result = open_through("open", path, flags, args);
    va_end(args);
    return result;
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int result = open_through("open64", path, flags, args);
    va_end(args);
    return result;
}

ssize_t write(int fd, const void* bytes, size_t count)
{
    if (settings().fault == Fault::no_space && count > 0 && descriptor_is_faulty(fd))
        return fail(ENOSPC);
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, bytes, count);
}

int rename(const char* from, const char* to)
{
    if (settings().fault == Fault::no_writing && (is_faulty(from) || is_faulty(to)))
        return fail(settings().error);
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0 && !settings().rename_log.empty())
        append_line(settings().rename_log, std::string(from) + " -> " + to);
    return result;
}

int unlink(const char* path)
{
    if (settings().fault == Fault::no_writing && is_faulty(path))
        return fail(settings().error);
    static const auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

int mkdir(const char* path, mode_t mode)
{
    if (settings().fault == Fault::no_writing && is_faulty(path))
        return fail(settings().error);
    static const auto real = next<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

}  // extern "C"
