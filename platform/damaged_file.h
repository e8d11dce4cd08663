#pragma once
// The rules for a file of the user's that the program reads and writes back (saves, settings,
// pictures): one that proves damaged is kept aside under a numbered ".bad" name, so that the
// next save cannot lose it; one that cannot be read at all (no permission, or a folder, named
// pipe or device stands there) is left where it is, and the caller must not write over it.

#include <cstdint>
#include <string>

namespace platform {

// At most this many damaged copies of one file are kept: "<file>.bad", then "<file>.1.bad" up
// to "<file>.9.bad". With every name taken, the last one gives way, so the oldest copies stay.
inline constexpr unsigned kDamagedCopies = 10;

// The name the copy-th damaged copy of a file is kept under (0: "<file>.bad").
[[nodiscard]] std::string damaged_file_name(const std::string& path, unsigned copy = 0);

// Whether the path names a kept-aside damaged copy (any of the names above).
[[nodiscard]] bool is_damaged_file_name(const std::string& path);

// Moves a damaged file to the first free ".bad" name (the last one when all are taken) by a
// rename, so that even a huge file costs nothing. The name it went to; empty when it could not
// be moved (the last error tells why).
[[nodiscard]] std::string keep_damaged_file(const std::string& path);

// What stands at a path the program is about to read, looked at without blocking (a named pipe
// is never opened) and without reading.
struct FileToRead {
    enum Kind {
        missing,     // nothing there: nothing to read, nothing to keep
        readable,    // a regular file that opens for reading, no larger than asked
        too_large,   // a regular file larger than any the program writes: damaged, unread
        unreadable,  // cannot be read: to be left in place and never written over
    };
    Kind kind = missing;
    std::uint64_t size = 0;  // of a readable or too large file
    std::string reason;      // unreadable: why, for a message ("a folder stands there, not a file")
};
[[nodiscard]] FileToRead look_before_reading(const std::string& path, std::uint64_t largest);

}  // namespace platform
