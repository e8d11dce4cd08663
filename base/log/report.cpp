/*
 * Writes problems to the log, throws the fatal ones and builds the text of the error box. The
 * throwing functions share one template, which logs through report_exception before it throws.
 * report_exception_box passes its exception on to report_error, which reads the end of info_log's
 * file back into the message; box_style and result_bits translate the buttons offered and the
 * answer to and from the platform's constants.
 */
#include "base/log/report.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "platform/message_box.h"

#include <cstdint>
#include <deque>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace kovra {

namespace {
// Built on first use, so an exception reported while other globals are still being constructed
// finds a finished channel.
LogChannel& exception_log()
{
    static LogChannel channel("exception", LogChannel::error_flag);
    return channel;
}

// Logging comes first, so the record exists even if a caller catches the exception and drops it. A
// null message becomes "", since a std::string must not be built from null.
template <class E>
[[noreturn]] void report_and_throw(const SourceLocation& location, const char* message)
{
    E e(message ? message : "");
    report_exception(location, e);
    throw e;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const SourceLocation& location)
{
    // {"a.cpp", 12, "f"} prints "a.cpp(12) : f : "; a default SourceLocation prints nothing.
    if (location.file && location.file[0])
        out << location.file << '(' << location.line << ") : ";
    if (location.function && location.function[0])
        out << location.function << " : ";
    return out;
}

// The false result lets KOVRA_EXPECT use the call as the right side of its "||", so it runs only
// when the condition fails.
bool report_expectation(const char* condition_text)
{
    error_log << "EXPECT: " << (condition_text ? condition_text : "") << std::endl;
    return false;
}

void report_exception(const SourceLocation& location, const std::exception& e)
{
    LogRecord record = exception_log().record(exception_log().level());
    // typeid looks through the reference to the real class: a std::domain_error passed as
    // std::exception is logged under its own name.
    record << readable_type_name(typeid(e)) << '\n' << "    ";
    record << location;
    record << '\n' << "    " << e.what() << '\n' << std::flush;
}

std::vector<std::string> recent_log_lines(std::istream& log)
{
    constexpr std::size_t shown_lines = 9;
    constexpr std::size_t line_length = 258;
    std::deque<std::string> last;
    // Empty lines take one of the nine places and are removed only at the end, so fewer than nine
    // may come back although the log is longer.
    const auto keep = [&](std::string line) {
        last.push_back(std::move(line));
        if (last.size() > shown_lines)
            last.pop_front();
    };
    // Character by character, so that a huge line costs no more memory than a short one.
    std::string line;
    // Characters past the 258th are read and dropped until the line end, which then starts the
    // next line as usual.
    for (char c; log.get(c);) {
        if (c == '\n')
            keep(std::exchange(line, std::string()));
        else if (line.size() < line_length)
            line += c;
    }
    // Text after the last line end counts as a line; a log that ends with a line end adds nothing
    // here.
    if (!line.empty())
        keep(std::move(line));
    std::vector<std::string> lines;
    for (std::string& kept : last) {
        if (!kept.empty())
            lines.push_back(std::move(kept));
    }
    return lines;
}

namespace {
std::uint32_t box_style(int type)
{
    using namespace platform;
    // Whole values are compared, not bits: a type other than 3 or 7 gets the OK button alone.
    const std::uint32_t buttons = type == report_type_retry_cancel ? mb_retrycancel
                                  : type == report_type_abort_retry_ignore ? mb_abortretryignore | mb_defbutton2
                                                                           : mb_ok;
    return buttons | mb_iconerror | mb_setforeground | mb_topmost;
}

int result_bits(int answer)
{
    using namespace platform;
    // Several buttons share a bit: cancel and abort give 1, retry and try again 2, ignore and
    // continue 4. An answer not listed counts as ok.
    switch (answer) {
    case id_cancel:
    case id_abort: return report_cancel;
    case id_retry:
    case id_tryagain: return report_retry;
    case id_ignore:
    case id_continue: return report_ignore;
    default: return report_ok;
    }
}

// The log file behind info_log, once that channel has opened a record; else empty.
std::string info_log_file_name()
{
    LogStream* stream = info_log.stream();
    return stream && stream->buffer() ? stream->buffer()->file_name() : std::string();
}
}  // namespace

int report_error(const char* text, const char* caption, int type, void* owner, const char* extra)
{
    try {
        // Without a retry or ignore bit the cancel bit is cleared: 1 becomes 0, while 3 and 7 stay
        // as they are.
        if (!(type & 6))
            type &= ~1;
        std::ostringstream message;
        if (text)
            message << text << "\n\n";
        // The file is read through a stream of its own. If it cannot be opened, the heading
        // appears with no lines under it and the box is still shown.
        if (const std::string log_name = info_log_file_name(); !log_name.empty()) {
            message << "Recent log entries (\"" << log_name << "\"):\n";
            std::ifstream log(log_name);
            for (const std::string& line : recent_log_lines(log))
                message << line << '\n';
            message << '\n';
        }
        if (extra)
            message << extra;
        return result_bits(platform::message_box(message.str().c_str(), caption, box_style(type), owner));
    } catch (const std::exception& e) {
        error_log << "k::report_error() failed with std::exception: " << e.what() << std::endl;
    } catch (...) {
        error_log << "k::report_error() failed" << std::endl;
    }
    return report_cancel;
}

int report_exception_box(const std::exception& e, int type, void* owner, const char* extra)
{
    return report_error(e.what(), readable_type_name(typeid(e)), type, owner, extra);
}

void throw_runtime_error(const SourceLocation& location, const char* message)
{
    report_and_throw<std::runtime_error>(location, message);
}

void throw_domain_error(const SourceLocation& location, const char* message)
{
    report_and_throw<std::domain_error>(location, message);
}

void throw_logic_error(const SourceLocation& location, const char* message)
{
    report_and_throw<std::logic_error>(location, message);
}

}  // namespace kovra
