#pragma once
// Reads what the program's log gained while a capture lives, for tests that check a log line.
// Every test binary runs in a folder of its own, so the default log file there is this
// process's alone.

#include "base/log_stream.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kovra::game::logic::testing {

class LogCapture {
public:
    LogCapture() : m_start(log_size()) {}
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::string text() const
    {
        kovra::flush_logs();
        std::ifstream in(kovra::log_file_name(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_start));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // How often the text occurs in the log.
    [[nodiscard]] int count(std::string_view needle) const
    {
        const std::string all = text();
        int n = 0;
        for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size()))
            ++n;
        return n;
    }

private:
    static std::uintmax_t log_size()
    {
        kovra::flush_logs();
        std::error_code ignored;
        const auto size = std::filesystem::file_size(kovra::log_file_name(), ignored);
        return ignored ? 0 : size;
    }

    std::uintmax_t m_start = 0;
};

}  // namespace kovra::game::logic::testing
