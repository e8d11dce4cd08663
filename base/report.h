#pragma once
// Reporting problems, from mild to severe: a failed expectation writes "EXPECT: " and the
// condition to the error log and the caller goes on with a fall-back; a fatal error is
// logged on the channel "exception" with its source location and thrown; an error shown to
// the user is a message box that ends with the last lines of the log file.

#include <exception>
#include <iosfwd>

namespace kovra {

struct SourceLocation {
    const char* file = nullptr;
    int line = 0;
    const char* function = nullptr;
};
// "file(line) : function : ", parts left out when empty.
std::ostream& operator<<(std::ostream& out, const SourceLocation& location);

// Writes "EXPECT: " + text on error_log; always returns false.
bool report_expectation(const char* condition_text);

// Logs the exception's type name, location and message on the channel "exception".
void report_exception(const SourceLocation& location, const std::exception& e);

[[noreturn]] void throw_runtime_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_domain_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_logic_error(const SourceLocation& location, const char* message);

}  // namespace kovra

// True when the condition holds; otherwise reports "EXPECT: <condition text>" and is false.
//   if (!KOVRA_EXPECT(m_sender)) return;
#define KOVRA_EXPECT(condition) (static_cast<bool>(condition) || ::kovra::report_expectation(#condition))

// The location of the calling site, for the fatal-error throwers.
#define KOVRA_HERE ::kovra::SourceLocation{__FILE__, __LINE__, __func__}
