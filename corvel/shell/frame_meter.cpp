/*
 * Turns successive clock readings into a frame rate and the extremes of frame time, each kept over
 * its own window that starts afresh from the reading that closes it.
 */
#include "corvel/shell/frame_meter.h"

namespace kovra::corvel {

FrameMeter::FrameMeter(std::uint64_t now_ms) : m_frame_start(now_ms), m_rate_start(now_ms), m_window_start(now_ms) {}

void FrameMeter::update(std::uint64_t now_ms)
{
    const std::uint64_t frame = now_ms - m_frame_start;
    if (now_ms - m_window_start > kExtremesWindowMs) {
        m_shortest = m_longest = frame;
        m_window_start = now_ms;
    } else {
        if (frame < m_shortest)
            m_shortest = frame;
        if (frame > m_longest)
            m_longest = frame;
    }
    ++m_frames;
    const std::uint64_t rate_time = now_ms - m_rate_start;
    if (rate_time > kRateWindowMs) {
        // Dividing by the time really elapsed, not the nominal window, keeps the rate right when
        // an update comes late: 16 frames over 512 ms give 31.25.
        m_rate = static_cast<float>(static_cast<double>(m_frames) * 1000.0 / static_cast<double>(rate_time));
        m_frames = 0;
        m_rate_start = now_ms;
    }
    m_frame_start = now_ms;
}

float FrameMeter::slowest_fps() const
{
    return m_longest == 0 ? 0.0f : static_cast<float>(1000.0 / static_cast<double>(m_longest));
}

}  // namespace kovra::corvel
