#include "platform/crash_signals.h"

#include "platform/call_frames.h"
#include "platform/last_error.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>

namespace platform {

namespace {
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = std::size(kFaultSignals);
// The handler copies and walks the stack there; a stack overflow leaves it nothing else.
constexpr std::size_t kAlternateStackSize = 128 * 1024;
constexpr long kWaitStepMs = 20;
// A report that shows no progress this long is stuck (a lock the fault holds). Longer than the
// call stack's own watchdog, so that its timeout line still gets written.
constexpr long kStallLimitMs = 8000;

enum ReportState : int { idle, reporting, reported };

std::atomic<CrashSignalHandler> g_handler{nullptr};
std::atomic<int> g_state{idle};
std::atomic<bool> g_installed{false};
std::atomic<bool> g_reporter_started{false};
std::atomic<bool> g_report_done{false};
std::atomic<unsigned> g_progress{0};
std::atomic<bool> g_waiting_for_user{false};
int g_wake_read = -1;
int g_wake_write = -1;
struct sigaction g_previous[kSignalCount];

// The snapshot's storage, set aside before any fault: the handler allocates nothing.
ucontext_t g_context;
void* g_frames[CrashSnapshot::max_frames];
CrashSnapshot g_snapshot;

int index_of(int signal)
{
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == signal)
            return static_cast<int>(i);
    return -1;
}

// write(2) of a text and a number: what a signal handler may use to say something.
void say(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t wrote = ::write(STDERR_FILENO, text, left);
        if (wrote <= 0)
            return;
        text += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

void say_number(int value)
{
    char digits[12];
    char* end = digits + sizeof digits;
    char* at = end;
    *--at = '\0';
    unsigned rest = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > digits + 1);
    if (value < 0)
        *--at = '-';
    say(at);
}

void pause_ms(long ms)
{
    timespec step{0, ms * 1'000'000};
    while (nanosleep(&step, &step) != 0 && errno == EINTR) {
    }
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

void take_snapshot(int signal, const siginfo_t* info, const void* context)
{
    g_snapshot.signal = signal;
    g_snapshot.code = info ? info->si_code : 0;
    g_snapshot.thread = static_cast<std::uint32_t>(gettid());
    if (context) {
        std::memcpy(&g_context, context, sizeof g_context);
        g_snapshot.context = &g_context;
    }
    // backtrace() was run once at installation, so it loads nothing now.
    g_snapshot.frame_count = capture_call_frames(g_frames, std::size(g_frames));
    g_snapshot.frames = g_frames;
}

// Waits for the reporter while it makes progress (or waits for the user).
void wait_for_reporter()
{
    unsigned seen = g_progress.load();
    long still = 0;
    while (!g_report_done.load()) {
        pause_ms(kWaitStepMs);
        const unsigned now = g_progress.load();
        if (now != seen || g_waiting_for_user.load()) {
            seen = now;
            still = 0;
        } else if ((still += kWaitStepMs) >= kStallLimitMs) {
            say("crash report: no progress for ");
            say_number(static_cast<int>(kStallLimitMs / 1000));
            say(" s, given up\n");
            return;
        }
    }
}

void on_fault(int signal, siginfo_t* info, void* context)
{
    const int saved_errno = errno;
    int expected = idle;
    if (g_state.compare_exchange_strong(expected, reporting)) {  // one report per process
        take_snapshot(signal, info, context);
        say("fatal signal ");
        say_number(signal);
        say(": writing the crash report\n");
        const char wake = 1;
        std::atomic_thread_fence(std::memory_order_release);
        if (g_reporter_started.load() && ::write(g_wake_write, &wake, 1) == 1)
            wait_for_reporter();
        g_state.store(reported);
    } else {
        // A second fault waits for the first report instead of ending the process under it.
        while (g_state.load() == reporting)
            pause_ms(kWaitStepMs);
    }
    errno = saved_errno;
    pass_on(signal, info, context);
}

void reporter_loop()
{
    char wake = 0;
    for (;;) {
        const ssize_t got = ::read(g_wake_read, &wake, 1);
        if (got == 1)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        return;  // no fault will come through a broken pipe
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (const CrashSignalHandler handler = g_handler.load())
        handler(g_snapshot);
    g_report_done.store(true);
}

// The reporter waits from the start, with every signal blocked: a signal sent to the process
// (kill -SEGV) must reach a thread whose fault is reported, never the reporter itself.
bool start_reporter()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        keep_errno();
        return false;
    }
    g_wake_read = ends[0];
    g_wake_write = ends[1];
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try {
        std::thread(&reporter_loop).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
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
    prepare_call_frames();
    g_reporter_started.store(start_reporter());
    struct sigaction action {};
    action.sa_sigaction = &on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool all = g_reporter_started.load();
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kFaultSignals[i], &action, &g_previous[i]) != 0) {
            keep_errno();
            all = false;
        }
    }
    return all;
}

void crash_report_progress() { g_progress.fetch_add(1); }

void crash_report_waiting_for_user(bool waiting) { g_waiting_for_user.store(waiting); }

}  // namespace platform
