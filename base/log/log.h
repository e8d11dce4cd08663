#pragma once
// Log channels: named global objects with a category (error, warning, info) and a level.
// Writing to a channel opens a record, an output stream positioned in the program's log,
// prefixed with "[name] " and the category word. End a record with std::endl.
//   kovra::error_log << "EXPECT: " << text << std::endl;
// Whether a record is written is decided per name by the log settings (log_settings.h), read
// from "<program>.log.ini" at the first record of the run.

#include "base/log/log_stream.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace kovra {

struct LogChannelSettings;

// One message being written. Copies share the record, which holds the log buffer's lock
// until the last copy goes; a null record swallows everything.
class LogRecord {
public:
    LogRecord() = default;
    LogRecord(LogStream* stream, std::shared_ptr<LogStream::Sentry> sentry)
        : m_stream(stream), m_sentry(std::move(sentry)) {}

    explicit operator bool() const { return m_stream != nullptr; }
    std::ostream* stream() const { return m_stream; }

    template <class T>
    LogRecord& operator<<(const T& value)
    {
        if (m_stream)
            *m_stream << value;
        return *this;
    }
    LogRecord& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        if (m_stream)
            manipulator(*m_stream);
        return *this;
    }

private:
    LogStream* m_stream = nullptr;
    std::shared_ptr<LogStream::Sentry> m_sentry;
};

class LogChannel {
public:
    enum Category : std::int32_t { error = 0, warning = 1, info = 2 };
    enum Flags : std::int32_t { error_flag = 1, warning_flag = 2, info_flag = 4 };

    // A named channel writing to the default log. flags: 1 error, else 2 warning, else info.
    // Its name gets a settings entry (a copy of "*" when new).
    LogChannel(const char* name, int flags, int level = 0);
    // An unnamed channel bound to a given stream (may be null: the channel then writes
    // nothing). It is judged by the "*" settings; the stream is not owned.
    LogChannel(LogStream* stream, int flags, int level = 0);
    // An unnamed channel of the default log, built before any other initialiser runs
    // (error_log, warning_log and info_log).
    struct DefaultStream {};
    constexpr LogChannel(DefaultStream, int flags)
        : m_stream_source(&default_log_stream), m_category(category_from_flags(flags)) {}
    ~LogChannel() = default;
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    // Opens a record of the given level, or a null record when the settings refuse it.
    [[nodiscard]] LogRecord record(int level) const;
    // A record on this channel's stream and category under another name, which decides the
    // settings consulted (never added to the registry) and the prefix.
    [[nodiscard]] LogRecord record_as(const char* name, int level) const;
    // The settings test alone ("!" first, then the channel's own or "*"); takes no lock.
    [[nodiscard]] bool is_enabled(int level) const;

    LogRecord operator<<(const char* text) const { return record(m_level) << text; }
    LogRecord operator<<(const std::string& text) const { return record(m_level) << text; }
    LogRecord operator<<(char c) const { return record(m_level) << c; }

    const std::string& name() const { return m_name ? *m_name : no_name(); }
    int category() const { return m_category; }
    int level() const { return m_level; }
    // The stream the channel writes to; null until its first enabled record fetched it.
    [[nodiscard]] LogStream* stream() const;

private:
    using StreamSource = LogStream* (*)();
    static constexpr std::int32_t category_from_flags(int flags)
    {
        return (flags & 1) ? error : (flags & 2) ? warning : info;
    }
    static const std::string& no_name();
    LogStream* fetch_stream() const;
    LogRecord open_record(LogStream* stream, const char* name, int level) const;

    mutable LogStream* m_stream = nullptr;
    StreamSource m_stream_source = nullptr;
    // Held by pointer: the unnamed channels are constant-initialised, and not every compiler
    // can build a std::string in a constant expression.
    std::unique_ptr<const std::string> m_name;
    LogChannelSettings* m_settings = nullptr;
    std::int32_t m_category = info;
    std::int32_t m_level = 0;
};

// The three unnamed channels of the default log.
extern LogChannel error_log;
extern LogChannel warning_log;
extern LogChannel info_log;

}  // namespace kovra
