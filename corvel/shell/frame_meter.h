#pragma once
// The shell's frame-rate meter: frames per second over half-second windows, and the shortest
// and longest frame seen in the last two seconds. Fed once per clock tick with the time since
// the previous tick.

#include <cstdint>

namespace kovra::corvel {

class FrameMeter {
public:
    // Starts all three stopwatches at the reading (milliseconds).
    explicit FrameMeter(std::uint64_t now_ms = 0);
    // One frame ends at the reading; the frame stopwatch restarts.
    void update(std::uint64_t now_ms);
    [[nodiscard]] float fps() const { return m_rate; }
    // One over the longest frame of the window, in frames per second (0 before any frame).
    [[nodiscard]] float slowest_fps() const;
    [[nodiscard]] std::uint64_t longest_frame_ms() const { return m_longest; }
    [[nodiscard]] std::uint64_t shortest_frame_ms() const { return m_shortest; }

private:
    static constexpr std::uint64_t kRateWindowMs = 500;
    static constexpr std::uint64_t kExtremesWindowMs = 2000;

    std::uint64_t m_frame_start = 0;
    float m_rate = 0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_shortest = 10000000000000ull;
    std::uint64_t m_longest = 0;
    std::uint64_t m_rate_start = 0;
    std::uint64_t m_window_start = 0;
};

}  // namespace kovra::corvel
