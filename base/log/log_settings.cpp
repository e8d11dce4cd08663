/*
 * Holds a limit per category for each channel name, and a per-thread count that silences logging.
 * A lookup goes through find, which answers "!" and "*" from members before it tries the map;
 * settings then adds what find misses. The free functions work on one process-wide registry, and
 * the two that look up a name hold the log lock for the lookup alone.
 */
#include "base/log/log_settings.h"

#include "base/log/log_stream.h"

#include <mutex>

namespace kovra {

namespace {
// A count and not a flag, so guards can nest: when the inner of two ends, the count goes from 2 to
// 1 and the thread stays silenced.
thread_local int t_log_off_count = 0;
}  // namespace

LogOffGuard::LogOffGuard()
{
    ++t_log_off_count;
}

LogOffGuard::~LogOffGuard()
{
    --t_log_off_count;
}

bool LogOffGuard::active()
{
    return t_log_off_count > 0;
}

void LogChannelSettings::raise(int category_mask, std::int32_t value)
{
    for (int category = 0; category < 3; ++category) {
        if ((category_mask & (1 << category)) && limits[category] < value)
            limits[category] = value;
    }
}

void LogChannelSettings::lower(int category_mask, std::int32_t value)
{
    // value - 1 in 64 bits: "-*" lowers with 0 and the smallest value never underflows.
    const std::int64_t ceiling = std::int64_t(value) - 1;
    // With value 3 the ceiling is 2: a limit of 5 becomes 2, a limit of 1 stays.
    for (int category = 0; category < 3; ++category) {
        if ((category_mask & (1 << category)) && limits[category] > ceiling)
            limits[category] = std::int32_t(ceiling);
    }
}

LogChannelSettings* LogSettingsRegistry::find(const std::string& name)
{
    if (name == "!")
        return &m_global;
    if (name == "*")
        return &m_default;
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

LogChannelSettings& LogSettingsRegistry::settings(const std::string& name)
{
    if (LogChannelSettings* found = find(name))
        return *found;
    // The copy is taken once; a later change of "*" reaches this entry only through apply_default.
    return m_entries.try_emplace(name, m_default).first->second;
}

void LogSettingsRegistry::apply_default(const LogChannelSettings& settings)
{
    // Assigned in place, so references handed out earlier stay valid and see the new limits.
    for (auto& entry : m_entries)
        entry.second = settings;
}

LogSettingsRegistry& log_settings_registry()
{
    static LogSettingsRegistry* registry = new LogSettingsRegistry;  // outlives every channel
    return *registry;
}

LogChannelSettings& global_log_settings()
{
    return log_settings_registry().global();
}

LogChannelSettings& default_log_settings()
{
    return log_settings_registry().defaults();
}

LogChannelSettings* find_log_settings(const std::string& name)
{
    std::lock_guard guard(log_lock());
    return log_settings_registry().find(name);
}

LogChannelSettings& log_settings(const std::string& name)
{
    std::lock_guard guard(log_lock());
    return log_settings_registry().settings(name);
}

}  // namespace kovra
