#include "base/crash_handler.h"

#include "base/call_stack.h"
#include "base/log.h"

#include "platform/call_frames.h"
#include "platform/crash_signals.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace kovra {

namespace {
std::atomic<int> g_install_requests{0};
std::atomic<bool> g_reported{false};
std::terminate_handler g_previous_terminate = nullptr;

// FIXME: the log has no flush of its own yet; its records end on the standard error stream.
void flush_log()
{
    std::clog.flush();
}

// One report per process: std::terminate's default handler aborts, and the abort must not
// report the same crash again.
void report_once(const void* signal_context)
{
    if (!g_reported.exchange(true))
        write_crash_dump(signal_context);
}

void unhandled_exception_filter(int, const void* signal_context)
{
    report_once(signal_context);
}

[[noreturn]] void on_terminate()
{
    report_once(nullptr);
    if (g_previous_terminate)
        g_previous_terminate();
    std::abort();
}
}  // namespace

bool write_crash_dump(const void* signal_context)
{
    {
        LogRecord record = error_log.record(error_log.level());
        if (std::ostream* out = record.stream()) {
            CallStack stack;
            stack.set_context(signal_context);
            stack.write(*out);
        }
    }  // the record ends here and its text reaches the log
    flush_log();
    return false;
}

void install_unhandled_exception_filter()
{
    if (g_install_requests.fetch_add(1) != 0)
        return;
    platform::prepare_call_frames();
    if (!platform::install_crash_signal_handler(&unhandled_exception_filter))
        warning_log << "crash handler: not every fault signal could be caught" << std::endl;
    g_previous_terminate = std::set_terminate(&on_terminate);
}

}  // namespace kovra
