#pragma once
// Log channels: named global objects with a category (error, warning, info) and a level.
// Writing to a channel opens a record, an output stream positioned in the program's log,
// prefixed with "[name] " and the category word. End a record with std::endl.
//   kovra::error_log << "EXPECT: " << text << std::endl;

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace kovra {

class LogStream;

// One message being written. Copies share the record; a null record swallows everything.
class LogRecord {
public:
    LogRecord() = default;
    LogRecord(std::ostream* stream, std::shared_ptr<void> sentry)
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
    std::ostream* m_stream = nullptr;
    std::shared_ptr<void> m_sentry;
};

class LogChannel {
public:
    enum Category : std::int32_t { error = 0, warning = 1, info = 2 };
    enum Flags : std::int32_t { error_flag = 1, warning_flag = 2, info_flag = 4 };

    // A named channel writing to the program's log. flags: 1 error, 2 warning, else info.
    LogChannel(const char* name, int flags, int level = 0);
    // An unnamed channel bound to a given stream (may be null: the channel then writes nothing).
    LogChannel(LogStream* stream, int flags, int level = 0);
    ~LogChannel();
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    [[nodiscard]] LogRecord record(int level) const;
    // A record on this channel's stream and category under another name (never registered).
    [[nodiscard]] LogRecord record_as(const char* name, int level) const;
    [[nodiscard]] bool is_enabled(int level) const;

    LogRecord operator<<(const char* text) const { return record(m_level) << text; }
    LogRecord operator<<(const std::string& text) const { return record(m_level) << text; }
    LogRecord operator<<(char c) const { return record(m_level) << c; }

    const std::string& name() const { return m_name; }
    int category() const { return m_category; }
    int level() const { return m_level; }

    struct State;  // filled by the log implementation

private:
    static int category_from_flags(int flags) { return (flags & 1) ? error : (flags & 2) ? warning : info; }

    mutable LogStream* m_stream = nullptr;
    bool m_uses_default_stream = true;
    std::string m_name;
    void* m_settings = nullptr;
    std::int32_t m_category = info;
    std::int32_t m_level = 0;
};

// The three unnamed channels of the default log.
extern LogChannel error_log;
extern LogChannel warning_log;
extern LogChannel info_log;

}  // namespace kovra
