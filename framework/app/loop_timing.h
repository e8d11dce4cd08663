#pragma once
// The main loop's clock-keeping: time not yet turned into updates, the update and draw counts,
// single stepping, the vertical-sync checks, and what the cursor thread and the display read of
// them (refresh rate, next draw tick, draw count, the vsync flags). Owned by the application.

#include "framework/app/idle_pause.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

// Where one pass of the loop step stands: pumping messages, demo records and queued input; an
// update is due or running; the fractional updates after one; the step is done.
enum class StepState : std::int32_t { pump = 0, update = 1, finishing_update = 2, done = 3 };

class AppTiming {
public:
    [[nodiscard]] std::int32_t FrameTime() const { return mFrameTime; }
    [[nodiscard]] double UpdateMultiplier() const { return mUpdateMultiplier; }
    [[nodiscard]] bool Paused() const { return mPaused; }
    [[nodiscard]] double PendingTime() const { return mPendingTime; }
    [[nodiscard]] std::uint32_t LastTimeCheck() const { return mLastTimeCheck; }
    [[nodiscard]] std::int32_t NoCatchUpTime() const { return mNoCatchUpTime; }
    [[nodiscard]] double VSyncFraction() const { return mVSyncFraction; }
    [[nodiscard]] StepState Step() const { return mStepState; }
    [[nodiscard]] std::int32_t LoopDepth() const { return mLoopDepth; }
    [[nodiscard]] std::int32_t UpdatesSinceDraw() const { return mUpdatesSinceDraw; }
    [[nodiscard]] bool HadUpdate() const { return mHadUpdate; }
    [[nodiscard]] bool DrawSkipped() const { return mDrawSkipped; }
    [[nodiscard]] bool InDraw() const { return mInDraw; }
    [[nodiscard]] std::int32_t SingleStepState() const { return mSingleStepState; }
    [[nodiscard]] std::uint32_t VSyncCheckTick() const { return mVSyncCheckTick; }
    [[nodiscard]] std::uint32_t VSyncCheckUpdates() const { return mVSyncCheckUpdates; }
    [[nodiscard]] std::uint32_t LastPresentTick() const { return mLastPresentTick; }
    [[nodiscard]] bool ForcePresent() const { return mForcePresent; }
    [[nodiscard]] std::int32_t UpdateCount() const { return mUpdateCount; }
    [[nodiscard]] std::int32_t SleepCount() const { return mSleepCount; }
    [[nodiscard]] std::int32_t DrawTime() const { return mDrawTime; }
    [[nodiscard]] std::int32_t ScreenBltTime() const { return mScreenBltTime; }
    [[nodiscard]] std::int32_t RefreshRate() const { return mRefreshRate.load(); }
    [[nodiscard]] bool VSyncUpdates() const { return mVSyncUpdates; }
    // Updates keep to the display's refresh, one or more a frame, while it proves steady.
    void LockUpdatesToRefresh() { mVSyncUpdates = true; }
    [[nodiscard]] bool VSyncBroken() const { return mVSyncBroken; }
    // The vertical sync proved unreliable (to the display, or to the loop's own check): updates
    // no longer keep to it.
    void MarkVSyncBroken() { mVSyncBroken = true; }
    [[nodiscard]] bool WaitForVSync() const { return mWaitForVSync; }
    // How updates keep to the display's refresh: locked to it, and waiting for it.
    struct VSyncPacing {
        bool updates = false;
        bool wait = false;
    };
    // Frees the loop from the refresh (a loading screen draws as often as it can); answers the
    // pacing it had, for RestoreVSyncPacing.
    [[nodiscard]] VSyncPacing SuspendVSyncPacing()
    {
        const VSyncPacing had{mVSyncUpdates, mWaitForVSync};
        mVSyncUpdates = false;
        mWaitForVSync = false;
        return had;
    }
    void RestoreVSyncPacing(VSyncPacing pacing)
    {
        mVSyncUpdates = pacing.updates;
        mWaitForVSync = pacing.wait;
    }
    [[nodiscard]] bool SoftVSyncWait() const { return mSoftVSyncWait; }
    [[nodiscard]] std::uint32_t NextDrawTick() const { return mNextDrawTick.load(); }
    [[nodiscard]] std::int32_t DrawCount() const { return mDrawCount.load(); }
    [[nodiscard]] std::uint32_t StartTick() const { return mStartTick; }
    [[nodiscard]] std::uint32_t LastTimerTick() const { return mLastTimerTick; }
    [[nodiscard]] std::uint32_t LastStallTick() const { return mLastStallTick; }
    [[nodiscard]] bool ShowPerfOverlay() const { return mShowPerfOverlay; }
    [[nodiscard]] std::int32_t PerfOverlayKind() const { return mPerfOverlayKind; }
    // The counts the loop keeps: one more update, draw, sleep, loop level or vertical-sync
    // check; the time a draw took is added to the draw time.
    void CountUpdate() { ++mUpdateCount; }
    void CountDraw(std::int32_t drawTime) { ++mDrawCount; mDrawTime += drawTime; }
    void CountSleep() { ++mSleepCount; }
    void CountUpdateSinceDraw() { ++mUpdatesSinceDraw; }
    void EnterLoop() { ++mLoopDepth; }
    void LeaveLoop() { --mLoopDepth; }
    void CountVSyncCheckUpdate() { ++mVSyncCheckUpdates; }
    // One more vertical-sync check; the number of checks so far.
    std::int32_t CountVSyncCheck() { return ++mVSyncCheckCount; }
    void AddVSyncFraction(double updates) { mVSyncFraction += updates; }
    // Time turned into an update leaves the pending time.
    void SpendPendingTime(double ms) { mPendingTime -= ms; }
    // The wait a timed step that may not sleep found before the next update is due (0: none);
    // taking it clears it, so that a later pass that found none does not sleep it again.
    [[nodiscard]] std::uint32_t TakeIdleWait() { return std::exchange(mIdleWait, 0u); }
    // The next draw waits this much longer (the cursor thread keeps the cursor meanwhile).
    void DelayNextDrawTick(std::uint32_t ms) { mNextDrawTick += ms; }

    // The screen saver's idle pause: true when the pause just ended (see IdlePause::Check).
    bool CheckIdlePause(std::uint32_t now, std::uint32_t& lastInputTime) { return mIdlePause.Check(now, lastInputTime); }
    [[nodiscard]] bool IdlePaused() const { return mIdlePause.IsIdle(); }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend class AppDemo;  // replays the recorded refresh rate
    friend struct testing::AppPartsAccess;
    void SetUpdateMultiplier(double value) { mUpdateMultiplier = value; }
    void SetPaused(bool value) { mPaused = value; }
    void SetStepState(StepState value) { mStepState = value; }
    void SetHadUpdate(bool value) { mHadUpdate = value; }
    void SetForcePresent(bool value) { mForcePresent = value; }
    void SetRefreshRate(std::int32_t value) { mRefreshRate.store(value); }
    void SetVSyncBroken(bool value) { mVSyncBroken = value; }
    void SetWaitForVSync(bool value) { mWaitForVSync = value; }
    void SetNextDrawTick(std::uint32_t value) { mNextDrawTick.store(value); }
    void SetIdleWait(std::uint32_t ms) { mIdleWait = ms; }
    void SetIdlePause(IdlePause pause) { mIdlePause = std::move(pause); }
    void SetFrameTime(std::int32_t value) { mFrameTime = value; }
    void SetLoopDepth(std::int32_t value) { mLoopDepth = value; }
    void SetSoftVSyncWait(bool value) { mSoftVSyncWait = value; }
    void SetUpdateCount(std::int32_t value) { mUpdateCount = value; }
    void SetPendingTime(double value) { mPendingTime = value; }
    void SetLastTimeCheck(std::uint32_t value) { mLastTimeCheck = value; }
    void SetNoCatchUpTime(std::int32_t value) { mNoCatchUpTime = value; }
    void SetUpdatesSinceDraw(std::int32_t value) { mUpdatesSinceDraw = value; }
    void SetDrawSkipped(bool value) { mDrawSkipped = value; }
    void SetInDraw(bool value) { mInDraw = value; }
    void SetSingleStepState(std::int32_t value) { mSingleStepState = value; }
    void SetVSyncCheckCount(std::int32_t value) { mVSyncCheckCount = value; }
    void SetVSyncCheckTick(std::uint32_t value) { mVSyncCheckTick = value; }
    void SetVSyncCheckUpdates(std::uint32_t value) { mVSyncCheckUpdates = value; }
    void SetLastPresentTick(std::uint32_t value) { mLastPresentTick = value; }
    void SetScreenBltTime(std::int32_t value) { mScreenBltTime = value; }
    void SetStartTick(std::uint32_t value) { mStartTick = value; }
    void SetLastTimerTick(std::uint32_t value) { mLastTimerTick = value; }
    void SetLastStallTick(std::uint32_t value) { mLastStallTick = value; }
    void SetShowPerfOverlay(bool value) { mShowPerfOverlay = value; }
    void SetPerfOverlayKind(std::int32_t value) { mPerfOverlayKind = value; }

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
    std::uint32_t mIdleWait = 0;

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
