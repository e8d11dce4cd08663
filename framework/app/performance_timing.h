#pragma once
// Performance timing: named intervals between a start and a stop, gathered from events that
// carry the clock's cycle counter, and a text report. The work on events is done when the
// queue is flushed, and the flush's own cost is taken out of the total time.
// Main thread only. A developer key drives the process-wide instance through the free
// functions below.

#include "platform/platform_fwd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tulo {

struct TimingSample {
    std::string name;
    std::uint64_t startTick = 0;  // of the outermost open interval
    std::uint64_t totalTicks = 0;
    double totalMs = 0;
    double longest = 0;           // ticks while running, milliseconds after the stop
    std::int32_t depth = 0;
    std::int32_t calls = 0;
};

class PerformanceTiming {
public:
    // ticksPerSecond: the rate of the clock's cycle counter.
    PerformanceTiming(const platform::Clock& clock, std::int64_t ticksPerSecond);

    // Clears the samples; unless keepState, timing runs from now on.
    void Start(bool keepState);
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_running; }
    // "Total Time: ..." and one line per sample in name order.
    [[nodiscard]] std::string Report() const;

    // An interval of this name begins or ends now; nested intervals of one name count as
    // one. Ignored while timing is not running.
    void Begin(const std::string& name) { Record(name, true); }
    void End(const std::string& name) { Record(name, false); }

    [[nodiscard]] const std::map<std::string, TimingSample>& Samples() const { return m_samples; }

private:
    struct Event {
        std::string name;
        std::uint64_t tick;
        bool begin;
    };
    void Record(const std::string& name, bool begin);
    void Flush();
    void Apply(const Event& event);

    const platform::Clock& m_clock;
    std::int64_t m_ticksPerSecond;
    bool m_running = false;
    std::uint64_t m_startTick = 0;
    std::uint64_t m_overhead = 0;
    std::vector<Event> m_queue;
    std::map<std::string, TimingSample> m_samples;
    double m_totalTime = 0;
};

// The process-wide timing on the steady clock.
void StartTiming(bool keepState);
void StopTiming();
[[nodiscard]] bool IsTimingRunning();
[[nodiscard]] std::string TimingReport();

}  // namespace Tulo
