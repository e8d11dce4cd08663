/*
 * Carries out file and folder operations by path with POSIX calls, from simple queries to copying,
 * moving and listing. Public functions turn the caller's path into a native one first, and the
 * internal helpers take native paths only, so a path is not resolved twice. Small helpers store
 * the error and return false, which lets a call and its error handling share one expression.
 * Whether a function uses lstat or stat matters throughout: the first looks at a symbolic link
 * itself, the second at its target.
 */
#include "platform/file_system.h"

#include "platform/last_error.h"
#include "platform/path_resolver.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string native(std::string_view path)
{
    return path_resolver().native(path);
}

// Meant for the right side of an "or": it runs only when the system call on the left has failed,
// and must run before another call changes errno.
bool kept_errno()
{
    keep_errno();
    return false;
}

bool fail_with(int code)
{
    set_last_error(static_cast<std::uint32_t>(code));
    return false;
}

// Because lstat does not follow links, a link whose target is gone still counts as existing.
bool stat_path(const std::string& path, struct stat& info)
{
    return ::lstat(path.c_str(), &info) == 0 || kept_errno();
}

// Repeats until all bytes are out, since one write may take only part of them; false leaves the
// earlier parts written.
bool write_all(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put == 0 ? fail_with(EIO) : kept_errno();
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool copy_native(const std::string& from, const std::string& to, bool fail_if_exists)
{
    // Without waiting, and regular files only: a named pipe would block the copy.
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0)
        return kept_errno();
    struct stat info {};
    const bool looked = ::fstat(source, &info) == 0;
    if (!looked || !S_ISREG(info.st_mode)) {
        // Worked out before the close below, which could change errno.
        const int code = !looked ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(source);
        return fail_with(code);
    }
    // The mask drops the file type bits: 0100644 becomes 0644. The mode applies only to a newly
    // created target, less the process's umask; an existing one is emptied and keeps its own
    // permissions. O_EXCL makes the existence test and the creation one step.
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (fail_if_exists ? O_EXCL : 0),
                              info.st_mode & 07777);
    if (target < 0) {
        keep_errno();
        ::close(source);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = kept_errno();
            break;
        }
        // At the end of the source got is 0 and ok stays true; a failed write stores false in ok.
        // Both leave the loop.
        if (got == 0 || !(ok = write_all(target, buffer, static_cast<std::size_t>(got))))
            break;
    }
    ::close(source);
    // Some file systems report a failed write only at close, so its result counts too, but an
    // earlier error is not overwritten.
    if (::close(target) != 0 && ok)
        ok = kept_errno();
    return ok;
}

}  // namespace

bool exists(std::string_view path)
{
    struct stat info {};
    return stat_path(native(path), info);
}

bool is_directory(std::string_view path)
{
    struct stat info {};
    if (::stat(native(path).c_str(), &info) != 0)
        return kept_errno();
    return S_ISDIR(info.st_mode);
}

FileKind file_kind(std::string_view path)
{
    struct stat info {};
    if (::stat(native(path).c_str(), &info) != 0) {
        keep_errno();
        // ENOTDIR means that something used as a folder in the path is not one, so nothing can
        // stand there. Other errors, such as a denied search, leave the question open.
        return errno == ENOENT || errno == ENOTDIR ? FileKind::missing : FileKind::unknown;
    }
    if (S_ISREG(info.st_mode))
        return FileKind::regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::directory;
    if (S_ISFIFO(info.st_mode))
        return FileKind::named_pipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return FileKind::device;
    return S_ISSOCK(info.st_mode) ? FileKind::socket : FileKind::unknown;
}

const char* file_kind_text(FileKind kind)
{
    switch (kind) {
    case FileKind::directory: return "a folder";
    case FileKind::named_pipe: return "a named pipe";
    case FileKind::device: return "a device";
    case FileKind::socket: return "a socket";
    case FileKind::unknown: return "something that cannot be looked at";
    default: return "";
    }
}

bool is_symbolic_link(std::string_view path)
{
    struct stat info {};
    return stat_path(native(path), info) && S_ISLNK(info.st_mode);
}

bool remove_file(std::string_view path)
{
    const std::string file = native(path);
    struct stat info {};
    // The look is at the entry itself, so a link to a folder passes the folder test and unlink
    // removes just the link.
    if (!stat_path(file, info))
        return false;
    if (S_ISDIR(info.st_mode))
        return fail_with(EISDIR);
    return ::unlink(file.c_str()) == 0 || kept_errno();
}

bool move(std::string_view from, std::string_view to)
{
    const std::string source = native(from);
    const std::string target = native(to);
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    // EXDEV means the two paths lie on different file systems, where a rename is impossible; only
    // then is copying tried.
    if (errno != EXDEV)
        return kept_errno();
    struct stat info {};
    if (!stat_path(source, info))
        return false;
    // Folders and symbolic links are not copied across file systems; they keep the EXDEV refusal.
    if (!S_ISREG(info.st_mode))
        return fail_with(EXDEV);
    // The source is deleted only after the copy has succeeded in full. If the deletion fails, both
    // files remain and the result is false.
    return copy_native(source, target, false) && (::unlink(source.c_str()) == 0 || kept_errno());
}

bool sync_directory(std::string_view path)
{
    const std::string folder = native(path.empty() ? std::string_view(".") : path);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return kept_errno();
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
    // The close below may change errno, so the error of the sync is carried over it.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced || kept_errno();
}

bool copy_file(std::string_view from, std::string_view to, bool fail_if_exists)
{
    return copy_native(native(from), native(to), fail_if_exists);
}

bool make_directory(std::string_view path)
{
    return ::mkdir(native(path).c_str(), 0777) == 0 || kept_errno();
}

bool remove_directory(std::string_view path)
{
    return ::rmdir(native(path).c_str()) == 0 || kept_errno();
}

bool is_read_only(std::string_view path)
{
    struct stat info {};
    // Looks at the owner's write bit alone, whoever runs the program. A path that cannot be looked
    // at gives false.
    return ::stat(native(path).c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool make_writable(std::string_view path)
{
    const std::string file = native(path);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return kept_errno();
    // chmod replaces the whole set of permission bits, so the old ones are passed along: 0444
    // becomes 0644.
    return ::chmod(file.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0 || kept_errno();
}

bool wildcard_match(std::string_view pattern, std::string_view name)
{
    // Taken literally, this pattern would demand a dot and miss a name such as "README".
    if (pattern == "*.*")
        pattern = "*";
    // Greedy match with one back-track point: the last "*" seen.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing, and resume marks where the text after it is
            // tried. On a mismatch the star takes one more character. With "a*b" and "axbb", the b
            // is tried at index 1 and fails, fits at 2 but leaves a character over, then fits at 3
            // and ends the name.
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "ab*" matches "ab"; any other leftover means no
    // match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool list_directory(std::string_view folder, std::string_view pattern, std::vector<DirectoryListingEntry>& entries)
{
    entries.clear();
    std::string path = folder.empty() ? std::string(".") : native(folder);
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return kept_errno();
    if (path.back() != '/')
        path += '/';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!wildcard_match(pattern, name))
            continue;
        DirectoryListingEntry found{name, 0};
        struct stat info {};
        const std::string full = path + name;
        // When the target is missing this fails, and the entry gets no type bits, only the link
        // bit below and perhaps the hidden one.
        if (::stat(full.c_str(), &info) == 0) {  // a link counts as what it points to
            found.attributes |= S_ISDIR(info.st_mode) ? DirectoryListingEntry::directory : 0u;
            found.attributes |= S_ISREG(info.st_mode) ? DirectoryListingEntry::file : 0u;
            found.attributes |= (info.st_mode & S_IWUSR) ? 0u : DirectoryListingEntry::read_only;
        }
        if (::lstat(full.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            found.attributes |= DirectoryListingEntry::symbolic_link;
        // Hidden means a leading dot, as in ".config"; "." and ".." are left out.
        if (name.size() > 1 && name[0] == '.' && name != "..")
            found.attributes |= DirectoryListingEntry::hidden;
        entries.push_back(std::move(found));
    }
    ::closedir(dir);
    // readdir gives no fixed order. The sort compares bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return true;
}

}  // namespace platform
