#pragma once
// Elapsed time on a high-resolution counter, falling back to the millisecond tick count when the
// counter is missing. A small value type: the loading screen budgets its work per frame with it,
// the loading picture times its animations, and an application clock may freeze and resume it.

#include "platform/platform_fwd.h"

#include <cstdint>
#include <optional>

namespace kovra::game::gui {

// Where a stopwatch reads time. A source without a performance counter answers nullopt from
// both counter calls; the stopwatch then counts in ticks of the millisecond tick count.
class StopwatchSource {
public:
    virtual ~StopwatchSource() = default;
    [[nodiscard]] virtual std::optional<std::uint64_t> query_counter() const = 0;
    [[nodiscard]] virtual std::optional<std::uint64_t> query_frequency() const = 0;
    [[nodiscard]] virtual std::uint32_t tick_count() const = 0;

    // The counter, or the tick count (zero-extended) when the counter fails.
    [[nodiscard]] std::uint64_t now() const;
    // Counter ticks a second: read once and kept (1000 when the counter has no frequency).
    [[nodiscard]] std::uint64_t counter_frequency() const;

private:
    mutable std::uint64_t m_frequency = 0;
    mutable bool m_frequency_read = false;
};

// A platform clock as a stopwatch source: its microsecond counter at 1 000 000 ticks a second.
class ClockStopwatchSource final : public StopwatchSource {
public:
    explicit ClockStopwatchSource(const platform::Clock& clock) : m_clock(clock) {}
    [[nodiscard]] std::optional<std::uint64_t> query_counter() const override;
    [[nodiscard]] std::optional<std::uint64_t> query_frequency() const override;
    [[nodiscard]] std::uint32_t tick_count() const override;

private:
    const platform::Clock& m_clock;
};

// The process-wide source over the system's steady clock.
[[nodiscard]] const StopwatchSource& system_stopwatch_source();

class Stopwatch {
public:
    // Time zero is now plus the offset (in counter ticks).
    explicit Stopwatch(std::uint64_t offset = 0, const StopwatchSource& source = system_stopwatch_source());

    // Milliseconds since time zero (or the frozen span), truncated.
    [[nodiscard]] std::uint64_t elapsed_ms() const;
    // Counter ticks from a stored counter value to now.
    [[nodiscard]] std::uint64_t ticks_since(std::uint64_t stored) const { return m_source->now() - stored; }
    [[nodiscard]] std::uint64_t now() const { return m_source->now(); }
    [[nodiscard]] std::uint64_t counter_frequency() const { return m_source->counter_frequency(); }

    // The elapsed time stands still until resume; resuming goes on from the frozen reading.
    void freeze();
    void resume();

private:
    const StopwatchSource* m_source;
    std::uint64_t m_start = 0;
    std::uint64_t m_frozen_span = 0;
    bool m_frozen = false;
};

}  // namespace kovra::game::gui
