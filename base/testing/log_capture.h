#pragma once
// Collects what the default log's channels (error_log and the rest) write while it lives, for
// tests that check the failed expectations a call reports. Records arrive without prefixes.
// Header-only, for the test binaries of every layer.

#include "base/log/log_stream.h"

#include <sstream>
#include <string>
#include <string_view>

namespace kovra::testing {

class LogCapture {
public:
    LogCapture() : m_stream(default_log_stream()), m_previous(m_stream->rdbuf(m_text.rdbuf())) {}
    ~LogCapture() { m_stream->rdbuf(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::string text() const { return m_text.str(); }
    // How often the line "EXPECT: <condition>" was written.
    [[nodiscard]] int expectations(std::string_view condition) const { return count("EXPECT: " + std::string(condition) + "\n"); }
    [[nodiscard]] int count(std::string_view needle) const
    {
        const std::string all = text();
        int n = 0;
        for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size()))
            ++n;
        return n;
    }
    void clear() { m_text.str({}); }

private:
    std::ostringstream m_text;
    LogStream* m_stream;
    std::streambuf* m_previous;
};

}  // namespace kovra::testing
