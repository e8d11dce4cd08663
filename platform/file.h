#pragma once
// One operating-system file on a POSIX descriptor, opened with the standard stream open-mode
// bits. Every failed call returns false, -1 or a short count and keeps errno as the thread's
// last error (platform/last_error.h). Paths go through the path resolver.
//
// Accepted modes (at-end 0x4 and binary 0x20 may be added to any of them):
//   0x1 read, the file must exist      0x2 / 0x2|0x8 write (append), created when missing
//   0x3 read and write, created        0x12 write, created or truncated
//   0x13 read and write, created or truncated

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

class File {
public:
    enum Mode : std::uint32_t { in = 0x1, out = 0x2, at_end = 0x4, append = 0x8, truncate = 0x10, binary = 0x20 };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False (last error EINVAL) for a mode outside the table or when a file is open already;
    // a folder is refused (EISDIR), and a mode that reads opens regular files only (EINVAL for a
    // named pipe, a device or a socket, found without blocking).
    [[nodiscard]] bool open(std::string_view path, std::uint32_t mode);
    // Uses a descriptor opened elsewhere; it is not closed by close() or the destructor.
    [[nodiscard]] bool attach(int descriptor, std::uint32_t mode);
    // Closes an owned descriptor, forgets an attached one; false when none was open.
    bool close();

    [[nodiscard]] bool is_open() const { return m_descriptor >= 0; }
    [[nodiscard]] int descriptor() const { return m_descriptor; }

    // Bytes read (fewer only at the end of the file, 0 there), -1 on failure.
    [[nodiscard]] std::int64_t read(void* buffer, std::size_t count);
    // Bytes written; fewer than count means the write failed there. In append mode every
    // write goes to the end of the file.
    [[nodiscard]] std::size_t write(const void* bytes, std::size_t count);
    // origin 0 begin, 1 current, 2 end; the new position, -1 on failure.
    [[nodiscard]] std::int64_t seek(std::int64_t offset, int origin);
    // Size in bytes, -1 on failure.
    [[nodiscard]] std::int64_t size() const;
    // Writes the file's data to the disk (fdatasync).
    [[nodiscard]] bool flush();

private:
    int m_descriptor = -1;
    bool m_owned = false;
};

// std::fopen for data and saves: the same modes ("r", "wb", "a+", ...), but regular files only
// (a folder, named pipe, device or socket is refused, found without blocking), and the path
// goes through the path resolver. Null on failure, with the last error kept (EISDIR for a
// folder, EINVAL for the others and for a mode std::fopen does not know).
[[nodiscard]] std::FILE* open_c_file(std::string_view path, const char* mode);

// The system's memory page size; 4096 when the system does not tell.
[[nodiscard]] std::size_t page_size();

}  // namespace platform
