#include "base/log/log.h"

#include "base/log/log_settings.h"
#include "base/log/log_settings_file.h"

#include <atomic>
#include <mutex>

namespace kovra {

constinit LogChannel error_log{LogChannel::DefaultStream{}, LogChannel::error_flag};
constinit LogChannel warning_log{LogChannel::DefaultStream{}, LogChannel::warning_flag};
constinit LogChannel info_log{LogChannel::DefaultStream{}, LogChannel::info_flag};

namespace {
std::atomic<bool> g_settings_loaded{false};
bool g_settings_loading = false;  // under log_lock

// The settings file is read once, at the first record of the run (by any thread). Records
// opened by that reading are dropped (LogOffGuard), so this never re-enters.
void load_settings_once()
{
    if (g_settings_loaded.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(log_lock());
    if (g_settings_loaded.load() || g_settings_loading)
        return;
    g_settings_loading = true;
    try {
        load_log_settings();
    } catch (...) {
        // A settings file that cannot be read leaves the defaults; logging goes on.
    }
    g_settings_loaded.store(true, std::memory_order_release);
}
}  // namespace

LogChannel::LogChannel(const char* name, int flags, int level)
    : m_stream_source(&default_log_stream), m_name(std::make_unique<const std::string>(name ? name : "")), m_settings(&log_settings(*m_name)),
      m_category(category_from_flags(flags)), m_level(level)
{
}

LogChannel::LogChannel(LogStream* stream, int flags, int level)
    : m_stream(stream), m_category(category_from_flags(flags)), m_level(level)
{
}

const std::string& LogChannel::no_name()
{
    static const std::string empty;
    return empty;
}

bool LogChannel::is_enabled(int level) const
{
    if (LogOffGuard::active())
        return false;
    const LogChannelSettings& own = m_settings ? *m_settings : default_log_settings();
    return global_log_settings().passes(m_category, level) && own.passes(m_category, level);
}

LogStream* LogChannel::stream() const
{
    std::lock_guard guard(log_lock());
    return m_stream;
}

LogStream* LogChannel::fetch_stream() const
{
    if (!m_stream && m_stream_source)
        m_stream = m_stream_source();
    return m_stream;
}

LogRecord LogChannel::open_record(LogStream* stream, const char* name, int level) const
{
    if (!stream)
        return {};
    auto sentry = std::make_shared<LogStream::Sentry>(*stream);
    if (stream->buffer())
        stream->buffer()->begin_record(name, m_category, level);
    return LogRecord(stream, std::move(sentry));
}

// The log lock is left before the buffer's lock is taken: a thread that opens a record while
// it holds another one (a value streamed into a record may log) then never waits for the log
// lock while another thread holds it and waits for the buffer.
LogRecord LogChannel::record(int level) const
{
    load_settings_once();
    if (!is_enabled(level))
        return {};
    LogStream* stream = nullptr;
    {
        std::lock_guard guard(log_lock());
        stream = fetch_stream();
    }
    return open_record(stream, name().c_str(), level);
}

LogRecord LogChannel::record_as(const char* name, int level) const
{
    load_settings_once();
    if (LogOffGuard::active())
        return {};
    LogStream* stream = nullptr;
    {
        std::lock_guard guard(log_lock());
        if (!global_log_settings().passes(m_category, level))
            return {};
        const LogChannelSettings* settings = log_settings_registry().find(name ? name : "");
        if (!(settings ? *settings : default_log_settings()).passes(m_category, level))
            return {};
        stream = fetch_stream();
    }
    return open_record(stream, name, level);
}

}  // namespace kovra
