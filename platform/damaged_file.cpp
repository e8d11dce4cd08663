/*
 * Looks at what stands at a path before it is read, and renames a file aside once the caller finds
 * it damaged. look_before_reading settles the kind first and opens nothing but a regular file;
 * keep_damaged_file takes candidates from damaged_file_name until one is free. The reason for a
 * failure is the last error, so it has to be fetched before another call can replace it.
 */
#include "platform/damaged_file.h"

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"

namespace platform {

namespace {

std::string damaged_file_reason()
{
    const std::uint32_t code = last_error();
    return code ? error_text(code) : std::string("unknown reason");
}

}  // namespace

std::string damaged_file_name(const std::string& path, unsigned copy)
{
    return copy == 0 ? path + ".bad" : path + "." + std::to_string(copy) + ".bad";
}

bool is_damaged_file_name(const std::string& path)
{
    return path.ends_with(".bad");
}

std::string keep_damaged_file(const std::string& path)
{
    unsigned copy = 0;
    // The last name is never tested: with ".bad" and ".1.bad" to ".8.bad" taken, copy stops at 9
    // and the move goes to ".9.bad" regardless.
    while (copy + 1 < kDamagedCopies && exists(damaged_file_name(path, copy)))
        ++copy;
    const std::string kept = damaged_file_name(path, copy);
    return move(path, kept) ? kept : std::string();
}

FileToRead look_before_reading(const std::string& path, std::uint64_t largest)
{
    FileToRead look;
    switch (const FileKind kind = file_kind(path)) {
    case FileKind::missing:
        return look;
    case FileKind::regular:
        break;
    case FileKind::unknown:
        look.kind = FileToRead::unreadable;
        look.reason = damaged_file_reason();
        return look;
    default:
        look.kind = FileToRead::unreadable;
        look.reason = std::string(file_kind_text(kind)) + " stands there, not a file";
        return look;
    }
    // A file that cannot be opened (no permission) is not damaged: it stays as it is.
    File file;
    std::int64_t size = -1;
    if (!file.open(path, File::in | File::binary) || (size = file.size()) < 0) {
        look.kind = FileToRead::unreadable;
        look.reason = damaged_file_reason();
        return look;
    }
    look.size = static_cast<std::uint64_t>(size);
    // A file of exactly largest bytes still counts as readable.
    look.kind = look.size > largest ? FileToRead::too_large : FileToRead::readable;
    return look;
}

}  // namespace platform
