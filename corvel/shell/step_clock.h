#pragma once
// The shell's fixed-step clock: time read from a millisecond clock is gathered until it makes
// at least one whole step, then handed out in whole steps. After a long stall (loading, a
// dragged window) at most five steps are run and the rest of the time is dropped, so no burst
// of catch-up steps follows.

#include <cstdint>

namespace kovra::corvel {

class StepClock {
public:
    static constexpr std::uint64_t kMaxStepsPerTick = 5;

    // Milliseconds per step; 10 until set.
    void set_period(std::uint64_t period_ms) { m_period = period_ms == 0 ? 1 : period_ms; }
    [[nodiscard]] std::uint64_t period() const { return m_period; }
    // Takes a clock reading (milliseconds) and answers how many steps are due now. A reading
    // that does not complete a step adds nothing, so its time is counted again next time.
    [[nodiscard]] std::uint64_t take_steps(std::uint64_t now_ms);
    [[nodiscard]] std::uint64_t accumulator() const { return m_accumulator; }
    // The next reading counts from here (the clock's start).
    void restart(std::uint64_t now_ms) { m_last = now_ms; m_accumulator = 0; }

private:
    std::uint64_t m_period = 10;
    std::uint64_t m_accumulator = 0;
    std::uint64_t m_last = 0;
};

}  // namespace kovra::corvel
