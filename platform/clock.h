#pragma once
// Time as the program sees it: a millisecond tick count for the loop, a high-resolution
// counter for stopwatches and the processor's cycle counter for performance timing.
// A back-end owes now_ms, sleep_ms, now_us and cpu_ticks. SteadyClock is the real one;
// HeadlessClock moves only when the loop sleeps or the test advances it.

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since start-up; wraps after 49.7 days like the Windows tick count.
    virtual std::uint32_t now_ms() const = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;
    // Whether sleeping takes real time (a virtual clock only moves on).
    [[nodiscard]] virtual bool real_time() const { return true; }
    // Microseconds since start-up, for stopwatches.
    virtual std::uint64_t now_us() const = 0;
    // The processor's cycle counter (or the nearest thing to it); its rate must be measured.
    virtual std::uint64_t cpu_ticks() const = 0;
};

// The monotonic system clock; the cycle counter is the time-stamp counter on x86-64 and
// nanoseconds elsewhere.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    std::uint32_t now_ms() const override;
    void sleep_ms(std::uint32_t ms) override;
    std::uint64_t now_us() const override;
    std::uint64_t cpu_ticks() const override;

private:
    std::int64_t m_start_ns;
};

// Time moves only when the loop or the test says so: sleeping is advancing.
// Its cycle counter runs at one tick a microsecond.
class HeadlessClock final : public Clock {
public:
    std::uint32_t now_ms() const override { return static_cast<std::uint32_t>(m_now_us / 1000); }
    void sleep_ms(std::uint32_t ms) override { advance(ms); }
    [[nodiscard]] bool real_time() const override { return false; }
    std::uint64_t now_us() const override { return m_now_us; }
    std::uint64_t cpu_ticks() const override { return m_now_us; }
    void advance(std::uint32_t ms) { m_now_us += std::uint64_t{ms} * 1000; }
    void advance_us(std::uint64_t us) { m_now_us += us; }

private:
    std::atomic<std::uint64_t> m_now_us{0};  // read by the program's other threads too
};

}  // namespace platform
