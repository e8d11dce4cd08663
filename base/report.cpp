/*
 * Formats problems for the log and raises the fatal ones. The three throwers share one template
 * that logs the exception before throwing it, so the record exists even if a caller swallows the
 * exception.
 */
#include "base/report.h"

#include "base/exception.h"
#include "base/log.h"

#include <ostream>
#include <stdexcept>
#include <typeinfo>

namespace kovra {

namespace {
// Built on first use, so it is ready even when something reports during static initialisation.
LogChannel& exception_log()
{
    static LogChannel channel("exception", LogChannel::error_flag);
    return channel;
}

template <class E>
[[noreturn]] void report_and_throw(const SourceLocation& location, const char* message)
{
    // A null message becomes empty text, as the standard exceptions must not be built from null.
    E e(message ? message : "");
    report_exception(location, e);
    throw e;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const SourceLocation& location)
{
    // With all parts set this gives, for example, "a.cpp(12) : run : ".
    if (location.file && location.file[0])
        out << location.file << '(' << location.line << ") : ";
    if (location.function && location.function[0])
        out << location.function << " : ";
    return out;
}

bool report_expectation(const char* condition_text)
{
    error_log << "EXPECT: " << (condition_text ? condition_text : "") << std::endl;
    // The false becomes the value of KOVRA_EXPECT, so the caller's check fails.
    return false;
}

void report_exception(const SourceLocation& location, const std::exception& e)
{
    LogRecord record = exception_log().record(exception_log().level());
    // typeid on the reference names the thrown type, such as std::domain_error, not
    // std::exception.
    record << readable_type_name(typeid(e)) << '\n' << "    ";
    record << location;
    record << '\n' << "    " << e.what() << '\n' << std::flush;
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
