// A small program for the tests that need a process of their own: it crashes on purpose in the
// way its argument names, or writes a profile. Its functions are exported so that the crash
// report can name them.

#include "base/debug/crash_handler.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace kovra::helper_program {

volatile int* g_nowhere = nullptr;
volatile int g_zero = 0;
volatile int g_sink = 0;

// The faults must reach the signal handler, not a sanitizer's own checks. GCC and clang both
// honour this spelling of the attribute (clang ignores it in the gnu:: namespace).
#define KOVRA_UNCHECKED __attribute__((noinline, no_sanitize("address", "undefined", "thread")))

KOVRA_UNCHECKED void write_through_null(int value)
{
    *g_nowhere = value;
}

KOVRA_UNCHECKED void divide_by_zero(int value)
{
    g_sink = value / g_zero;
}

[[gnu::noinline]] void execute_trap(int)
{
    __builtin_trap();
}

[[gnu::noinline]] void call_abort(int)
{
    std::abort();
}

[[gnu::noinline]] void throw_uncaught(int)
{
    throw std::runtime_error("nobody catches this");
}

[[gnu::noinline]] void overflow_stack(int depth)
{
    volatile char pad[256];
    pad[0] = static_cast<char>(depth);
    if (depth < 0)  // never: keeps the compiler from calling the recursion infinite
        return;
    overflow_stack(depth + 1);
    asm volatile("" ::: "memory");  // no tail call: every level keeps its frame
    g_sink = pad[0];
}

void write_profile()
{
    {
        ProfileScope main_scope("Main");
        ProfileScope work("work");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    profiler_write_report(0.0f);
}

// Calls the mode's function through a table, so that the compiler keeps this frame.
[[gnu::noinline]] int run_mode(const char* mode)
{
    using Crash = void (*)(int);
    static const struct {
        const char* mode;
        Crash crash;
    } kModes[] = {
        {"segv", &write_through_null}, {"fpe", &divide_by_zero},    {"ill", &execute_trap},
        {"abort", &call_abort},        {"terminate", &throw_uncaught}, {"overflow", &overflow_stack},
    };
    for (const auto& m : kModes) {
        if (!std::strcmp(mode, m.mode)) {
            m.crash(1);
            asm volatile("" ::: "memory");
            return 0;
        }
    }
    if (!std::strcmp(mode, "profile")) {
        write_profile();
        return 0;
    }
    return 2;
}

}  // namespace kovra::helper_program

int main(int argc, char** argv)
{
    kovra::install_unhandled_exception_filter();
    kovra::install_unhandled_exception_filter();  // a second request changes nothing
    kovra::info_log << "helper: " << (argc > 1 ? argv[1] : "") << std::endl;  // the crash report follows a record
    return kovra::helper_program::run_mode(argc > 1 ? argv[1] : "");
}
