#pragma once
// Catching the signals of a fatal fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) for a crash
// report. The handler runs on an alternate stack where one is set up, so a stack overflow is
// reported too; afterwards the action found before installation runs (by default the process
// ends by the signal, with a non-zero status).

namespace platform {

// signal: the signal number; context: the ucontext of the fault (see program_counter_of).
using CrashSignalHandler = void (*)(int signal, const void* context);

// Installs the handler for the fault signals and an alternate signal stack for the calling
// thread. Returns false (last error kept) when the system refuses a signal.
[[nodiscard]] bool install_crash_signal_handler(CrashSignalHandler handler);

}  // namespace platform
