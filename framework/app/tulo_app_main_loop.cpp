// The main loop: a nested step that pumps window messages and deferred input, fixed-length
// update steps with bounded catch-up (pending time capped at 200 ms), optional pacing of the
// updates to the display refresh, and frame drawing with its pacing.
#include "framework/app/tulo_app_base.h"

#include "framework/display/display_interface.h"
#include "framework/sound/music_interface.h"
#include "framework/sound/sound_manager.h"

#include "framework/demo/demo_records.h"

#include "framework/util/debug_output.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "framework/widgets/widget_manager.h"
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
    if (mRunState.Shutdown())
        return;
    auto& windows = *mServices.windows;
    if (mWindowState.MainWindow() != platform::no_window) {
        windows.show_window(mWindowState.MainWindow(), platform::ShowCommand::show_normal);
        windows.set_foreground(mWindowState.MainWindow());
    }
    const bool timerPeriod = windows.begin_timer_period(1);
    const std::uint32_t t0 = Now();
    mRunState.SetRunning(true);
    mWindowState.SetLastInputTime(t0);
    mTiming.mLastTimerTick = t0;
    mLoading.StartCursorThread();
    if (mLoading.mStartLoadingThread)
        mLoading.StartLoadingThread();
    RunUntilQuit();
    ProcessDeferredDeletes();
    mRunState.SetRunning(false);
    mLoading.WaitForLoadingThread();

    const std::uint32_t elapsed = Now() - t0;
    std::string stats;
    stats += FormatText("Seconds       = %g\r\n", elapsed / 1000.0);
    stats += FormatText("Sleep Count   = %d\r\n", mTiming.mSleepCount);
    stats += FormatText("Update Count  = %d\r\n", mTiming.mUpdateCount);
    stats += FormatText("Draw Count    = %d\r\n", mTiming.mDrawCount);
    stats += FormatText("Draw Time     = %d\r\n", mTiming.mDrawTime);
    stats += FormatText("Screen Blt    = %d\r\n", mTiming.mScreenBltTime);
    if (mTiming.mDrawTime + mTiming.mScreenBltTime > 0)
        stats += FormatText("Avg FPS       = %d\r\n", mTiming.mDrawCount * 1000 / (mTiming.mDrawTime + mTiming.mScreenBltTime));
    OutputDebugText(stats);

    if (timerPeriod)
        windows.end_timer_period(1);
    OnRunEnded();
    SaveSettings();
    mSettings.FlushRegistry();
}

void TuloAppBase::RunUntilQuit()
{
    while (!mRunState.Shutdown()) {
        mRunState.SetUnwindLoops(false);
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
    if (mRunState.UnwindLoops())
        return false;
    mDemo.EndIfDamaged();  // a played demo found out of step ends the program with a message
    if (mTiming.mStepState == StepState::done)
        mTiming.mStepState = StepState::pump;
    ++mTiming.mLoopDepth;
    if (mTiming.mStepState == StepState::pump) {
        platform::WindowMessage message;
        while (!mRunState.Shutdown() && mServices.windows->next_message(message))
            MainWindowProc(message);
        mDemo.PlayDueDemoRecords();
        ProcessDeferredInput(true);
        if (mWindowState.DeferredInput().empty(InputReader::widgets))
            mTiming.mStepState = StepState::update;
    } else if (mTiming.mSingleStepState != 0) {
        if (mTiming.mSingleStepState != 2) {
            mTiming.mSingleStepState = 2;
            StepFrame();
            StepFraction(1.0f);
            DrawFrame();
        } else {
            mServices.clock->sleep_ms(static_cast<std::uint32_t>(mTiming.mFrameTime));
            mTiming.mStepState = StepState::done;
        }
    } else {
        const std::int32_t before = mTiming.mUpdateCount;
        StepTimed(false);
        if (updated)
            *updated = mTiming.mUpdateCount != before;
    }
    // A move the cursor thread asked for while no frame came.
    if (mDisplayModes.mDisplay)
        (void)mDisplayModes.mDisplay->ShowCursorMove();
    mSettings.FlushRegistry();  // what this pass changed, in one rewrite
    --mTiming.mLoopDepth;
    return true;
}

void TuloAppBase::AccumulateElapsedTime()
{
    const std::uint32_t now = Now();
    if (mTiming.mLastTimeCheck != 0) {
        const std::uint32_t elapsed = now - mTiming.mLastTimeCheck;
        mTiming.mPendingTime = std::min(mTiming.mPendingTime + elapsed, kMaxPendingTime);
        if (mTiming.mNoCatchUpTime > 0)
            mTiming.mNoCatchUpTime = std::max(mTiming.mNoCatchUpTime - static_cast<std::int32_t>(elapsed), 0);
    }
    mTiming.mLastTimeCheck = now;
}

void TuloAppBase::CheckBrokenVSync(std::uint32_t start)
{
    ++mTiming.mVSyncCheckUpdates;
    if (mTiming.mVSyncCheckUpdates < static_cast<std::uint32_t>((mTiming.mFrameTime + 999) / mTiming.mFrameTime))
        return;
    if (start - mTiming.mVSyncCheckTick <= 800) {
        if (++mTiming.mVSyncCheckCount >= 3)
            mTiming.mVSyncBroken = true;
    } else {
        mTiming.mVSyncCheckCount = 0;
    }
    mTiming.mVSyncCheckTick = start;
    mTiming.mVSyncCheckUpdates = 0;
}

bool TuloAppBase::StepTimed(bool allowSleep)
{
    if (mRunState.ShutdownRequested())
        CloseDown();
    const bool vsyncPacing = !mDemo.mPlayingDemo && mTiming.mVSyncUpdates && !mTiming.mDrawSkipped && !mTiming.mVSyncBroken &&
                             (!mWindowState.FramedWindow() || (mTiming.mWaitForVSync && !mTiming.mSoftVSyncWait));
    double updateLength = 0.0;
    float updatesPerFrame = 1.0f;
    if (mTiming.mVSyncUpdates) {
        updateLength = 1000.0 / mTiming.mRefreshRate / mTiming.mUpdateMultiplier;
        updatesPerFrame = static_cast<float>(1000.0 / (mTiming.mFrameTime * mTiming.mRefreshRate));
    } else {
        updateLength = mTiming.mFrameTime / mTiming.mUpdateMultiplier;
    }
    if (mDemo.mPlayingDemo) {
        // Playback runs unpaced up to the jump target, silent; a frame is shown once a second of
        // real time.
        if (mCatchUpDrawTick == 0 && (mTiming.mUpdateCount < mDemo.mJumpTarget || mDemo.mFastForward))
            mCatchUpDrawTick = Now();
        if (!mCatchUpMuted && !mDemo.mForceDraw && (mTiming.mUpdateCount < mDemo.mJumpTarget || mDemo.mFastForward)) {
            mSoundLevels.Mute(true);
            mCatchUpMuted = true;
        }
        while ((mTiming.mUpdateCount < mDemo.mJumpTarget || mDemo.mFastForward) && !mRunState.Shutdown()) {
            ResetUpdateTimer(false);
            const std::int32_t before = mTiming.mUpdateCount;
            if (StepFrame()) {
                mTiming.mVSyncFraction += updatesPerFrame;
                mTiming.mVSyncFraction -= 1.0;
                ProcessDeferredDeletes();
                while (mTiming.mVSyncFraction >= 1.0) {
                    mDemo.PlayDueDemoRecords();
                    if (!StepFrame())
                        break;
                    ProcessDeferredDeletes();
                    mTiming.mVSyncFraction -= 1.0;
                }
                StepFraction(updatesPerFrame);
                ProcessDeferredDeletes();
            }
            if (mTiming.mUpdateCount == before) {
                mTiming.mStepState = StepState::done;  // a record is due: back to the message pump, which replays it
                return true;
            }
            if (Now() - mCatchUpDrawTick >= 1000 || mDemo.mForceDraw) {
                mDemo.mForceDraw = false;
                mCatchUpDrawTick = Now();
                DrawFrame();
                return true;
            }
        }
        if (mCatchUpMuted) {
            if (mSoundLevels.mSoundManager)
                mSoundLevels.mSoundManager->StopAllInstances();
            mSoundLevels.Unmute(true);
            mCatchUpMuted = false;
        }
    }
    if (mTiming.mPaused || mTiming.mUpdateMultiplier <= 0.0) {
        // Back to pumping messages at the next step: input must still arrive (to unpause or close).
        mTiming.mStepState = StepState::done;
        ProcessDeferredDeletes();
        return true;
    }
    const std::uint32_t start = Now();
    std::uint32_t slept = 0;
    if (!vsyncPacing)
        AccumulateElapsedTime();

    bool done = false;
    if (mTiming.mStepState == StepState::update) {
        // After ceil(10 x multiplier) updates in a row a frame is drawn before the next one.
        ++mTiming.mUpdatesSinceDraw;
        const bool drawFirst =
            mTiming.mUpdatesSinceDraw > static_cast<std::int32_t>(std::ceil(10.0 * mTiming.mUpdateMultiplier)) && mLoading.mLoaded;
        if (!drawFirst) {
            const bool due = vsyncPacing ? (!mTiming.mHadUpdate || mTiming.mPendingTime >= std::trunc(updateLength * 0.75))
                                         : mTiming.mPendingTime >= updateLength;
            if (due) {
                if (!mDemo.mPlayingDemo && mTiming.mUpdateMultiplier == 1.0)
                    CheckBrokenVSync(start);
                if (StepFrame())
                    mTiming.mStepState = StepState::finishing_update;
                mTiming.mHadUpdate = true;
                done = true;
            }
        }
    } else if (mTiming.mStepState == StepState::finishing_update) {
        mTiming.mStepState = StepState::done;
        mTiming.mVSyncFraction += updatesPerFrame;
        mTiming.mVSyncFraction -= 1.0;
        ProcessDeferredDeletes();
        while (mTiming.mVSyncFraction >= 1.0) {
            mDemo.PlayDueDemoRecords();
            ++mTiming.mUpdatesSinceDraw;
            if (!StepFrame())
                break;
            ProcessDeferredDeletes();
            mTiming.mVSyncFraction -= 1.0;
        }
        StepFraction(updatesPerFrame);
        ProcessDeferredDeletes();
        if (vsyncPacing)
            mTiming.mPendingTime = std::max(mTiming.mPendingTime - updateLength - static_cast<double>(0.2f), 0.0);
        else
            mTiming.mPendingTime -= updateLength;
        if (mTiming.mNoCatchUpTime > 0)
            mTiming.mPendingTime = 0.0;
        done = true;
    }

    if (!done) {
        mTiming.mStepState = StepState::done;
        mTiming.mUpdatesSinceDraw = 0;
        if (mTiming.mHadUpdate) {
            DrawFrame();
        } else {
            const int wait = static_cast<int>(updateLength - mTiming.mPendingTime);
            if (wait > 0) {
                if (!allowSleep)
                    return false;
                ++mTiming.mSleepCount;
                mServices.clock->sleep_ms(static_cast<std::uint32_t>(wait));
                slept += static_cast<std::uint32_t>(wait);
            }
        }
    }
    if (mLoading.mYieldToLoader) {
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
    // demo finishes it where the recording did, and a due record is replayed before updating;
    // once its records have run out, the run steps on by itself.
    const bool recordsLeft = mDemo.mPlayingDemo && mDemo.DemoRecordsLeft();
    const bool loadingFinished =
        mDemo.mPlayingDemo ? mDemo.mLoadingDone || !recordsLeft : (!mLoading.mLoadingStarted || mLoading.mLoadingDone);
    if (loadingFinished && !mLoading.mLoaded) {
        mLoading.mLoaded = true;
        mLoading.mYieldToLoader = false;
        OnLoadingDone();
        if (mDemo.mRecordingDemo) {
            mDemo.BeginDemoRecord();
            mDemo.mBuffer.PutBits(0, 1);
            mDemo.mBuffer.PutBits(kDemoLoadingDone, 5);
        }
    }
    if (recordsLeft && (mLoading.mLoaded != mDemo.mLoadingDone || mTiming.mUpdateCount == mDemo.mLastRecordUpdate))
        return false;
    if (mTiming.mIdlePause.IsIdle())
        return false;
    StepOnce();
    return true;
}

void TuloAppBase::StepOnce()
{
    mImages.CleanSharedImages();
    ++mTiming.mUpdateCount;
    if (!mWindowState.Minimized())
        UpdateWidgets();
    if (mSoundLevels.mMusicInterface)
        mSoundLevels.mMusicInterface->UpdateFades();
}

void TuloAppBase::StepFraction(float fraction)
{
    if (mTiming.mVSyncUpdates && !mWindowState.Minimized())
        UpdateWidgetsFraction(fraction);
}

bool TuloAppBase::DrawFrame()
{
    if (mTiming.mShowPerfOverlay) {
        if (mTiming.mPerfOverlayKind == 0) {
            if (mDebugOverlay.CountFrame(Now()) || !mDebugOverlay.BoxImage(DebugOverlay::kValueBox))
                mDebugOverlay.PaintBox(this, DebugOverlay::kValueBox, mDebugOverlay.FpsText());
        } else {
            mDebugOverlay.PaintBox(this, DebugOverlay::kValueBox,
                                   DebugOverlay::MouseText(mWidgetManager->mLastX, mWidgetManager->mLastY));
        }
        if (mDemo.mPlayingDemo && mDebugOverlay.DemoTimeDue(Now(), mTiming.mUpdateMultiplier))
            mDebugOverlay.PaintBox(this, DebugOverlay::kTimeBox,
                                   DebugOverlay::DemoTimeText(mDemo.mLength, mTiming.mUpdateCount, mTiming.mFrameTime));
    }
    if (Now() - mLastIdleCheck > 1000) {
        mLastIdleCheck = Now();
        CheckIdleForScreenSaver(mLastIdleCheck);
    }
    if (mTiming.mIdlePause.IsIdle())
        return false;
    const std::uint32_t drawStart = Now();
    mTiming.mInDraw = true;
    const bool drew = DrawDirtyWidgets();
    mTiming.mInDraw = false;
    const std::uint32_t drawTime = Now() - drawStart;
    const std::uint32_t now = Now();
    // An unchanged screen is still presented once a second.
    if ((!drew && now - mTiming.mLastPresentTick < 1000 && !mTiming.mForcePresent) || Before(now, mTiming.mNextDrawTick)) {
        mTiming.mHadUpdate = false;
        mTiming.mDrawSkipped = true;
        return false;
    }
    mTiming.mDrawSkipped = false;
    ++mTiming.mDrawCount;
    mTiming.mDrawTime += static_cast<std::int32_t>(drawTime);
    if (mTiming.mWaitForVSync && mWindowState.FramedWindow() && mTiming.mSoftVSyncWait && mTiming.mRefreshRate > 0) {
        const std::uint32_t period = 1000u / static_cast<std::uint32_t>(mTiming.mRefreshRate);
        const std::uint32_t since = Now() - mTiming.mLastPresentTick;
        if (since < period)
            mServices.clock->sleep_ms(period - since);
    }
    if (mTiming.mShowPerfOverlay)
        DrawPerfOverlay();
    mTiming.mLastPresentTick = Now();
    PresentFrame(nullptr);
    AccumulateElapsedTime();
    const std::uint32_t after = Now();
    mTiming.mScreenBltTime = static_cast<std::int32_t>(after - mTiming.mLastPresentTick);
    if (mLoading.mLoadingStarted && !mLoading.mLoadingDone) {
        // While loading, frames are spaced by at least 50 ms.
        mTiming.mNextDrawTick += std::max<std::uint32_t>(drawTime, 15) + 35;
        if (!Before(after, mTiming.mNextDrawTick))
            mTiming.mNextDrawTick = after;
    } else {
        mTiming.mNextDrawTick = after;
    }
    mTiming.mHadUpdate = false;
    mTiming.mForcePresent = false;
    return true;
}

void TuloAppBase::DrawPerfOverlay()
{
    DDImage* frame = mDisplayModes.mDisplay ? mDisplayModes.mDisplay->GetFrameImage() : nullptr;
    Image* value = mDebugOverlay.BoxImage(DebugOverlay::kValueBox);
    if (!frame || !value)
        return;
    Graphics g(frame);
    const int x = mWindowState.Width() - DebugOverlay::kBoxWidth - DebugOverlay::kMargin;
    const int y = mWindowState.Height() - value->GetHeight() - DebugOverlay::kMargin;
    g.DrawImage(value, x, y);
    if (Image* time = mDebugOverlay.BoxImage(DebugOverlay::kTimeBox); time && mDemo.mPlayingDemo)
        g.DrawImage(time, x, y - time->GetHeight() - 5);
}

}  // namespace Tulo
