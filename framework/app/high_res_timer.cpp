/*
 * Times are differences between two readings of one clock: microseconds become elapsed
 * milliseconds, refreshed at each query while running, and cycles counted across a 10 ms sleep
 * become a rate.
 */
#include "framework/app/high_res_timer.h"

#include "platform/clock.h"

#include <atomic>

namespace Tulo {

void HighResTimer::Start()
{
    mRunning = true;
    mStart = static_cast<std::int64_t>(m_clock.now_us());
}

void HighResTimer::Stop()
{
    if (mRunning)
        Update();
    mRunning = false;
}

double HighResTimer::ElapsedMs()
{
    if (mRunning)
        Update();
    return mElapsedMs;
}

void HighResTimer::Update()
{
    mElapsedMs = static_cast<double>(static_cast<std::int64_t>(m_clock.now_us()) - mStart) / 1000.0;
}

std::int64_t MeasureCpuTicksPerSecond(platform::Clock& clock)
{
    const std::uint64_t start_us = clock.now_us();
    const std::uint64_t start_ticks = clock.cpu_ticks();
    clock.sleep_ms(10);
    const std::uint64_t ticks = clock.cpu_ticks() - start_ticks;
    const std::uint64_t us = clock.now_us() - start_us;
    if (us == 0)
        return 1;
    // Divides by the time that really passed, since a sleep may overrun: 36,000,000 ticks in
    // 12,000 us give 3,000,000,000 a second.
    const auto rate = static_cast<std::int64_t>(static_cast<double>(ticks) * 1e6 / static_cast<double>(us));
    return rate > 0 ? rate : 1;
}

std::int64_t CpuTicksPerSecond()
{
    // Zero stands for not yet measured, a value no measurement returns.
    static std::atomic<std::int64_t> rate{0};
    if (rate.load() <= 0) {
        platform::SteadyClock clock;
        rate = MeasureCpuTicksPerSecond(clock);
    }
    return rate.load();
}

}  // namespace Tulo
