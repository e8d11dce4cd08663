/*
 * Measures the overlay's values, formats them as text and paints them into two cached images.
 * CountFrame and DemoTimeDue take the time from their caller and answer true when a text is due
 * again; PaintBox then has to be called for the image to change, and BoxImage gives that image
 * out, still owned here.
 */
#include "framework/app/debug_overlay.h"

#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cmath>
#include <cstdio>

namespace Tulo {

DebugOverlay::DebugOverlay() = default;
DebugOverlay::~DebugOverlay() = default;
DebugOverlay::DebugOverlay(DebugOverlay&&) noexcept = default;
DebugOverlay& DebugOverlay::operator=(DebugOverlay&&) noexcept = default;

void DebugOverlay::PaintBox(TuloAppBase* app, Box box, const std::string& text)
{
    if (!mFont)
        mFont = std::make_unique<SysFont>("Tahoma", 8, false, false, false);
    std::unique_ptr<MemoryImage>& image = mBoxes[box];
    if (!image) {
        image = std::make_unique<MemoryImage>();
        image->SetSize(kBoxWidth, mFont->GetHeight() + 4);
    }
    Graphics g(image.get());
    g.SetColor(Color(0, 0, 0, 255));
    g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
    g.SetColor(Color(255, 255, 255, 255));
    g.SetFont(mFont.get());
    // Each char is widened to one UTF-16 unit, which is right for ASCII text only.
    g.DrawString(std::u16string(text.begin(), text.end()), 2, mFont->GetAscent());
    image->MarkBitsChanged();
}

Image* DebugOverlay::BoxImage(Box box) const { return mBoxes[box].get(); }

void DebugOverlay::Restart(std::uint32_t now)
{
    mMeasureStart = now;
    mFrames = 0;
    mFramesPerSecond = 0;
    mRestart = true;
}

bool DebugOverlay::CountFrame(std::uint32_t now)
{
    ++mFrames;
    const std::uint32_t elapsed = now - mMeasureStart;
    if (elapsed < 1000 && !mRestart)
        return false;
    // The first frame after Restart answers true at once and only starts the measurement, leaving
    // the rate at 0. Later, 61 frames in 1010 ms give 60.4, rounded to 60.
    if (mRestart)
        mRestart = false;
    else
        mFramesPerSecond = static_cast<std::int32_t>(std::trunc(mFrames * 1000.0 / elapsed + 0.5));
    mMeasureStart = now;
    mFrames = 0;
    return true;
}

bool DebugOverlay::DemoTimeDue(std::uint32_t now, double updateMultiplier)
{
    const double period = updateMultiplier > 0.0 ? 1000.0 / updateMultiplier : 1000.0;
    if (mDemoTimeShown && now - mLastDemoTime < period)
        return false;
    mDemoTimeShown = true;
    mLastDemoTime = now;
    return true;
}

std::string DebugOverlay::DemoTimeText(std::int32_t demoLength, std::int32_t updateCount, std::int32_t frameTime)
{
    // Widened before the multiplication, so long demos do not overflow: 9000 updates left at 10 ms
    // are 90 seconds, shown as 00:01:30.
    const std::int64_t seconds = static_cast<std::int64_t>(demoLength - updateCount) * frameTime / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace Tulo
