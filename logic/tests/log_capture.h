#pragma once
// Collects what the program's log channels write while it lives, for tests that check a log line.

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace kovra::game::logic::testing {

class LogCapture {
public:
    LogCapture() : m_previous(std::clog.rdbuf(m_text.rdbuf())) {}
    ~LogCapture() { std::clog.rdbuf(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::string text() const { return m_text.str(); }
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
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

}  // namespace kovra::game::logic::testing
