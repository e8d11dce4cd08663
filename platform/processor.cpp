/*
 * Answers questions about the processor through CPUID, compiler builtins and prctl, and pins
 * threads through the pthread affinity call. The queries are chosen at compile time, and a build
 * for a processor without them answers false or zeros. Only pin_current_thread reports an error,
 * through set_last_error.
 */
#include "platform/processor.h"

#include "platform/last_error.h"

#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define KOVRA_HAS_CPUID 1
#else
#define KOVRA_HAS_CPUID 0
#endif

namespace platform {

bool cpuid_available()
{
    return KOVRA_HAS_CPUID != 0;
}

CpuidWords cpuid(std::uint32_t leaf)
{
    CpuidWords words{};
#if KOVRA_HAS_CPUID
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid_count(leaf, 0, eax, ebx, ecx, edx);
    words = {eax, ebx, edx, ecx};
#else
    (void)leaf;
#endif
    return words;
}

bool has_avx2()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool has_avx512bw()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Both features must be present; the static keeps the first call's answer for later ones.
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
#else
    return false;
#endif
}

bool time_stamp_counter_enabled()
{
#if KOVRA_HAS_CPUID
    // A process can be set to fault on RDTSC (PR_SET_TSC); ask rather than try.
    int state = 0;
    if (prctl(PR_GET_TSC, &state, 0, 0, 0) != 0)
        return true;  // the system keeps no such setting: the counter is readable
    return state == PR_TSC_ENABLE;
#else
    return false;
#endif
}

bool pin_current_thread(int processor)
{
    // CPU_SET needs an index below CPU_SETSIZE, so other numbers are turned down before the set is
    // touched.
    if (processor < 0 || processor >= CPU_SETSIZE) {
        set_last_error(EINVAL);
        return false;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    // The pthread call returns its error number instead of setting errno, so the result itself is
    // kept.
    const int result = pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    if (result != 0) {
        set_last_error(static_cast<std::uint32_t>(result));
        return false;
    }
    return true;
}

}  // namespace platform
