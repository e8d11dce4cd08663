/*
 * Measures time from the steady clock, so changes to the system's date do not move it.
 * Milliseconds and microseconds count from construction; cpu_ticks() does not.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

namespace {
std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : m_start_ns(steady_ns()) {}

std::uint32_t SteadyClock::now_ms() const
{
    // Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the right interval: from
    // 4294967290 to 4 is 10.
    return static_cast<std::uint32_t>((steady_ns() - m_start_ns) / 1000000);
}

void SteadyClock::sleep_ms(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint64_t SteadyClock::now_us() const
{
    return static_cast<std::uint64_t>((steady_ns() - m_start_ns) / 1000);
}

std::uint64_t SteadyClock::cpu_ticks() const
{
#if defined(__x86_64__) || defined(__i386__)
    // Counter ticks here but nanoseconds in the other branch, so the unit depends on the machine.
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(steady_ns());
#endif
}

}  // namespace platform
