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

// Caps the backlog in milliseconds. After a stall of 3000 ms only 200 ms are kept, so with an
// update length of 10 ms about 20 updates catch up and the rest of the time is dropped.
constexpr double kMaxPendingTime = 200.0;

// The signed difference keeps the order right when the 32-bit tick count wraps: time 0xFFFFFFF0
// against limit 0x10 gives -32, so it is before, where a plain comparison would say after. This
// holds while the two ticks are less than 2^31 ms (about 24 days) apart.
bool Before(std::uint32_t time, std::uint32_t limit)
{
    return static_cast<std::int32_t>(time - limit) < 0;
}

}  // namespace

void TuloAppBase::RunLoop()
{
    // A shutdown decided during start-up leaves here, before any thread starts and without saving
    // settings.
    if (mRunState.Shutdown())
        return;
    auto& windows = *mServices.windows;
    if (mWindowState.MainWindow() != platform::no_window) {
        windows.show_window(mWindowState.MainWindow(), platform::ShowCommand::show_normal);
        windows.set_foreground(mWindowState.MainWindow());
    }
    // The result is kept so that the period is ended below only if it was really begun.
    const bool timerPeriod = windows.begin_timer_period(1);
    const std::uint32_t t0 = Now();
    mRunState.SetRunning(true);
    mWindowState.SetLastInputTime(t0);
    mTiming.SetLastTimerTick(t0);
    mLoading.StartCursorThread();
    // The cursor and loading threads call the application's virtual functions: they end with the
    // loop, on every way out of it (an exception too), before the destructor of a class derived
    // from the application can start. A loop that returns has waited for the loading work already.
    struct ThreadsEnd {
        AppLoading& loading;
        ~ThreadsEnd()
        {
            // The cursor thread is stopped last, so it keeps running while the loader is waited
            // for.
            loading.WaitForLoadingThread();
            loading.StopCursorThread();
        }
    } const threadsEnd{mLoading};
    if (mLoading.StartsLoadingThread())
        mLoading.StartLoadingThread();
    RunUntilQuit();
    // A step that leaves its sleep to the caller returns before its own deletes, so some may still
    // be queued when the loop ends.
    ProcessDeferredDeletes();
    mRunState.SetRunning(false);
    // Waits before the statistics and the saving of settings, so the loading work cannot change
    // anything while they run; the guard above comes too late for that.
    mLoading.WaitForLoadingThread();

    const std::uint32_t elapsed = Now() - t0;
    std::string stats;
    stats += FormatText("Seconds       = %g\r\n", elapsed / 1000.0);
    stats += FormatText("Sleep Count   = %d\r\n", mTiming.SleepCount());
    stats += FormatText("Update Count  = %d\r\n", mTiming.UpdateCount());
    stats += FormatText("Draw Count    = %d\r\n", mTiming.DrawCount());
    stats += FormatText("Draw Time     = %d\r\n", mTiming.DrawTime());
    stats += FormatText("Screen Blt    = %d\r\n", mTiming.ScreenBltTime());
    // The average is over drawing and presenting time, not over the whole run: 600 draws with 2500
    // ms of drawing and 500 ms of Screen Blt give 200, however long the run was. The test avoids a
    // division by zero when nothing was drawn.
    if (mTiming.DrawTime() + mTiming.ScreenBltTime() > 0)
        stats += FormatText("Avg FPS       = %d\r\n", mTiming.DrawCount() * 1000 / (mTiming.DrawTime() + mTiming.ScreenBltTime()));
    OutputDebugText(stats);

    if (timerPeriod)
        windows.end_timer_period(1);
    // The order matters: what OnRunEnded changes can still be saved, and SaveSettings writes to a
    // store with deferred writes, which the flush then puts on disk.
    OnRunEnded();
    SaveSettings();
    mSettings.FlushRegistry();
}

void TuloAppBase::RunUntilQuit()
{
    while (!mRunState.Shutdown()) {
        // PumpStep refuses to work while this flag is set, which makes nested loops return. The
        // outermost loop has to clear it, or it would spin here without pumping a message.
        mRunState.SetUnwindLoops(false);
        ProcessStep();
    }
}

// Repeats PumpStep until the update count has moved, which may take many passes of pumping,
// drawing and waiting. False means that the loops are being unwound.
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

// Performs one pass of the state cycle pump, update, finishing_update, done, and back to pump.
// StepTimed handles the states after pump and sets done when a draw or wait ends the turn, so
// messages are pumped again before the next update.
bool TuloAppBase::PumpStep(bool* updated)
{
    if (updated)
        *updated = false;
    if (mRunState.UnwindLoops())
        return false;
    mDemo.EndIfDamaged();  // a played demo found out of step ends the program with a message
    if (mTiming.Step() == StepState::done)
        mTiming.SetStepState(StepState::pump);
    mTiming.EnterLoop();
    if (mTiming.Step() == StepState::pump) {
        mLoading.SetLastPumpTick(Now());
        platform::WindowEvent event;
        while (!mRunState.Shutdown() && mServices.windows->next_event(event))
            DispatchWindowEvent(event);
        mDemo.PlayDueDemoRecords();
        ProcessDeferredInput(true);
        // While deferred input is left the state stays at pump, so no update runs before the input
        // has been handled.
        if (mWindowState.DeferredInput().empty())
            mTiming.SetStepState(StepState::update);
    } else if (mTiming.SingleStepState() != 0) {
        // A single step runs one whole update and a draw, then stores 2. Later passes with 2 sleep
        // for one frame time and go back to pumping, so the window still answers while the program
        // stands still.
        if (mTiming.SingleStepState() != 2) {
            mTiming.SetSingleStepState(2);
            StepFrame();
            StepFraction(1.0f);
            DrawFrame();
        } else {
            mServices.clock->sleep_ms(static_cast<std::uint32_t>(mTiming.FrameTime()));
            mTiming.SetStepState(StepState::done);
        }
    } else {
        // The count is compared because StepTimed also returns true for passes that drew, waited
        // or were refused an update.
        const std::int32_t before = mTiming.UpdateCount();
        StepTimed(false);
        if (updated)
            *updated = mTiming.UpdateCount() != before;
    }
    // A move the cursor thread asked for while no frame came.
    if (mDisplayModes.Display())
        (void)mDisplayModes.Display()->ShowCursorMove();
    mSettings.FlushRegistry();  // what this pass changed, in one rewrite
    mTiming.LeaveLoop();
    return true;
}

// Adds the real time since the last check to the pending time, up to the cap: 190 ms pending plus
// 30 ms elapsed gives 200. A last check of 0 means there is none yet, so that call just notes the
// time. The no-catch-up period runs down here by the same real time and stops at 0.
void TuloAppBase::AccumulateElapsedTime()
{
    const std::uint32_t now = Now();
    if (mTiming.LastTimeCheck() != 0) {
        const std::uint32_t elapsed = now - mTiming.LastTimeCheck();
        mTiming.SetPendingTime(std::min(mTiming.PendingTime() + elapsed, kMaxPendingTime));
        if (mTiming.NoCatchUpTime() > 0)
            mTiming.SetNoCatchUpTime(std::max(mTiming.NoCatchUpTime() - static_cast<std::int32_t>(elapsed), 0));
    }
    mTiming.SetLastTimeCheck(now);
}

// Measures how long about one second's worth of updates takes: with a frame time of 10 ms, (10 +
// 999) / 10 gives a window of 100 updates. If the display's wait really paces them, they need
// about 1000 ms.
void TuloAppBase::CheckBrokenVSync(std::uint32_t start)
{
    mTiming.CountVSyncCheckUpdate();
    if (mTiming.VSyncCheckUpdates() < static_cast<std::uint32_t>((mTiming.FrameTime() + 999) / mTiming.FrameTime()))
        return;
    // A window done within 800 ms ran too fast to have been held back by the display. Once the
    // count of such windows reaches 3, display pacing is given up; a slower window sets the count
    // back to 0.
    if (start - mTiming.VSyncCheckTick() <= 800) {
        if (mTiming.CountVSyncCheck() >= 3)
            mTiming.MarkVSyncBroken();
    } else {
        mTiming.SetVSyncCheckCount(0);
    }
    mTiming.SetVSyncCheckTick(start);
    mTiming.SetVSyncCheckUpdates(0);
}

// Carries out one state of the step: an update, its finishing part, or else a draw or a wait. It
// returns false just where a sleep is due and allowSleep forbids it; the other exits return true.
bool TuloAppBase::StepTimed(bool allowSleep)
{
    if (mRunState.ShutdownRequested())
        CloseDown();
    // Updates may follow the display only if presenting really waits for it. A skipped draw
    // presented nothing, and a framed window needs the wait that is not done in software.
    const bool vsyncPacing = !mDemo.PlayingDemo() && mTiming.VSyncUpdates() && !mTiming.DrawSkipped() && !mTiming.VSyncBroken() &&
                             (!mWindowState.FramedWindow() || (mTiming.WaitForVSync() && !mTiming.SoftVSyncWait()));
    double updateLength = 0.0;
    float updatesPerFrame = 1.0f;
    // At 60 Hz, a frame time of 10 ms and a multiplier of 1, an update step lasts 16.67 ms and
    // stands for 1.667 updates; StepVSyncFrames makes up the difference. A multiplier of 0 makes
    // the length infinite, but the pause test below returns before it is used.
    if (mTiming.VSyncUpdates()) {
        updateLength = 1000.0 / mTiming.RefreshRate() / mTiming.UpdateMultiplier();
        updatesPerFrame = static_cast<float>(1000.0 / (mTiming.FrameTime() * mTiming.RefreshRate()));
    } else {
        updateLength = mTiming.FrameTime() / mTiming.UpdateMultiplier();
    }
    if (mDemo.PlayingDemo()) {
        // Playback runs unpaced up to the jump target, silent; a frame is shown once a second of
        // real time.
        if (mCatchUpDrawTick == 0 && (mTiming.UpdateCount() < mDemo.JumpTarget() || mDemo.FastForward()))
            mCatchUpDrawTick = Now();
        // The member flag outlasts this call, since the catch-up returns after each shown frame;
        // without it every call would mute once more and the single Unmute would not balance them.
        if (!mCatchUpMuted && !mDemo.ForceDraw() && (mTiming.UpdateCount() < mDemo.JumpTarget() || mDemo.FastForward())) {
            mSoundLevels.Mute(true);
            mCatchUpMuted = true;
        }
        while ((mTiming.UpdateCount() < mDemo.JumpTarget() || mDemo.FastForward()) && !mRunState.Shutdown()) {
            ResetUpdateTimer(false);
            const std::int32_t before = mTiming.UpdateCount();
            if (StepFrame())
                StepVSyncFrames(updatesPerFrame, false);
            if (mTiming.UpdateCount() == before) {
                mTiming.SetStepState(StepState::done);  // a record is due: back to the message pump, which replays it
                return true;
            }
            if (Now() - mCatchUpDrawTick >= 1000 || mDemo.ForceDraw()) {
                mDemo.SetForceDraw(false);
                mCatchUpDrawTick = Now();
                DrawFrame();
                return true;
            }
        }
        // Reached when the jump target is passed or the run shuts down. The sounds begun in
        // silence are stopped before unmuting, or they would all be heard at once.
        if (mCatchUpMuted) {
            if (mSoundLevels.GetSoundManager())
                mSoundLevels.GetSoundManager()->StopAllInstances();
            mSoundLevels.Unmute(true);
            mCatchUpMuted = false;
        }
    }
    if (mTiming.Paused() || mTiming.UpdateMultiplier() <= 0.0) {
        // Back to pumping messages at the next step: input must still arrive (to unpause or close).
        mTiming.SetStepState(StepState::done);
        ProcessDeferredDeletes();
        return true;
    }
    const std::uint32_t start = Now();
    std::uint32_t slept = 0;
    // With display pacing the time is added in DrawFrame instead, right after the frame is
    // presented.
    if (!vsyncPacing)
        AccumulateElapsedTime();

    bool done = false;
    if (mTiming.Step() == StepState::update) {
        // After ceil(10 x multiplier) updates in a row a frame is drawn before the next one.
        mTiming.CountUpdateSinceDraw();
        const bool drawFirst =
            mTiming.UpdatesSinceDraw() > static_cast<std::int32_t>(std::ceil(10.0 * mTiming.UpdateMultiplier())) && mLoading.Loaded();
        if (!drawFirst) {
            // With display pacing the first update after a draw is due at once, and a further one
            // at three quarters of the length: 16.67 ms gives trunc(12.5), so 12 ms pending.
            // Otherwise a whole length must have built up.
            const bool due = vsyncPacing ? (!mTiming.HadUpdate() || mTiming.PendingTime() >= std::trunc(updateLength * 0.75))
                                         : mTiming.PendingTime() >= updateLength;
            if (due) {
                // The check expects the normal update rate, so other speeds and played demos are
                // left out.
                if (!mDemo.PlayingDemo() && mTiming.UpdateMultiplier() == 1.0)
                    CheckBrokenVSync(start);
                // If StepFrame refuses, the state stays at update and no pending time is spent.
                if (StepFrame())
                    mTiming.SetStepState(StepState::finishing_update);
                mTiming.SetHadUpdate(true);
                done = true;
            }
        }
    } else if (mTiming.Step() == StepState::finishing_update) {
        mTiming.SetStepState(StepState::done);
        StepVSyncFrames(updatesPerFrame, true);
        // The extra 0.2 ms keeps small timing errors from building up a backlog: 20 ms pending
        // less 16.67 and 0.2 leaves 3.13, never below 0.
        if (vsyncPacing)
            mTiming.SetPendingTime(std::max(mTiming.PendingTime() - updateLength - static_cast<double>(0.2f), 0.0));
        else
            mTiming.SpendPendingTime(updateLength);
        if (mTiming.NoCatchUpTime() > 0)
            mTiming.SetPendingTime(0.0);
        done = true;
    }

    // Nothing was due, or a draw has to come first. The turn ends here, and a frame is drawn if an
    // update has run since the last one.
    if (!done) {
        mTiming.SetStepState(StepState::done);
        mTiming.SetUpdatesSinceDraw(0);
        if (mTiming.HadUpdate()) {
            DrawFrame();
        } else {
            // The fraction is cut off: a length of 10 ms with 6.4 pending waits 3 ms. Less than 1
            // ms gives no wait, and the loop goes round again.
            const int wait = static_cast<int>(updateLength - mTiming.PendingTime());
            if (wait > 0) {
                if (!allowSleep) {
                    mTiming.SetIdleWait(static_cast<std::uint32_t>(wait));  // the caller's to sleep
                    return false;
                }
                mTiming.CountSleep();
                mServices.clock->sleep_ms(static_cast<std::uint32_t>(wait));
                slept += static_cast<std::uint32_t>(wait);
            }
        }
    }
    if (mLoading.YieldToLoader()) {
        // While the loader works the main thread sleeps twice as long as it worked, at most 250 ms.
        const auto busy = static_cast<std::int64_t>(Now() - start) - slept;
        // Sleep already done counts towards the total: 40 ms of work after a 10 ms sleep gives 2 x
        // 40 - 10 = 70 ms more. A negative result means that enough was slept.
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

// The caller has already run one update, hence the -1; the remainder is carried between frames.
// With 1.667 per frame from 0, the fraction becomes 0.667 (no extra update), then 1.333 (one
// extra, 0.333 left), then about 1 (one extra): five updates in three frames.
void TuloAppBase::StepVSyncFrames(float updatesPerFrame, bool countSinceDraw)
{
    mTiming.AddVSyncFraction(updatesPerFrame);
    mTiming.AddVSyncFraction(-1.0);
    ProcessDeferredDeletes();
    while (mTiming.VSyncFraction() >= 1.0) {
        mDemo.PlayDueDemoRecords();
        if (countSinceDraw)
            mTiming.CountUpdateSinceDraw();
        // A refused update leaves its share in the fraction, so it is made up later and not lost.
        if (!StepFrame())
            break;
        ProcessDeferredDeletes();
        mTiming.AddVSyncFraction(-1.0);
    }
    StepFraction(updatesPerFrame);
    ProcessDeferredDeletes();
}

bool TuloAppBase::StepFrame()
{
    // The loading work has finished (or never started: no loading thread runs yet). A played
    // demo finishes it where the recording did, and a due record is replayed before updating;
    // once its records have run out, the run steps on by itself.
    const bool recordsLeft = mDemo.PlayingDemo() && mDemo.DemoRecordsLeft();
    const bool loadingFinished =
        mDemo.PlayingDemo() ? mDemo.LoadingDone() || !recordsLeft : (!mLoading.LoadingStarted() || mLoading.LoadingDone());
    // Runs once, at the change to loaded. A recording notes the moment as a 0 bit and a 5-bit
    // kind, the same header as the registry records, so that playback can finish loading at the
    // same update.
    if (loadingFinished && !mLoading.Loaded()) {
        mLoading.SetLoaded(true);
        mLoading.SetYieldToLoader(false);
        OnLoadingDone();
        if (mDemo.RecordingDemo()) {
            mDemo.BeginDemoRecord();
            mDemo.Stream().PutBits(0, 1);
            mDemo.Stream().PutBits(kDemoLoadingDone, 5);
        }
    }
    // Refusing without counting an update sends the caller back to the pump, which replays the due
    // record first. Updating here would put the playback out of step with its recording.
    if (recordsLeft && (mLoading.Loaded() != mDemo.LoadingDone() || mTiming.UpdateCount() == mDemo.LastRecordUpdate()))
        return false;
    if (mTiming.IdlePaused())
        return false;
    StepOnce();
    return true;
}

void TuloAppBase::StepOnce()
{
    mImages.CleanSharedImages();
    // Counted even when minimised, so the update count, by which demo records are timed, moves on
    // although the widgets stand still.
    mTiming.CountUpdate();
    if (!mWindowState.Minimized())
        UpdateWidgets();
    if (mSoundLevels.GetMusicInterface())
        mSoundLevels.GetMusicInterface()->UpdateFades();
}

void TuloAppBase::StepFraction(float fraction)
{
    if (mTiming.VSyncUpdates() && !mWindowState.Minimized())
        UpdateWidgetsFraction(fraction);
}

// Returns true if a frame was presented. Updates do not depend on it, but the flags it leaves
// behind steer the next StepTimed.
bool TuloAppBase::DrawFrame()
{
    if (mTiming.ShowPerfOverlay()) {
        if (mTiming.PerfOverlayKind() == 0) {
            if (mDebugOverlay.CountFrame(Now()) || !mDebugOverlay.BoxImage(DebugOverlay::kValueBox))
                mDebugOverlay.PaintBox(this, DebugOverlay::kValueBox, mDebugOverlay.FpsText());
        } else {
            mDebugOverlay.PaintBox(this, DebugOverlay::kValueBox,
                                   DebugOverlay::MouseText(mWidgetManager->mLastX, mWidgetManager->mLastY));
        }
        if (mDemo.PlayingDemo() && mDebugOverlay.DemoTimeDue(Now(), mTiming.UpdateMultiplier()))
            mDebugOverlay.PaintBox(this, DebugOverlay::kTimeBox,
                                   DebugOverlay::DemoTimeText(mDemo.Length(), mTiming.UpdateCount(), mTiming.FrameTime()));
    }
    if (Now() - mLastIdleCheck > 1000) {
        mLastIdleCheck = Now();
        CheckIdleForScreenSaver(mLastIdleCheck);
    }
    if (mTiming.IdlePaused())
        return false;
    const std::uint32_t drawStart = Now();
    mTiming.SetInDraw(true);
    const bool drew = DrawDirtyWidgets();
    mTiming.SetInDraw(false);
    const std::uint32_t drawTime = Now() - drawStart;
    const std::uint32_t now = Now();
    // An unchanged screen is still presented once a second.
    if ((!drew && now - mTiming.LastPresentTick() < 1000 && !mTiming.ForcePresent()) || Before(now, mTiming.NextDrawTick())) {
        mTiming.SetHadUpdate(false);
        // Nothing was presented, so nothing waited for the display: the next step is paced by the
        // clock instead.
        mTiming.SetDrawSkipped(true);
        return false;
    }
    mTiming.SetDrawSkipped(false);
    mTiming.CountDraw(static_cast<std::int32_t>(drawTime));
    // The software wait fills up the refresh period: at 60 Hz it is 16 ms, so a frame 5 ms after
    // the last one sleeps 11 ms.
    if (mTiming.WaitForVSync() && mWindowState.FramedWindow() && mTiming.SoftVSyncWait() && mTiming.RefreshRate() > 0) {
        const std::uint32_t period = 1000u / static_cast<std::uint32_t>(mTiming.RefreshRate());
        const std::uint32_t since = Now() - mTiming.LastPresentTick();
        if (since < period)
            mServices.clock->sleep_ms(period - since);
    }
    if (mTiming.ShowPerfOverlay())
        DrawPerfOverlay();
    // Taken before presenting, so that the difference below is the time PresentFrame took, with
    // the time accounting after it.
    mTiming.SetLastPresentTick(Now());
    PresentFrame(nullptr);
    AccumulateElapsedTime();
    const std::uint32_t after = Now();
    mTiming.SetScreenBltTime(static_cast<std::int32_t>(after - mTiming.LastPresentTick()));
    if (mLoading.LoadingStarted() && !mLoading.LoadingDone()) {
        // While loading, frames are spaced by at least 50 ms.
        mTiming.DelayNextDrawTick(std::max<std::uint32_t>(drawTime, 15) + 35);
        // If the delayed tick has already passed, the spacing restarts from now, so lateness is
        // not carried into later frames.
        if (!Before(after, mTiming.NextDrawTick()))
            mTiming.SetNextDrawTick(after);
    } else {
        mTiming.SetNextDrawTick(after);
    }
    mTiming.SetHadUpdate(false);
    mTiming.SetForcePresent(false);
    return true;
}

// Draws onto the finished frame just before it is presented, at the bottom right, with the time
// box 5 pixels above the value box. Without a frame image or a painted value box it does nothing.
void TuloAppBase::DrawPerfOverlay()
{
    DDImage* frame = mDisplayModes.Display() ? mDisplayModes.Display()->GetFrameImage() : nullptr;
    Image* value = mDebugOverlay.BoxImage(DebugOverlay::kValueBox);
    if (!frame || !value)
        return;
    Graphics g(frame);
    const int x = mWindowState.Width() - DebugOverlay::kBoxWidth - DebugOverlay::kMargin;
    const int y = mWindowState.Height() - value->GetHeight() - DebugOverlay::kMargin;
    g.DrawImage(value, x, y);
    if (Image* time = mDebugOverlay.BoxImage(DebugOverlay::kTimeBox); time && mDemo.PlayingDemo())
        g.DrawImage(time, x, y - time->GetHeight() - 5);
}

}  // namespace Tulo
