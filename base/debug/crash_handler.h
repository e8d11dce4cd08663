#pragma once
// What the program does when it crashes: a fault signal or an exception that nothing catches
// writes the call stack into the log, the log is flushed, and the handler found before ours
// (by default: the end of the process with a non-zero status) takes over. A fault's call stack
// is written by the platform's reporter thread from what the signal handler saved.
// No minidump is written: that file format belongs to Windows.

#include "platform/platform_fwd.h"

namespace kovra {

// Installs the crash handler for the process: the first call sets the handlers of the fault
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and std::terminate; later calls do nothing.
// Call it early in main().
void install_unhandled_exception_filter();

// The crash handler: writes the call stack of the fault (as the signal handler saved it, or
// null for the calling thread) into the log and flushes the log. Returns whether a dump file
// was written, which never happens here.
bool write_crash_dump(const platform::CrashSnapshot* fault);

}  // namespace kovra
