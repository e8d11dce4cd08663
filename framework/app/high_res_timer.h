#pragma once
// A stopwatch on the clock's high-resolution counter (the frame-rate overlay uses one),
// and the measured rate of the clock's cycle counter.

#include "platform/platform_fwd.h"

#include <cstdint>

namespace Tulo {

class HighResTimer {
public:
    explicit HighResTimer(const platform::Clock& clock) : m_clock(clock) {}

    void Start();
    // Takes the last reading when running, then stops.
    void Stop();
    // Milliseconds from the start to now (running) or to the stop.
    [[nodiscard]] double ElapsedMs();
    [[nodiscard]] bool IsRunning() const { return mRunning; }

private:
    void Update();

    const platform::Clock& m_clock;
    std::int64_t mStart = 0;  // microseconds of the clock's counter
    double mElapsedMs = 0;
    bool mRunning = false;
};

// Cycle-counter ticks a second, measured over 10 ms of the clock (sleeping); at least 1.
[[nodiscard]] std::int64_t MeasureCpuTicksPerSecond(platform::Clock& clock);
// The rate of the steady clock's cycle counter, measured on first use and kept.
[[nodiscard]] std::int64_t CpuTicksPerSecond();

}  // namespace Tulo
