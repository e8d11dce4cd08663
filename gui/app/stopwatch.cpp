/*
 * Measures elapsed time by subtracting raw source readings and converting to milliseconds only
 * when asked. The source picks the performance counter or the tick count, and its frequency has to
 * belong to the same choice. A running watch keeps a start reading and a frozen one keeps a span,
 * and freeze and resume convert between the two.
 */
#include "gui/app/stopwatch.h"

#include "platform/clock.h"

namespace kovra::game::gui {

std::uint64_t StopwatchSource::now() const
{
    if (const auto counter = query_counter())
        return *counter;
    return tick_count();
}

std::uint64_t StopwatchSource::counter_frequency() const
{
    if (!m_frequency_read) {
        m_frequency_read = true;
        const auto frequency = query_frequency();
        // The tick count is in milliseconds; a zero frequency would divide by zero.
        m_frequency = frequency && *frequency != 0 ? *frequency : 1000;
    }
    return m_frequency;
}

std::optional<std::uint64_t> ClockStopwatchSource::query_counter() const
{
    return m_clock.now_us();
}

std::optional<std::uint64_t> ClockStopwatchSource::query_frequency() const
{
    return 1'000'000;
}

std::uint32_t ClockStopwatchSource::tick_count() const
{
    return m_clock.now_ms();
}

const StopwatchSource& system_stopwatch_source()
{
    // The source holds a reference to the clock, so the clock is declared first: it is built
    // before the source and destroyed after it.
    static const platform::SteadyClock clock;
    static const ClockStopwatchSource source(clock);
    return source;
}

Stopwatch::Stopwatch(std::uint64_t offset, const StopwatchSource& source)
    : m_source(&source), m_start(source.now() + offset)
{
}

std::uint64_t Stopwatch::elapsed_ms() const
{
    const std::uint64_t ticks = m_frozen ? m_frozen_span : m_source->now() - m_start;
    // Multiplying first keeps the part below a second: 1500 ticks at 1 MHz give 1 ms, while
    // dividing first would give 0.
    return ticks * 1000 / m_source->counter_frequency();
}

void Stopwatch::freeze()
{
    if (m_frozen)
        return;
    m_frozen_span = m_source->now() - m_start;
    m_frozen = true;
}

void Stopwatch::resume()
{
    if (!m_frozen)
        return;
    // The start moves forward by the length of the pause. Started at 0, frozen at 300 and resumed
    // at 900, the start becomes 600, so a reading at 1000 gives 400.
    m_start = m_source->now() - m_frozen_span;
    m_frozen = false;
}

}  // namespace kovra::game::gui
