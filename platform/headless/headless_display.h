#pragma once
// A display without a screen: what reaches the primary is kept as frames that tests inspect.
// The desktop format, the refresh rate and the accepted modes are set by the test; the beam
// runs on the virtual clock (one sweep of the screen's lines per refresh period).

#include "platform/clock.h"
#include "platform/display_device.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

// A shown frame: the window's client area (windowed) or the whole display, as ARGB rows.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    [[nodiscard]] std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

class HeadlessDisplay final : public DisplayDevice {
public:
    HeadlessDisplay(WindowSystem& windows, const Clock& clock) : DisplayDevice(windows), m_clock(clock) {}

    HResult monitor_frequency(int& hz) const override;
    HResult scan_line(int& line) const override;
    HResult wait_for_vertical_blank() override;

    // --- steering by tests ---
    void set_desktop_format(PixelFormat format) { m_desktop = format; }
    // 0 makes monitor_frequency fail.
    void set_refresh_rate(int hz) { m_refresh_hz = hz; }
    void set_scan_line_fails(bool fails) { m_scan_fails = fails; }
    // Only modes of the desktop's size are accepted when set (a panel with one native mode).
    void set_only_desktop_mode(bool only) { m_only_desktop_mode = only; }
    // Converted to ARGB when asked: a present only copies what changed, in the primary's format.
    [[nodiscard]] const CapturedFrame& last_frame() const;
    // How often the primary changed (blits, flips and unlocks on it).
    [[nodiscard]] int shown_count() const { return m_shown; }
    // How often it changed from a thread other than the one that made the display: a window's
    // renderer belongs to the thread that made it, so this stays 0 in a sound program.
    [[nodiscard]] int shown_from_other_threads() const { return m_shown_elsewhere; }
    [[nodiscard]] int vertical_blank_waits() const { return m_vblank_waits; }

protected:
    PixelFormat desktop_format() const override { return m_desktop; }
    bool accepts_mode(int width, int height, int bits_per_pixel) const override;
    void show(const Surface& primary, std::span<const SurfaceRect> changed) override;

private:
    const Clock& m_clock;
    PixelFormat m_desktop = PixelFormat::xrgb8888();
    int m_refresh_hz = 60;
    bool m_scan_fails = false;
    bool m_only_desktop_mode = false;
    // The shown frame as the primary holds it, rows of the area's width (empty: m_frame holds it).
    struct RawFrame {
        SurfaceRect area;
        PixelFormat format;
        std::vector<std::uint8_t> bytes;
    };
    void show_converted(const Surface& primary, const SurfaceRect& area);
    mutable CapturedFrame m_frame;
    mutable bool m_frame_stale = false;
    RawFrame m_raw;
    int m_shown = 0;
    std::atomic<int> m_shown_elsewhere{0};
    std::thread::id m_owner = std::this_thread::get_id();
    int m_vblank_waits = 0;
};

}  // namespace platform
