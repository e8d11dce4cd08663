// Linked into every program and test of a sanitizer build: the options the sanitizers start with
// (the environment's *SAN_OPTIONS still add to and override them). A report ends the process with
// a failing status, so that a report in a child process fails the test that started it.

#if defined(__SANITIZE_THREAD__)
#define KOVRA_SANITIZE_THREAD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOVRA_SANITIZE_THREAD 1
#endif
#endif

#define KOVRA_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used, no_sanitize_address)) const char*

#ifdef KOVRA_SANITIZE_THREAD
KOVRA_SANITIZER_HOOK __tsan_default_options()
{
    return "halt_on_error=1:exitcode=66:second_deadlock_stack=1";
}

// The system's software OpenGL driver, loaded by window runs on a virtual display, races inside
// itself. Its code generator (libLLVM) takes a lock of its own in each present whose release the
// sanitizer does not see, so the next present's display lock looks like a lock-order inversion.
// Not called_from_lib: the sanitizer ends the process when such a library is unloaded, and SDL
// unloads the driver when the window closes.
KOVRA_SANITIZER_HOOK __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "deadlock:libLLVM\n";
}
#else
KOVRA_SANITIZER_HOOK __asan_default_options()
{
    return "halt_on_error=1:exitcode=1:abort_on_error=0";
}

// print_summary: the undefined-behaviour sanitizer prints no summary line unless asked to, and the
// test main counts a child's reports by their summary lines.
KOVRA_SANITIZER_HOOK __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:print_summary=1";
}
#endif
