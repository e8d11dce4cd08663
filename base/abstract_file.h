#pragma once
// The library's file interface: what the file stream buffers read and write through.
// A subclass implements the do_* operations and flush; the public calls keep the open mode
// (0 while closed). Files never throw: they answer false, 0 or -1 and keep the last error.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kovra {

class SystemErrorInfo;

class AbstractFile {
public:
    // Open-mode bits (the standard stream open modes).
    enum Mode : std::uint32_t { in = 0x1, out = 0x2, at_end = 0x4, append = 0x8, truncate = 0x10, binary = 0x20 };

    AbstractFile();
    virtual ~AbstractFile() = default;
    AbstractFile(const AbstractFile&) = delete;
    AbstractFile& operator=(const AbstractFile&) = delete;

    // True on success; the mode is then kept.
    [[nodiscard]] bool open(std::string_view name, std::uint32_t mode);
    // Only an open file is closed; afterwards the mode is 0 (false when closing failed).
    bool close();
    [[nodiscard]] std::int64_t size() { return do_size(); }
    // Bytes delivered (0 at the end or on failure).
    [[nodiscard]] std::size_t read(void* buffer, std::size_t count) { return do_read(buffer, count); }
    // Bytes written; fewer than count means failure.
    [[nodiscard]] std::size_t write(const void* bytes, std::size_t count) { return do_write(bytes, count); }
    // origin 0 begin, 1 current, 2 end; the new position or -1.
    [[nodiscard]] std::int64_t seek(std::int64_t offset, int origin) { return do_seek(offset, origin); }
    [[nodiscard]] const SystemErrorInfo& last_error() const { return do_last_error(); }
    // Writes the system's buffers to the disk; true on success.
    [[nodiscard]] virtual bool flush() = 0;

    [[nodiscard]] std::uint32_t mode() const { return m_mode; }
    [[nodiscard]] bool is_open() const { return m_mode != 0; }

    // The system's page size, recorded once (4096 when the system reports none): the default
    // size of file stream buffers.
    [[nodiscard]] static std::size_t page_size();

protected:
    virtual bool do_open(std::string_view name, std::uint32_t mode) = 0;
    virtual bool do_close() = 0;
    virtual std::int64_t do_size() = 0;
    virtual std::size_t do_read(void* buffer, std::size_t count) = 0;
    virtual std::size_t do_write(const void* bytes, std::size_t count) = 0;
    virtual std::int64_t do_seek(std::int64_t offset, int origin) = 0;
    virtual const SystemErrorInfo& do_last_error() const = 0;
    // For subclasses that open by other means (attaching a handle).
    void set_mode(std::uint32_t mode) { m_mode = mode; }

private:
    std::uint32_t m_mode = 0;
};

}  // namespace kovra
