/*
 * Turns elapsed milliseconds into whole steps and carries the remainder over to the next call.
 */
#include "corvel/shell/step_clock.h"

#include <algorithm>

namespace kovra::corvel {

std::uint64_t StepClock::take_steps(std::uint64_t now_ms)
{
    std::uint64_t elapsed = now_ms - m_last;
    if (m_accumulator + elapsed >= m_period) {
        // With period 10, a stall of 78 ms counts as 50.
        elapsed = std::min(elapsed, kMaxStepsPerTick * m_period);
        m_accumulator += elapsed;
        m_last = now_ms;
    }
    const std::uint64_t steps = m_accumulator / m_period;
    m_accumulator -= steps * m_period;
    return steps;
}

}  // namespace kovra::corvel
