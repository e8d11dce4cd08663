#include "base/log.h"

#include <iostream>
#include <mutex>
#include <sstream>

// Provisional log: records go to standard error with their prefix. The log file, its
// settings file and the per-name settings replace this.
namespace kovra {

class LogStream : public std::ostringstream {};

namespace {
std::recursive_mutex& provisional_lock()
{
    static std::recursive_mutex lock;
    return lock;
}

struct ProvisionalRecord {
    std::string prefix;
    std::ostringstream text;
    ~ProvisionalRecord()
    {
        std::lock_guard guard(provisional_lock());
        std::clog << prefix << text.str();
    }
};
}  // namespace

LogChannel error_log(static_cast<LogStream*>(nullptr), 1);
LogChannel warning_log(static_cast<LogStream*>(nullptr), 2);
LogChannel info_log(static_cast<LogStream*>(nullptr), 4);

LogChannel::LogChannel(const char* name, int flags, int level)
    : m_name(name ? name : ""), m_category(category_from_flags(flags)), m_level(level)
{
}

LogChannel::LogChannel(LogStream* stream, int flags, int level)
    : m_stream(stream), m_uses_default_stream(stream == nullptr), m_category(category_from_flags(flags)),
      m_level(level)
{
}

LogChannel::~LogChannel() = default;

bool LogChannel::is_enabled(int) const
{
    return true;
}

LogRecord LogChannel::record(int level) const
{
    return record_as(m_name.c_str(), level);
}

LogRecord LogChannel::record_as(const char* name, int level) const
{
    if (!m_uses_default_stream || !is_enabled(level))
        return {};
    auto rec = std::make_shared<ProvisionalRecord>();
    rec->prefix = std::string("[") + (name ? name : "") + "] " +
                  (m_category == error ? "error: " : m_category == warning ? "warning: " : "");
    return LogRecord(&rec->text, rec);
}

}  // namespace kovra
