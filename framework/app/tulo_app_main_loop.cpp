// The main loop: a nested step that pumps window messages and deferred input, fixed-length
// update steps with bounded catch-up (pending time capped at 200 ms), optional pacing of the
// updates to the display refresh, and frame drawing with its pacing.
#include "framework/app/tulo_app_base.h"

#include "framework/demo/demo_records.h"

#include "framework/crash/debug_output.h"
#include "framework/util/format_text.h"

#include <algorithm>
#include <cmath>

namespace Tulo {

namespace {

constexpr double kMaxPendingTime = 200.0;

bool Before(std::uint32_t time, std::uint32_t limit)
{
    return static_cast<std::int32_t>(time - limit) < 0;
}

}  // namespace

void TuloAppBase::RunLoop()
{
    if (mShutdown)
        return;
    auto& windows = *mServices.windows;
    if (mMainWindow != platform::no_window) {
        windows.show_window(mMainWindow, platform::ShowCommand::show_normal);
        windows.set_foreground(mMainWindow);
    }
    const bool timerPeriod = windows.begin_timer_period(1);
    const std::uint32_t t0 = Now();
    mRunning = true;
    mLastInputTime = t0;
    mLastTimerTick = t0;
    StartCursorThread();
    if (mStartLoadingThread)
        StartLoadingThread();
    RunUntilQuit();
    ProcessDeferredDeletes();
    mRunning = false;
    WaitForLoadingThread();

    const std::uint32_t elapsed = Now() - t0;
    std::string stats;
    stats += FormatText("Seconds       = %g\r\n", elapsed / 1000.0);
    stats += FormatText("Sleep Count   = %d\r\n", mSleepCount);
    stats += FormatText("Update Count  = %d\r\n", mUpdateCount);
    stats += FormatText("Draw Count    = %d\r\n", mDrawCount);
    stats += FormatText("Draw Time     = %d\r\n", mDrawTime);
    stats += FormatText("Screen Blt    = %d\r\n", mScreenBltTime);
    if (mDrawTime + mScreenBltTime > 0)
        stats += FormatText("Avg FPS       = %d\r\n", mDrawCount * 1000 / (mDrawTime + mScreenBltTime));
    OutputDebugText(stats);

    if (timerPeriod)
        windows.end_timer_period(1);
    OnRunEnded();
    SaveSettings();
}

void TuloAppBase::RunUntilQuit()
{
    while (!mShutdown) {
        mUnwindLoops = false;
        ProcessStep();
    }
}

bool TuloAppBase::ProcessStep()
{
    for (;;) {
        bool updated = false;
        if (!PumpStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool TuloAppBase::PumpStep(bool* updated)
{
    if (updated)
        *updated = false;
    if (mUnwindLoops)
        return false;
    if (mStepState == 3)
        mStepState = 0;
    ++mLoopDepth;
    if (mStepState == 0) {
        platform::WindowMessage message;
        while (!mShutdown && mServices.windows->next_message(message))
            MainWindowProc(message);
        PlayDueDemoRecords();
        ProcessDeferredInput(true);
        if (mDeferredInput.empty())
            mStepState = 1;
    } else if (mSingleStepState != 0) {
        if (mSingleStepState != 2) {
            mSingleStepState = 2;
            StepFrame();
            StepFraction(1.0f);
            DrawFrame();
        } else {
            mServices.clock->sleep_ms(static_cast<std::uint32_t>(mFrameTime));
            mStepState = 3;
        }
    } else {
        const std::int32_t before = mUpdateCount;
        StepTimed(false);
        if (updated)
            *updated = mUpdateCount != before;
    }
    --mLoopDepth;
    return true;
}

void TuloAppBase::AccumulateElapsedTime()
{
    const std::uint32_t now = Now();
    if (mLastTimeCheck != 0) {
        const std::uint32_t elapsed = now - mLastTimeCheck;
        mPendingTime = std::min(mPendingTime + elapsed, kMaxPendingTime);
        if (mNoCatchUpTime > 0)
            mNoCatchUpTime = std::max(mNoCatchUpTime - static_cast<std::int32_t>(elapsed), 0);
    }
    mLastTimeCheck = now;
}

void TuloAppBase::CheckBrokenVSync(std::uint32_t start)
{
    ++mVSyncCheckUpdates;
    if (mVSyncCheckUpdates < static_cast<std::uint32_t>((mFrameTime + 999) / mFrameTime))
        return;
    if (start - mVSyncCheckTick <= 800) {
        if (++mVSyncCheckCount >= 3)
            mVSyncBroken = true;
    } else {
        mVSyncCheckCount = 0;
    }
    mVSyncCheckTick = start;
    mVSyncCheckUpdates = 0;
}

bool TuloAppBase::StepTimed(bool allowSleep)
{
    if (mShutdownRequested)
        CloseDown();
    const bool vsyncPacing = !mPlayingDemo && mVSyncUpdates && !mDrawSkipped && !mVSyncBroken &&
                             (!mFramedWindow || (mWaitForVSync && !mSoftVSyncWait));
    double updateLength = 0.0;
    float updatesPerFrame = 1.0f;
    if (mVSyncUpdates) {
        updateLength = 1000.0 / mRefreshRate / mUpdateMultiplier;
        updatesPerFrame = static_cast<float>(1000.0 / (mFrameTime * mRefreshRate));
    } else {
        updateLength = mFrameTime / mUpdateMultiplier;
    }
    if (mPlayingDemo) {
        // Playback runs unpaced up to the jump target; a frame is shown once a second of real time.
        // FIXME: sound is not muted meanwhile (no sound levels yet).
        if (mCatchUpDrawTick == 0 && (mUpdateCount < mDemoJumpTarget || mDemoFastForward))
            mCatchUpDrawTick = Now();
        while ((mUpdateCount < mDemoJumpTarget || mDemoFastForward) && !mShutdown) {
            ResetUpdateTimer(false);
            const std::int32_t before = mUpdateCount;
            if (StepFrame()) {
                mVSyncFraction += updatesPerFrame;
                mVSyncFraction -= 1.0;
                ProcessDeferredDeletes();
                while (mVSyncFraction >= 1.0) {
                    PlayDueDemoRecords();
                    if (!StepFrame())
                        break;
                    ProcessDeferredDeletes();
                    mVSyncFraction -= 1.0;
                }
                StepFraction(updatesPerFrame);
                ProcessDeferredDeletes();
            }
            if (mUpdateCount == before) {
                mStepState = 3;  // a record is due: back to the message pump, which replays it
                return true;
            }
            if (Now() - mCatchUpDrawTick >= 1000 || mDemoForceDraw) {
                mDemoForceDraw = false;
                mCatchUpDrawTick = Now();
                DrawFrame();
                return true;
            }
        }
    }
    if (mPaused || mUpdateMultiplier <= 0.0) {
        // Back to pumping messages at the next step: input must still arrive (to unpause or close).
        mStepState = 3;
        ProcessDeferredDeletes();
        return true;
    }
    const std::uint32_t start = Now();
    std::uint32_t slept = 0;
    if (!vsyncPacing)
        AccumulateElapsedTime();

    bool done = false;
    if (mStepState == 1) {
        // After ceil(10 x multiplier) updates in a row a frame is drawn before the next one.
        ++mUpdatesSinceDraw;
        const bool drawFirst =
            mUpdatesSinceDraw > static_cast<std::int32_t>(std::ceil(10.0 * mUpdateMultiplier)) && mLoaded;
        if (!drawFirst) {
            const bool due = vsyncPacing ? (!mHadUpdate || mPendingTime >= std::trunc(updateLength * 0.75))
                                         : mPendingTime >= updateLength;
            if (due) {
                if (!mPlayingDemo && mUpdateMultiplier == 1.0)
                    CheckBrokenVSync(start);
                if (StepFrame())
                    mStepState = 2;
                mHadUpdate = true;
                done = true;
            }
        }
    } else if (mStepState == 2) {
        mStepState = 3;
        mVSyncFraction += updatesPerFrame;
        mVSyncFraction -= 1.0;
        ProcessDeferredDeletes();
        while (mVSyncFraction >= 1.0) {
            PlayDueDemoRecords();
            ++mUpdatesSinceDraw;
            if (!StepFrame())
                break;
            ProcessDeferredDeletes();
            mVSyncFraction -= 1.0;
        }
        StepFraction(updatesPerFrame);
        ProcessDeferredDeletes();
        if (vsyncPacing)
            mPendingTime = std::max(mPendingTime - updateLength - static_cast<double>(0.2f), 0.0);
        else
            mPendingTime -= updateLength;
        if (mNoCatchUpTime > 0)
            mPendingTime = 0.0;
        done = true;
    }

    if (!done) {
        mStepState = 3;
        mUpdatesSinceDraw = 0;
        if (mHadUpdate) {
            DrawFrame();
        } else {
            const int wait = static_cast<int>(updateLength - mPendingTime);
            if (wait > 0) {
                if (!allowSleep)
                    return false;
                ++mSleepCount;
                mServices.clock->sleep_ms(static_cast<std::uint32_t>(wait));
                slept += static_cast<std::uint32_t>(wait);
            }
        }
    }
    if (mYieldToLoader) {
        // While the loader works the main thread sleeps twice as long as it worked, at most 250 ms.
        const auto busy = static_cast<std::int64_t>(Now() - start) - slept;
        const std::int64_t extra = std::min<std::int64_t>(2 * busy - slept, 250);
        if (extra >= 0) {
            if (!allowSleep)
                return false;
            mServices.clock->sleep_ms(static_cast<std::uint32_t>(extra));
        }
    }
    ProcessDeferredDeletes();
    return true;
}

bool TuloAppBase::StepFrame()
{
    // The loading work has finished (or never started: no loading thread runs yet). A played
    // demo finishes it where the recording did, and a due record is replayed before updating.
    const bool loadingFinished = mPlayingDemo ? mDemoLoadingDone : (!mLoadingStarted || mLoadingDone);
    if (loadingFinished && !mLoaded) {
        mLoaded = true;
        mYieldToLoader = false;
        OnLoadingDone();
        if (mRecordingDemo) {
            BeginDemoRecord();
            mDemoBuffer.PutBits(0, 1);
            mDemoBuffer.PutBits(kDemoLoadingDone, 5);
        }
    }
    if (mPlayingDemo && (mLoaded != mDemoLoadingDone || mUpdateCount == mDemoLastRecordUpdate))
        return false;
    if (mIdlePause.IsIdle())
        return false;
    StepOnce();
    return true;
}

void TuloAppBase::StepOnce()
{
    ++mUpdateCount;
    if (!mMinimized)
        UpdateWidgets();
}

void TuloAppBase::StepFraction(float fraction)
{
    if (mVSyncUpdates && !mMinimized)
        UpdateWidgetsFraction(fraction);
}

bool TuloAppBase::DrawFrame()
{
    if (mShowPerfOverlay) {
        if (mPerfOverlayKind == 0)
            (void)mDebugOverlay.CountFrame(Now());
        if (mPlayingDemo)
            (void)mDebugOverlay.DemoTimeDue(Now(), mUpdateMultiplier);
        // FIXME: the overlay texts are not drawn on the frame yet (no surface images or fonts).
    }
    if (Now() - mLastIdleCheck > 1000) {
        mLastIdleCheck = Now();
        CheckIdleForScreenSaver(mLastIdleCheck);
    }
    if (mIdlePause.IsIdle())
        return false;
    const std::uint32_t drawStart = Now();
    mInDraw = true;
    const bool drew = DrawDirtyWidgets();
    mInDraw = false;
    const std::uint32_t drawTime = Now() - drawStart;
    const std::uint32_t now = Now();
    // An unchanged screen is still presented once a second.
    if ((!drew && now - mLastPresentTick < 1000 && !mForcePresent) || Before(now, mNextDrawTick)) {
        mHadUpdate = false;
        mDrawSkipped = true;
        return false;
    }
    mDrawSkipped = false;
    ++mDrawCount;
    mDrawTime += static_cast<std::int32_t>(drawTime);
    if (mWaitForVSync && mFramedWindow && mSoftVSyncWait && mRefreshRate > 0) {
        const std::uint32_t period = 1000u / static_cast<std::uint32_t>(mRefreshRate);
        const std::uint32_t since = Now() - mLastPresentTick;
        if (since < period)
            mServices.clock->sleep_ms(period - since);
    }
    mLastPresentTick = Now();
    PresentFrame(nullptr);
    AccumulateElapsedTime();
    const std::uint32_t after = Now();
    mScreenBltTime = static_cast<std::int32_t>(after - mLastPresentTick);
    if (mLoadingStarted && !mLoadingDone) {
        // While loading, frames are spaced by at least 50 ms.
        mNextDrawTick += std::max<std::uint32_t>(drawTime, 15) + 35;
        if (!Before(after, mNextDrawTick))
            mNextDrawTick = after;
    } else {
        mNextDrawTick = after;
    }
    mHadUpdate = false;
    mForcePresent = false;
    return true;
}

}  // namespace Tulo
