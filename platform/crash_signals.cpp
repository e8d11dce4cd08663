#include "platform/crash_signals.h"

#include "platform/last_error.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <iterator>

namespace platform {

namespace {
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = std::size(kFaultSignals);
// Room for the report's own work (frame walk, a thread, formatting) after a stack overflow.
constexpr std::size_t kAlternateStackSize = 256 * 1024;

enum ReportState : int { idle, reporting, reported };

std::atomic<CrashSignalHandler> g_handler{nullptr};
std::atomic<int> g_state{idle};
std::atomic<bool> g_installed{false};
struct sigaction g_previous[kSignalCount];

int index_of(int signal)
{
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == signal)
            return static_cast<int>(i);
    return -1;
}

// Hands the signal to whoever had it before us; with no handler of theirs the signal is
// raised again under the default action, which ends the process once this handler returns.
void pass_on(int signal, siginfo_t* info, void* context)
{
    const int i = index_of(signal);
    if (i < 0)
        return;
    const struct sigaction& before = g_previous[i];
    sigaction(signal, &before, nullptr);
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) {
            before.sa_sigaction(signal, info, context);
            return;
        }
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    // A fault cannot be ignored: an ignored fault would only repeat forever.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// A second fault while the first is being reported (another thread, or the report's own
// helper thread) waits for that report to end instead of ending the process under it.
void wait_for_report()
{
    constexpr int kWaitSteps = 200;  // 10 s in steps of 50 ms: longer than a report may take
    const timespec step{0, 50'000'000};
    for (int i = 0; i < kWaitSteps && g_state.load() == reporting; ++i)
        nanosleep(&step, nullptr);
}

void on_fault(int signal, siginfo_t* info, void* context)
{
    int expected = idle;
    if (g_state.compare_exchange_strong(expected, reporting)) {  // one report per process
        if (const CrashSignalHandler handler = g_handler.load())
            handler(signal, context);
        g_state.store(reported);
    } else {
        wait_for_report();
    }
    pass_on(signal, info, context);
}

void set_alternate_stack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;  // someone (a sanitizer, a caller) already gave this thread one
    stack_t stack{};
    stack.ss_sp = new char[kAlternateStackSize];  // lives as long as the process
    stack.ss_size = kAlternateStackSize;
    sigaltstack(&stack, nullptr);
}
}  // namespace

bool install_crash_signal_handler(CrashSignalHandler handler)
{
    set_alternate_stack();
    g_handler.store(handler);
    if (g_installed.exchange(true))
        return true;  // our action is in place; keep the actions found the first time
    struct sigaction action {};
    action.sa_sigaction = &on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool all = true;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kFaultSignals[i], &action, &g_previous[i]) != 0) {
            keep_errno();
            all = false;
        }
    }
    return all;
}

}  // namespace platform
