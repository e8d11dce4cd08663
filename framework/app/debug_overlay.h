#pragma once
// The performance overlay: the frame rate measured once a second or the mouse position, and
// during demo playback the time left in the demo, each as a small black box with white text in
// the system font, drawn into the bottom-right corner of every presented frame.

#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class Font;
class Image;
class MemoryImage;
class TuloAppBase;

class DebugOverlay {
public:
    static constexpr int kBoxWidth = 50;
    static constexpr int kMargin = 10;
    enum Box { kValueBox, kTimeBox };

    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(DebugOverlay&&) noexcept;
    DebugOverlay& operator=(DebugOverlay&&) noexcept;

    // Paints the text into the box (made on first use, with the font): black, the text white at
    // x 2 on the font's baseline.
    void PaintBox(TuloAppBase* app, Box box, const std::string& text);
    // The box once painted; null before.
    [[nodiscard]] Image* BoxImage(Box box) const;

    // Switching the overlay on: the next frame shows 0, the first measurement a second later.
    void Restart(std::uint32_t now);
    // Counts a frame; true when the frame-rate text changed.
    bool CountFrame(std::uint32_t now);
    [[nodiscard]] std::int32_t FramesPerSecond() const { return mFramesPerSecond; }
    [[nodiscard]] std::string FpsText() const { return "FPS: " + std::to_string(mFramesPerSecond); }
    [[nodiscard]] static std::string MouseText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // The time left, "hh:mm:ss"; true when it is due for a redraw (once per 1000 / multiplier ms).
    bool DemoTimeDue(std::uint32_t now, double updateMultiplier);
    [[nodiscard]] static std::string DemoTimeText(std::int32_t demoLength, std::int32_t updateCount, std::int32_t frameTime);

private:
    std::unique_ptr<Font> mFont;
    std::unique_ptr<MemoryImage> mBoxes[2];
    std::int32_t mFrames = 0;
    std::int32_t mFramesPerSecond = 0;
    bool mRestart = false;
    std::uint32_t mMeasureStart = 0;
    std::uint32_t mLastDemoTime = 0;
    bool mDemoTimeShown = false;
};

}  // namespace Tulo
