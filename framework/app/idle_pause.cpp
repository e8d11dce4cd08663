/*
 * Compares the time since the last input with a threshold taken from the screen-saver timeout, and
 * keeps the idle state from one check to the next. Entering the pause reports false; only leaving
 * it through fresh input reports true.
 */
#include "framework/app/idle_pause.h"

#include <algorithm>

namespace Tulo {

namespace {
constexpr std::uint32_t kSettingsRereadMs = 10000;
}

ScreenSaverSettings ScreenSaverSettingsOf(const std::optional<platform::ScreenSaverState>& state, std::uint32_t now)
{
    ScreenSaverSettings settings;
    if (!state)
        return settings;
    settings.timeoutSeconds = state->timeout_seconds;
    settings.enabled = state->enabled;
    settings.running = state->running;
    // An idle time longer than the clock has run gives 0 instead of wrapping: now 5000 with idle
    // 8000 gives 0.
    if (state->idle_ms)
        settings.lastInput = now - std::min(*state->idle_ms, now);
    return settings;
}

bool IdlePause::Check(std::uint32_t now, std::uint32_t& lastInputTime)
{
    const ScreenSaverSettings settings = mQuery ? mQuery() : ScreenSaverSettings{};
    if (!mSettingsRead || now - mLastSettingsRead > kSettingsRereadMs) {
        mSettingsRead = true;
        mLastSettingsRead = now;
        // A 60 s timeout gives 58000 ms, two seconds ahead of the screen saver; a timeout of 0
        // gives 1000.
        mThresholdMs = std::max(settings.timeoutSeconds - 2, 1) * 1000;
        mScreenSaverActive = settings.enabled;
        if (!mScreenSaverActive)
            mIdle = false;
    }
    if (settings.lastInput)
        lastInputTime = std::min(*settings.lastInput, now);
    if (!mScreenSaverActive)
        return false;
    const auto idleMs = static_cast<std::int64_t>(now - lastInputTime);
    if (!mIdle) {
        if (idleMs > mThresholdMs)
            mIdle = true;
        return false;
    }
    if (!settings.running.value_or(false) && idleMs < mThresholdMs) {
        mIdle = false;
        return true;
    }
    return false;
}

}  // namespace Tulo
