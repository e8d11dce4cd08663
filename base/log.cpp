/*
 * Opens log records for channels, but only those the settings let through. A request first makes
 * sure the settings file has been read, then tests category and level against the global settings
 * and those of the name, and only then fetches the stream and opens the record on it. A refusal or
 * a missing stream gives a null record, which swallows what is written to it.
 */
#include "base/log.h"

#include "base/log_settings.h"
#include "base/log_settings_file.h"

#include <atomic>
#include <mutex>

namespace kovra {

struct LogChannelGlobals {
    static constexpr LogChannel make(int flags) { return LogChannel(LogChannel::DefaultStream{}, flags); }
};

// Constant initialisation lets the initialisers of other globals log through these three, whatever
// the order of translation units.
constinit LogChannel error_log = LogChannelGlobals::make(LogChannel::error_flag);
constinit LogChannel warning_log = LogChannelGlobals::make(LogChannel::warning_flag);
constinit LogChannel info_log = LogChannelGlobals::make(LogChannel::info_flag);

namespace {
std::atomic<bool> g_settings_loaded{false};
bool g_settings_loading = false;  // under log_lock

// The settings file is read once, at the first record of the run (by any thread). Records
// opened by that reading are dropped by the "!" off count, so this never re-enters.
void load_settings_once()
{
    if (g_settings_loaded.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(log_lock());
    // The second look at g_settings_loaded catches a thread that waited for the lock while another
    // one loaded; g_settings_loading catches a nested call from within the load itself.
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

// The settings are looked up by m_name, so m_name has to be declared before m_settings.
LogChannel::LogChannel(const char* name, int flags, int level)
    : m_stream_source(&default_log_stream), m_name(name ? name : ""), m_settings(&log_settings(m_name)),
      m_category(category_from_flags(flags)), m_level(level)
{
}

LogChannel::LogChannel(LogStream* stream, int flags, int level)
    : m_stream(stream), m_category(category_from_flags(flags)), m_level(level)
{
}

bool LogChannel::is_enabled(int level) const
{
    const LogChannelSettings& own = m_settings ? *m_settings : default_log_settings();
    return global_log_settings().passes(m_category, level) && own.passes(m_category, level);
}

LogStream* LogChannel::stream() const
{
    std::lock_guard guard(log_lock());
    return m_stream;
}

// Call with log_lock held, since this fills the cached m_stream. A channel built on a null stream
// has no source and stays null.
LogStream* LogChannel::fetch_stream() const
{
    if (!m_stream && m_stream_source)
        m_stream = m_stream_source();
    return m_stream;
}

LogRecord LogChannel::open_record(const char* name, int level) const
{
    LogStream* stream = fetch_stream();
    if (!stream)
        return {};
    auto sentry = std::make_shared<LogStream::Sentry>(*stream);
    if (stream->buffer())
        stream->buffer()->begin_record(name, m_category, level);
    return LogRecord(stream, std::move(sentry));
}

LogRecord LogChannel::record(int level) const
{
    load_settings_once();
    if (!is_enabled(level))
        return {};
    std::lock_guard guard(log_lock());
    return open_record(m_name.c_str(), level);
}

LogRecord LogChannel::record_as(const char* name, int level) const
{
    load_settings_once();
    std::lock_guard guard(log_lock());
    if (!global_log_settings().passes(m_category, level))
        return {};
    // find adds no entry, so a name without settings is judged by the defaults.
    const LogChannelSettings* settings = log_settings_registry().find(name ? name : "");
    if (!(settings ? *settings : default_log_settings()).passes(m_category, level))
        return {};
    return open_record(name, level);
}

}  // namespace kovra
