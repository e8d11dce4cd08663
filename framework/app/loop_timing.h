#pragma once
// The main loop's clock-keeping: time not yet turned into updates, the update and draw counts,
// single stepping, the vertical-sync checks, and what the cursor thread and the display read of
// them (refresh rate, next draw tick, draw count, the vsync flags). Owned by the application.

#include "framework/app/idle_pause.h"

#include <atomic>
#include <cstdint>

namespace Tulo {

// Where one pass of the loop step stands: pumping messages, demo records and queued input; an
// update is due or running; the fractional updates after one; the step is done.
enum class StepState : std::int32_t { pump = 0, update = 1, finishing_update = 2, done = 3 };

struct AppTiming {
    std::int32_t mFrameTime = 10;        // ms per update
    double mUpdateMultiplier = 1.0;
    bool mPaused = false;
    double mPendingTime = 0.0;
    std::uint32_t mLastTimeCheck = 0;
    std::int32_t mNoCatchUpTime = 0;
    double mVSyncFraction = 0.0;
    StepState mStepState = StepState::pump;
    std::int32_t mLoopDepth = 0;
    std::int32_t mUpdatesSinceDraw = 0;
    bool mHadUpdate = true;
    bool mDrawSkipped = false;
    bool mInDraw = false;
    std::int32_t mSingleStepState = 0;
    std::int32_t mVSyncCheckCount = 0;
    std::uint32_t mVSyncCheckTick = 0;
    std::uint32_t mVSyncCheckUpdates = 0;
    std::uint32_t mLastPresentTick = 0;
    bool mForcePresent = false;
    std::int32_t mUpdateCount = 0;
    std::int32_t mSleepCount = 0;
    std::int32_t mDrawTime = 0;
    std::int32_t mScreenBltTime = 0;

    std::atomic<std::int32_t> mRefreshRate{100};  // read by the cursor thread
    bool mVSyncUpdates = false;
    bool mVSyncBroken = false;
    bool mWaitForVSync = false;
    bool mSoftVSyncWait = true;
    std::atomic<std::uint32_t> mNextDrawTick{0};  // read by the cursor thread
    std::atomic<std::int32_t> mDrawCount{0};      // read by the cursor thread
    std::uint32_t mStartTick = 0;
    std::uint32_t mLastTimerTick = 0;
    std::uint32_t mLastStallTick = 0;

    bool mShowPerfOverlay = false;
    std::int32_t mPerfOverlayKind = 0;  // 0 frame rate, 1 mouse coordinates
    IdlePause mIdlePause;               // asks the window system about its screen saver
};

}  // namespace Tulo
