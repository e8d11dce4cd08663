#pragma once
// The stream buffer under a log: collects a record's text and, on each flush, writes it with
// the record's prefix ("[name] error: ") and continuation lines indented under the first
// line's text, to the log file (opened at the first flush) and, for errors and warnings, to
// the debugger output when a debugger was attached at construction. A buffer that was never
// given a file name accepts no text at all.

#include <cstdint>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>

namespace kovra {

class File;

class LogFileBuf : public std::streambuf {
public:
    static constexpr std::size_t buffer_size = 4096;
    static constexpr std::size_t put_area_size = 4094;

    LogFileBuf();
    // A buffer given its file's name and mode at once (as open does): no other thread can use
    // a buffer yet, so no lock is taken, and making one while holding the log lock is safe.
    LogFileBuf(const char* file_name, std::uint32_t mode);
    // Text still buffered is written out first, then the file is closed.
    ~LogFileBuf() override;
    LogFileBuf(const LogFileBuf&) = delete;
    LogFileBuf& operator=(const LogFileBuf&) = delete;

    // Keeps the name and mode for the first flush, which opens the file; a null or empty name
    // leaves the buffer without a file (mode 0).
    void open(const char* file_name, std::uint32_t mode);
    // Starts a record: pending text of another name or category is flushed first. name may be
    // null (no "[name] " part); the text is copied.
    void begin_record(const char* name, int category, int level);
    // Writes out the buffered text plus c (when not eof). Returns c (0 for eof) when the text
    // reached the file or the debugger output, else eof.
    int_type flush(int_type c = traits_type::eof());

    // Re-entrant; held by a record from its opening until its last copy goes.
    std::recursive_mutex& lock() { return m_lock; }
    // The log file's name; empty when the buffer has none or opening it failed.
    [[nodiscard]] std::string file_name() const;
    [[nodiscard]] std::uint32_t open_mode() const { return m_open_mode; }
    [[nodiscard]] bool debugger_attached() const { return m_debugger_attached; }
    // "[name] " (when the record has a name) and "error: " or "warning: ".
    [[nodiscard]] const std::string& prefix() const { return m_prefix; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void make_prefix();
    // The put area's text (plus c) with the prefix or continuation indents applied.
    std::string decorated_text(int_type c);

    mutable std::recursive_mutex m_lock;
    bool m_debugger_attached = false;
    std::unique_ptr<File> m_file;  // closed until the first flush
    std::uint32_t m_open_mode = 0;
    std::string m_file_name;
    std::unique_ptr<char[]> m_buffer;
    bool m_has_record_name = false;
    std::string m_record_name;
    int m_record_category = 2;
    int m_record_level = 0;
    std::string m_prefix;
    bool m_at_record_start = true;
    bool m_after_line_end = false;
};

}  // namespace kovra
