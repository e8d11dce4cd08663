#pragma once
// An output stream over a LogFileBuf, and the program's default log: one stream whose file is
// this run's own "<program>.log" in the user's log folder (run_log_files.h), created at its
// first flush.

#include "base/log/log_file_buf.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>

namespace kovra {

class LogStream : public std::ostream {
public:
    // Gives the buffer the name and the mode with output added. The buffer is not owned.
    LogStream(LogFileBuf* buffer, const char* file_name, std::uint32_t mode);
    // Over a buffer as it stands: one without a file name accepts no text.
    explicit LogStream(LogFileBuf* buffer);
    ~LogStream() override;

    [[nodiscard]] LogFileBuf* buffer() const { return m_buffer; }

    // Held by a record: enters the buffer's lock, then the output stream's own sentry.
    class Sentry {
    public:
        explicit Sentry(LogStream& stream);
        Sentry(const Sentry&) = delete;
        Sentry& operator=(const Sentry&) = delete;

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
        std::ostream::sentry m_sentry;
    };

private:
    LogFileBuf* m_buffer;
};

// The stream of the default log, created with its buffer on the first call (file
// run_log_files().log, mode output + truncate; nothing is opened yet). Kept to the end of the
// process; what is still buffered at exit is written out.
LogStream* default_log_stream();
// "<program base name>.log" and "<program base name>.log.ini" ("_kovra" when the program's
// path is unknown), without a folder: the settings file is read from the current folder.
const std::string& log_file_name();
const std::string& log_settings_file_name();
// The process-wide log lock: guards the default stream's creation, the fetching of a channel's
// stream and the settings registry. Never held while waiting for a buffer's lock.
std::recursive_mutex& log_lock();
// Writes out the default log's buffered text, for the crash handler and exits. Never blocks:
// false when another thread holds the buffer (or nothing could be written).
bool flush_logs();

}  // namespace kovra
