/*
 * Begin and End calls are stored as timestamped events, then paired by name into samples of call
 * count, total and longest interval. Record only queues; Flush applies the events in arrival
 * order, either when the queue reaches its limit or from Stop. Stop then turns ticks into
 * milliseconds, so Report needs a Stop before its times mean anything. The free functions at the
 * end share one instance, created on first use.
 */
#include "framework/app/performance_timing.h"

#include "framework/util/format_text.h"
#include "framework/app/high_res_timer.h"
#include "platform/clock.h"

namespace Tulo {

namespace {
constexpr std::size_t kQueueLimit = 4096;  // flushed early so that a long run stays small
}

PerformanceTiming::PerformanceTiming(const platform::Clock& clock, std::int64_t ticksPerSecond)
    : m_clock(clock), m_ticksPerSecond(ticksPerSecond > 0 ? ticksPerSecond : 1)
{
}

void PerformanceTiming::Start(bool keepState)
{
    m_samples.clear();
    m_queue.clear();
    m_overhead = 0;
    // With keepState the running flag keeps its earlier value, yet samples, queue and overhead
    // have already been cleared.
    if (!keepState)
        m_running = true;
    m_startTick = m_clock.cpu_ticks();
}

void PerformanceTiming::Record(const std::string& name, bool begin)
{
    if (!m_running)
        return;
    m_queue.push_back({name, m_clock.cpu_ticks(), begin});
    if (m_queue.size() >= kQueueLimit)
        Flush();
}

void PerformanceTiming::Flush()
{
    const std::uint64_t start = m_clock.cpu_ticks();
    for (const Event& event : m_queue)
        Apply(event);
    m_queue.clear();
    m_overhead += m_clock.cpu_ticks() - start;
}

void PerformanceTiming::Apply(const Event& event)
{
    if (event.begin) {
        TimingSample& sample = m_samples[event.name];
        sample.name = event.name;
        ++sample.calls;
        // Only the outermost begin sets the start, and time is added when the depth returns to 0.
        // Begins at ticks 100 and 120 with ends at 150 and 200 give calls 2 and totalTicks 100.
        if (++sample.depth == 1)
            sample.startTick = event.tick;
        return;
    }
    const auto found = m_samples.find(event.name);
    if (found == m_samples.end())
        return;
    TimingSample& sample = found->second;
    if (--sample.depth == 0) {
        const std::uint64_t ticks = event.tick - sample.startTick;
        sample.totalTicks += ticks;
        if (static_cast<double>(ticks) > sample.longest)
            sample.longest = static_cast<double>(ticks);
    }
}

void PerformanceTiming::Stop()
{
    const std::uint64_t now = m_clock.cpu_ticks();
    Flush();
    m_running = false;
    const double rate = static_cast<double>(m_ticksPerSecond);
    const std::uint64_t spent = now - m_startTick;
    // The comparison keeps the unsigned subtraction from wrapping round. At 1,000,000 ticks per
    // second, 2,500 remaining ticks make 2.5 ms.
    m_totalTime = static_cast<double>(spent > m_overhead ? spent - m_overhead : 0) * 1000.0 / rate;
    for (auto& [name, sample] : m_samples) {
        sample.totalMs = static_cast<double>(sample.totalTicks) * 1000.0 / rate;
        sample.longest = sample.longest * 1000.0 / rate;
    }
}

std::string PerformanceTiming::Report() const
{
    std::string report = FormatText("Total Time: %.2f\n", m_totalTime);
    for (const auto& [name, sample] : m_samples) {
        // Intervals of different names may overlap, so the shares can add up to more than 100.
        const double share = m_totalTime > 0 ? sample.totalMs / m_totalTime * 100 : 0;
        const double average = sample.calls > 0 ? sample.totalMs / sample.calls : 0;
        report += FormatText("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name, sample.calls,
                             share, sample.totalMs, average, sample.longest);
    }
    return report;
}

namespace {
PerformanceTiming& process_timing()
{
    // The clock is declared first because the timing keeps a reference to it, and statics are
    // destroyed in reverse order.
    static platform::SteadyClock clock;
    static PerformanceTiming timing(clock, CpuTicksPerSecond());
    return timing;
}
}  // namespace

void StartTiming(bool keepState)
{
    process_timing().Start(keepState);
}

void StopTiming()
{
    process_timing().Stop();
}

bool IsTimingRunning()
{
    return process_timing().IsRunning();
}

std::string TimingReport()
{
    return process_timing().Report();
}

}  // namespace Tulo
