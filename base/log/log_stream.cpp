#include "base/log/log_stream.h"

#include "base/log/run_log_files.h"
#include "base/process_paths.h"

#include <atomic>
#include <cstdlib>

namespace kovra {

namespace {
constexpr std::uint32_t stream_output_bit = 0x2;
constexpr std::uint32_t output_truncate = 0x12;

std::atomic<LogStream*> g_default_stream{nullptr};

void flush_logs_at_exit()
{
    flush_logs();
}
}  // namespace

LogStream::LogStream(LogFileBuf* buffer, const char* file_name, std::uint32_t mode)
    : std::ostream(buffer), m_buffer(buffer)
{
    if (buffer)
        buffer->open(file_name, mode | stream_output_bit);
}

LogStream::LogStream(LogFileBuf* buffer) : std::ostream(buffer), m_buffer(buffer)
{
}

LogStream::~LogStream() = default;

LogStream::Sentry::Sentry(LogStream& stream)
    : m_lock(stream.buffer() ? std::unique_lock(stream.buffer()->lock()) : std::unique_lock<std::recursive_mutex>()),
      m_sentry(stream)
{
}

LogStream* default_log_stream()
{
    std::lock_guard guard(log_lock());
    if (LogStream* stream = g_default_stream.load())
        return stream;
    // Never destroyed: channels of other globals may still write while those are destroyed.
    // The buffer gets its file without its lock: the log lock is held here, and it is never
    // taken before a buffer's lock (see LogChannel::record).
    // The file is this run's own in the user's log folder (made and rotated here, logging nothing).
    auto* buffer = new LogFileBuf(run_log_files().log.c_str(), output_truncate | stream_output_bit);
    auto* stream = new LogStream(buffer);
    g_default_stream.store(stream);
    std::atexit(flush_logs_at_exit);
    return stream;
}

const std::string& log_file_name()
{
    static const std::string name = program_base_file_name(".log");
    return name;
}

const std::string& log_settings_file_name()
{
    static const std::string name = program_base_file_name(".log.ini");
    return name;
}

std::recursive_mutex& log_lock()
{
    static auto* lock = new std::recursive_mutex;  // used until the very end of the process
    return *lock;
}

bool flush_logs()
{
    LogStream* stream = g_default_stream.load();
    if (!stream || !stream->buffer())
        return true;
    std::unique_lock lock(stream->buffer()->lock(), std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    return stream->buffer()->pubsync() == 0;
}

}  // namespace kovra
