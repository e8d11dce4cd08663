// Linked into every program and test of a sanitizer build: the options the sanitizers start with
// (the environment's *SAN_OPTIONS still add to and override them). A report ends the process with
// status 66, which no path of the program ends with (0 done, 1 failed, 2 a bad option, 3 running
// twice, 128 + a signal), so that a test of a child's failure path, which expects 1, fails too.
//
// KOVRA_SANITIZER_TEST_FAULT=1 in the environment of `kovra` makes it overflow a heap block on
// its way out (at exit, after its messages): the check that a report inside a child `kovra`
// fails the test that started it, its error paths included. Honoured only here, in the sanitizer
// builds, and only by the program called kovra (the test programs that start it pass the
// variable on).

#if defined(__SANITIZE_THREAD__)
#define KOVRA_SANITIZE_THREAD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOVRA_SANITIZE_THREAD 1
#endif
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

#define KOVRA_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used, no_sanitize_address)) const char*

#ifdef KOVRA_SANITIZE_THREAD
// The reports that lie wholly in the system's libraries are left out by the suppressions file
// that the build names (tools/tsan_suppressions.txt, each entry with its reason).
KOVRA_SANITIZER_HOOK __tsan_default_options()
{
    return "halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=" KOVRA_TSAN_SUPPRESSIONS;
}
#else
KOVRA_SANITIZER_HOOK __asan_default_options()
{
    return "halt_on_error=1:exitcode=66:abort_on_error=0";
}

// print_summary: the undefined-behaviour sanitizer prints no summary line unless asked to, and the
// test main counts a child's reports by their summary lines.
KOVRA_SANITIZER_HOOK __ubsan_default_options()
{
    return "halt_on_error=1:exitcode=66:print_stacktrace=1:print_summary=1";
}

namespace {

void overflow_a_heap_block()
{
    auto* block = static_cast<volatile char*>(std::malloc(8));
    block[8] = 1;  // one past the end: the address sanitizer's report ends the process
    std::free(const_cast<char*>(block));
}

__attribute__((constructor)) void register_test_fault()
{
    const char* fault = std::getenv("KOVRA_SANITIZER_TEST_FAULT");
    if (fault && std::strcmp(fault, "1") == 0 && std::strcmp(program_invocation_short_name, "kovra") == 0)
        std::atexit(overflow_a_heap_block);
}

}  // namespace
#endif
