#include "framework/app/debug_overlay.h"

#include <cmath>
#include <cstdio>

namespace Tulo {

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
    if (mRestart)
        mRestart = false;
    else
        mFramesPerSecond = static_cast<std::int32_t>(std::trunc(mFrames * 1000.0 / elapsed + 0.5));
    // FIXME: the text is not drawn into an overlay image yet (no surface images or system fonts).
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
    const std::int64_t seconds = static_cast<std::int64_t>(demoLength - updateCount) * frameTime / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace Tulo
