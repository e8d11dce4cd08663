#pragma once
// Which log records pass, per channel name: a registry of settings records plus two special
// records, "!" (global, consulted before every channel's own) and "*" (the default that new
// names copy and that unnamed channels use). Entries are never removed.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kovra {

struct LogChannelSettings {
    static constexpr std::int32_t unlimited = 0x7fffffff;
    static constexpr std::int32_t nothing_passes = -0x7fffffff;  // 0x80000001, the value of "-*"

    // For each category in the mask (1 error, 2 warning, 4 info) whose limit is below value,
    // the limit becomes value.
    void raise(int category_mask, std::int32_t value);
    // For each category in the mask whose limit is above value - 1, the limit becomes value - 1.
    void lower(int category_mask, std::int32_t value);
    // The limit of a category (0 error, 1 warning, 2 info).
    [[nodiscard]] std::int32_t limit(int category) const { return limits[category]; }
    // True when a record of that category and level passes.
    [[nodiscard]] bool passes(int category, std::int32_t level) const
    {
        return off <= 0 && level <= limits[category];
    }

    std::int32_t off = 0;  // while above 0 no record passes
    std::int32_t limits[3] = {unlimited, unlimited, unlimited};  // error, warning, info
};

// The registry of one process (the channels use log_settings_registry()); tests make their own.
class LogSettingsRegistry {
public:
    // "!" gives the global record, "*" the default one; any other name its entry or null.
    [[nodiscard]] LogChannelSettings* find(const std::string& name);
    // As find, but a missing name is added with a copy of the "*" record.
    LogChannelSettings& settings(const std::string& name);
    // Replaces every entry with a copy of the given record.
    void apply_default(const LogChannelSettings& settings);

    LogChannelSettings& global() { return m_global; }
    LogChannelSettings& defaults() { return m_default; }

private:
    std::unordered_map<std::string, LogChannelSettings> m_entries;  // references stay valid
    LogChannelSettings m_global;
    LogChannelSettings m_default;
};

// The process-wide registry, created on first use and kept to the end of the process (channels
// destroyed late still consult it). Changes to it are made under log_lock().
LogSettingsRegistry& log_settings_registry();
LogChannelSettings& global_log_settings();
LogChannelSettings& default_log_settings();
LogChannelSettings* find_log_settings(const std::string& name);
LogChannelSettings& log_settings(const std::string& name);

// Turns logging off for the calling thread during its lifetime: records opened meanwhile (by
// the work of reading the settings or opening the log file) are dropped instead of re-entering
// the log. Only the thread doing that work is silenced; records of other threads go on.
class LogOffGuard {
public:
    LogOffGuard();
    ~LogOffGuard();
    LogOffGuard(const LogOffGuard&) = delete;
    LogOffGuard& operator=(const LogOffGuard&) = delete;

    // True while the calling thread holds a guard.
    [[nodiscard]] static bool active();
};

}  // namespace kovra
