#pragma once
// Reporting problems, from mild to severe: a failed expectation writes "EXPECT: " and the
// condition to the error log and the caller goes on with a fall-back; a fatal error is
// logged on the channel "exception" with its source location and thrown; an error shown to
// the user is a message box that ends with the last lines of the log file.

#include <exception>
#include <iosfwd>
#include <string>
#include <vector>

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

// Result bits of report_error, and its type argument (the buttons offered, in the same bits).
enum ReportResult : int { report_ok = 0, report_cancel = 1, report_retry = 2, report_ignore = 4 };
enum ReportType : int { report_type_ok = 0, report_type_retry_cancel = 3, report_type_abort_retry_ignore = 7 };

// Shows an error box: the text, then "Recent log entries (\"<log file>\"):" with the last lines
// of the log behind info_log (once that channel has written a record), then the extra text.
// Returns the result bits of the button pressed; 1 when the report itself failed (logged).
// Null texts are left out; owner is the back-end's window or null.
int report_error(const char* text, const char* caption, int type, void* owner = nullptr,
                 const char* extra = nullptr);
// report_error with e.what() as text and the exception's type name as caption.
int report_exception_box(const std::exception& e, int type, void* owner = nullptr, const char* extra = nullptr);
// The last lines of a log, oldest first: at most 9, each cut to 258 characters, empty ones left
// out. A long line is cut and reading goes on, so the lines shown are always the latest.
std::vector<std::string> recent_log_lines(std::istream& log);

[[noreturn]] void throw_runtime_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_domain_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_logic_error(const SourceLocation& location, const char* message);

}  // namespace kovra

// True when the condition holds; otherwise reports "EXPECT: <condition text>" and is false.
//   if (!KOVRA_EXPECT(m_sender)) return;
#define KOVRA_EXPECT(condition) (static_cast<bool>(condition) || ::kovra::report_expectation(#condition))

// The location of the calling site, for the fatal-error throwers.
#define KOVRA_HERE ::kovra::SourceLocation{__FILE__, __LINE__, __func__}
