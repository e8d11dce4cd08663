#include "framework/app/idle_pause.h"

#include <algorithm>

namespace Tulo {

namespace {
constexpr std::uint32_t kSettingsRereadMs = 10000;
}

bool IdlePause::Check(std::uint32_t now, std::uint32_t& lastInputTime)
{
    if (!mSettingsRead || now - mLastSettingsRead > kSettingsRereadMs) {
        mSettingsRead = true;
        mLastSettingsRead = now;
        mSettings = mQuery ? mQuery() : ScreenSaverSettings{};
        mThresholdMs = std::max(mSettings.timeoutSeconds - 2, 1) * 1000;
        mScreenSaverActive = mSettings.enabled;
        if (!mScreenSaverActive)
            mIdle = false;
    }
    if (mSettings.lastInput)
        lastInputTime = std::min(*mSettings.lastInput, now);
    if (!mScreenSaverActive)
        return false;
    const auto idleMs = static_cast<std::int64_t>(now - lastInputTime);
    if (!mIdle) {
        if (idleMs > mThresholdMs)
            mIdle = true;
        return false;
    }
    if (!mSettings.running.value_or(false) && idleMs < mThresholdMs) {
        mIdle = false;
        return true;
    }
    return false;
}

}  // namespace Tulo
