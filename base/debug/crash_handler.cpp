#include "base/debug/crash_handler.h"

#include "base/debug/call_stack.h"
#include "base/log/log.h"
#include "base/log/log_stream.h"

#include "platform/crash_signals.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace kovra {

namespace {
std::atomic<int> g_install_requests{0};
std::atomic<bool> g_reported{false};
std::terminate_handler g_previous_terminate = nullptr;
constexpr int kLockAttempts = 100;
constexpr std::chrono::milliseconds kLockAttemptPause{10};

// One report per process: std::terminate's default handler aborts, and the abort must not
// report the same crash again.
void report_once(const platform::CrashSnapshot* fault)
{
    if (!g_reported.exchange(true))
        write_crash_dump(fault);
}

void unhandled_exception_filter(const platform::CrashSnapshot& fault)
{
    report_once(&fault);
}

[[noreturn]] void on_terminate()
{
    report_once(nullptr);
    if (g_previous_terminate)
        g_previous_terminate();
    std::abort();
}
}  // namespace

bool write_crash_dump(const platform::CrashSnapshot* fault)
{
    LogStream* log = default_log_stream();
    if (!log)
        return false;
    // The text goes straight into the log, outside any record. A thread that is writing a
    // record right now gets a moment to finish it; a lock that stays taken (its owner may be
    // the damaged part) does not keep the call stack out of the log.
    std::unique_lock<std::recursive_mutex> writing;
    if (LogFileBuf* buffer = log->buffer()) {
        writing = std::unique_lock(buffer->lock(), std::defer_lock);
        for (int attempt = 0; attempt < kLockAttempts && !writing.try_lock(); ++attempt)
            std::this_thread::sleep_for(kLockAttemptPause);
    }
    CallStack stack;
    if (fault) {
        stack.set_context(fault->context);
        stack.set_frames(fault->frames, fault->frame_count);
    }
    platform::crash_report_progress();
    stack.write(*log);
    platform::crash_report_progress();
    if (writing.owns_lock())
        writing.unlock();
    flush_logs();
    return false;
}

void install_unhandled_exception_filter()
{
    if (g_install_requests.fetch_add(1) != 0)
        return;
    if (!platform::install_crash_signal_handler(&unhandled_exception_filter))
        warning_log << "crash handler: not every fault signal could be caught" << std::endl;
    g_previous_terminate = std::set_terminate(&on_terminate);
}

}  // namespace kovra
