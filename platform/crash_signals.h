#pragma once
// Catching the signals of a fatal fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) for a crash
// report. The signal handler itself only does what is safe in a damaged process: it copies the
// fault (signal, sub-code, thread, register context, return addresses) into storage set aside
// beforehand, writes one line with write(2) and wakes a reporter thread started at installation.
// The report (which allocates, starts threads, writes files, asks the user) runs on that thread
// while the faulting thread waits; a report that makes no progress for a few seconds (a heap
// lock held by the fault) is given up. Then the action found before installation runs (by
// default the process ends by the signal).

#include <cstddef>
#include <cstdint>

namespace platform {

// A fault as the signal handler saved it.
struct CrashSnapshot {
    static constexpr std::size_t max_frames = 576;  // the report's 512 and room for the handler's own
    int signal = 0;
    int code = 0;                       // si_code: how the signal came (a fault, kill(2) ...)
    std::uint32_t thread = 0;           // the faulting thread's id (gettid)
    const void* context = nullptr;      // a copy of the fault's ucontext_t (see program_counter_of)
    void* const* frames = nullptr;      // return addresses taken in the handler, innermost first
    std::size_t frame_count = 0;
};

// Runs on the reporter thread, once per process; the snapshot lives as long as the process.
using CrashSignalHandler = void (*)(const CrashSnapshot& fault);

// Installs the handler for the fault signals and an alternate signal stack for the calling
// thread, and starts the reporter thread (once). A later call only replaces the handler.
// Returns false (last error kept) when the system refuses a signal.
[[nodiscard]] bool install_crash_signal_handler(CrashSignalHandler handler);

// The report's long steps tell the waiting handler that they still move. While waiting_for_user
// is set (a box the user reads) the handler waits without a limit.
void crash_report_progress();
void crash_report_waiting_for_user(bool waiting);

}  // namespace platform
