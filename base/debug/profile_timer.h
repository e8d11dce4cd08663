#pragma once
// The profiler's clock: ticks of the steady clock (nanoseconds on Linux), read in a few
// nanoseconds, never going back.

#include <chrono>
#include <cstdint>

namespace kovra {

[[nodiscard]] inline std::uint64_t profile_ticks()
{
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Ticks per second of profile_ticks().
[[nodiscard]] constexpr std::uint64_t profile_ticks_per_second()
{
    using Period = std::chrono::steady_clock::period;
    return static_cast<std::uint64_t>(Period::den / Period::num);
}

class ProfileTimer {
public:
    [[nodiscard]] std::uint64_t elapsed() const { return elapsed_until(profile_ticks()); }
    void restart() { m_start = profile_ticks(); }
    // With a clock reading the caller already has; never negative.
    [[nodiscard]] std::uint64_t elapsed_until(std::uint64_t now) const { return now > m_start ? now - m_start : 0; }

private:
    std::uint64_t m_start = profile_ticks();
};

}  // namespace kovra
