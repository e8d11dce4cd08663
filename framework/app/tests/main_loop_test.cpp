#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"

#include "framework/app/loop_pause.h"

#include <gtest/gtest.h>

namespace {

using Tulo::testing::TestApp;

// Headless services whose clock has run five seconds, so that no time of a test is near zero.
struct RunningServices : platform::HeadlessServices {
    RunningServices() { clock.advance(5000); }
};

// Runs loop steps for `ms` of virtual time; each pass of the loop costs 100 microseconds.
void run_for(TestApp& app, std::uint32_t ms)
{
    const std::uint32_t end = app.clock.now_ms() + ms;
    while (static_cast<std::int32_t>(app.clock.now_ms() - end) < 0) {
        ASSERT_TRUE(app.PumpStep(nullptr));
        app.clock.advance_us(100);
    }
}

// Loop steps without any time passing.
void run_steps(TestApp& app, int steps)
{
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(app.PumpStep(nullptr));
}

TEST(MainLoop, UpdatesKeepToTheClockWhateverTheFrameTime)
{
    const struct {
        const char* name;
        double multiplier;
        std::uint64_t present_us;
        int updates_per_second;
        int tolerance;
    } cases[] = {
        {"60 Hz present", 1.0, 16'667, 100, 1},
        {"instant present", 1.0, 0, 100, 1},
        {"slow present within the cap", 1.0, 100'000, 100, 1},
        {"half speed", 0.5, 16'667, 50, 1},
        {"double speed", 2.0, 16'667, 200, 2},
        // A frame of 300 ms exceeds the 200 ms cap: the game slows down instead of racing,
        // running at most ten updates between frames.
        {"present slower than the cap", 1.0, 300'000, 33, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningServices headless;
        TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetUpdateMultiplier(app.Timing(), c.multiplier);
        app.present_us = c.present_us;
        app.ResetUpdateTimer(false);
        run_for(app, 1000);  // settle
        const int before = app.Timing().UpdateCount();
        run_for(app, 3000);
        const double per_second = (app.Timing().UpdateCount() - before) / 3.0;
        EXPECT_NEAR(per_second, c.updates_per_second, c.tolerance);
        EXPECT_GT(app.Timing().DrawCount(), 0);
    }
}

TEST(MainLoop, AStallIsCaughtUpOnlyToTheCap)
{
    RunningServices headless;
    TestApp app(headless);
    app.ResetUpdateTimer(false);
    run_for(app, 500);
    run_steps(app, 50);  // consume what is pending
    const int before = app.Timing().UpdateCount();
    const int draws_before = app.Timing().DrawCount();
    headless.clock.advance(1000);
    run_steps(app, 500);
    EXPECT_EQ(app.Timing().UpdateCount() - before, 20);  // 200 ms of updates, not 1000
    EXPECT_EQ(app.Timing().DrawCount() - draws_before, 2);  // a frame after every ten updates
    headless.clock.advance(10);
    run_steps(app, 50);
    EXPECT_EQ(app.Timing().UpdateCount() - before, 21);
}

TEST(MainLoop, NoUpdatesWhileStoppedYetMessagesArePumped)
{
    const struct {
        const char* name;
        double multiplier;
        bool paused;
    } cases[] = {{"multiplier 0", 0.0, false}, {"negative multiplier", -1.0, false}, {"paused", 1.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningServices headless;
        TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetUpdateMultiplier(app.Timing(), c.multiplier);
        Tulo::testing::AppPartsAccess::SetPaused(app.Timing(), c.paused);
        app.MakeMainWindow();
        headless.windows.script(Tulo::InputEvent::press(Tulo::InputKind::key_down, 'A'), 5200);
        app.ResetUpdateTimer(false);
        run_for(app, 1000);
        EXPECT_EQ(app.Timing().UpdateCount(), 0);
        EXPECT_EQ(headless.windows.scripted_left(), 0u);
        EXPECT_TRUE(app.Window().DeferredInput().empty());
    }
}

TEST(MainLoop, NoCatchUpDropsPendingTimeForASecond)
{
    RunningServices headless;
    TestApp app(headless);
    app.ResetUpdateTimer(true);
    headless.clock.advance(150);
    run_steps(app, 20);
    EXPECT_EQ(app.Timing().UpdateCount(), 1);  // the first update drops the rest
    EXPECT_EQ(app.Timing().PendingTime(), 0.0);
}

TEST(MainLoop, StepTimedNeverSleepsWhenNotAllowed)
{
    RunningServices headless;
    TestApp app(headless);
    app.ResetUpdateTimer(false);
    Tulo::testing::AppPartsAccess::SetStepState(app.Timing(), Tulo::StepState::update);
    Tulo::testing::AppPartsAccess::SetHadUpdate(app.Timing(), false);
    const std::uint32_t t = headless.clock.now_ms();
    EXPECT_FALSE(app.StepTimed(false));  // nothing due: it would sleep
    EXPECT_EQ(headless.clock.now_ms(), t);
    // The caller is told how long, once: a pass that found no wait has none to sleep.
    EXPECT_EQ(app.Timing().TakeIdleWait(), 10u);
    EXPECT_EQ(app.Timing().TakeIdleWait(), 0u);
    Tulo::testing::AppPartsAccess::SetStepState(app.Timing(), Tulo::StepState::update);
    EXPECT_TRUE(app.StepTimed(true));
    EXPECT_EQ(headless.clock.now_ms(), t + 10);
    EXPECT_EQ(app.Timing().SleepCount(), 1);
}

TEST(MainLoop, RestsAfterAPassOnlyWhenNothingIsDue)
{
    using Tulo::PassWork;
    const struct {
        bool realClock;
        PassWork work;
        std::uint32_t idleWait;
        std::uint32_t pause;
    } cases[] = {
        {true, PassWork::pumped, 0, 0},           // the update check follows at once
        {true, PassWork::finished_update, 0, 0},  // the draw follows
        {true, PassWork::drew, 0, 0},             // the input since, then the update check
        {true, PassWork::updated, 0, 0},
        {true, PassWork::idle, 0, 1},             // paused: no spinning
        {true, PassWork::idle, 12, 12},           // until the next update is due
        {true, PassWork::drew, 7, 7},
        {false, PassWork::pumped, 0, 1},          // a virtual clock's passes stay a millisecond apart
        {false, PassWork::idle, 12, 1},
        {false, PassWork::updated, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.realClock << ' ' << static_cast<int>(c.work) << ' ' << c.idleWait);
        EXPECT_EQ(Tulo::PauseAfterPass(c.realClock, c.work, c.idleWait), c.pause);
    }
}

TEST(MainLoop, UnchangedScreenIsPresentedOnceASecond)
{
    RunningServices headless;
    TestApp app(headless);
    app.widgetsDirty = false;
    app.ResetUpdateTimer(false);
    run_for(app, 3050);
    EXPECT_NEAR(app.presents, 3, 1);
    EXPECT_NEAR(app.Timing().UpdateCount(), 305, 2);
}

TEST(MainLoop, VSyncPacingSwitchesOffAfterThreeQuickSeconds)
{
    RunningServices headless;
    TestApp app(headless);
    app.Timing().LockUpdatesToRefresh();
    Tulo::testing::AppPartsAccess::SetFramedWindow(app.Window(), false);
    Tulo::testing::AppPartsAccess::SetRefreshRate(app.Timing(), 100);
    // Each refresh "waits" only 5 ms: a game second takes 500 ms.
    app.present_us = 5000;
    app.ResetUpdateTimer(false);
    run_for(app, 1400);
    EXPECT_FALSE(app.Timing().VSyncBroken());
    run_for(app, 1000);
    EXPECT_TRUE(app.Timing().VSyncBroken());
    // Without pacing the updates follow the clock again.
    const int before = app.Timing().UpdateCount();
    run_for(app, 1000);
    EXPECT_NEAR(app.Timing().UpdateCount() - before, 100, 1);
}

struct Tracked : Tulo::DeferredDelete {
    explicit Tracked(bool& deleted) : deleted(deleted) {}
    ~Tracked() override { deleted = true; }
    bool& deleted;
};

TEST(MainLoop, ObjectDeletedLaterSurvivesUntilItsLoopLevelEnds)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    bool deleted = false;
    Tulo::testing::AppPartsAccess::SetLoopDepth(app.Timing(), 2);
    app.DeleteWidgetLater(std::make_unique<Tracked>(deleted));
    Tulo::testing::AppPartsAccess::SetLoopDepth(app.Timing(), 3);  // a loop nested deeper still runs
    app.ProcessDeferredDeletes();
    EXPECT_FALSE(deleted);
    Tulo::testing::AppPartsAccess::SetLoopDepth(app.Timing(), 2);
    app.ProcessDeferredDeletes();
    EXPECT_TRUE(deleted);
}

TEST(MainLoop, CloseRequestedFromAnotherThreadHappensOnTheLoop)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    Tulo::testing::AppPartsAccess::SetMainThreadId(app.RunState(), 1);  // not this thread
    app.CloseDown();
    EXPECT_TRUE(app.RunState().ShutdownRequested());
    EXPECT_FALSE(app.RunState().Shutdown());
    Tulo::testing::AppPartsAccess::SetMainThreadId(app.RunState(), 0);
    app.StepTimed(true);
    EXPECT_TRUE(app.RunState().Shutdown());
    EXPECT_FALSE(app.PumpStep(nullptr));  // loops unwind
}

}  // namespace

namespace {

TEST(MainLoop, PlaybackRunsUnpacedToItsTarget)
{
    RunningServices headless;
    TestApp app(headless);
    app.MakeMainWindow();
    // A recording whose loading finished at once and whose next record comes at the end.
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 0);
    app.Demo().Stream().PutBits(0, 4 + 1);
    app.Demo().Stream().PutBits(9, 5);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 20005);
    std::string name = app.Product().mProductName;
    app.Demo().SyncDemoText(name);
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), false);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 0);
    Tulo::testing::AppPartsAccess::SetLastRecordUpdate(app.Demo(), 0);

    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetLength(app.Demo(), 20005);
    app.MainWindowInput(Tulo::InputEvent::typed(u'9').to(app.Window().MainWindow()));  // 5 seconds before the end
    app.ResetUpdateTimer(false);
    app.Demo().PlayDueDemoRecords();
    EXPECT_TRUE(app.StepTimed(false));
    EXPECT_EQ(app.Timing().UpdateCount(), 15);  // a filler record is due: replayed before the next update
    while (app.Timing().UpdateCount() < 19505)
        ASSERT_TRUE(app.PumpStep(nullptr));
    EXPECT_EQ(app.Timing().UpdateCount(), 19505);  // no time passed, yet every update ran
    const int draws = app.Timing().DrawCount();
    app.MainWindowInput(Tulo::InputEvent::typed(u'n').to(app.Window().MainWindow()));  // one step, shown at once
    EXPECT_TRUE(app.StepTimed(false));
    EXPECT_EQ(app.Timing().UpdateCount(), 19506);
    EXPECT_EQ(app.Timing().DrawCount(), draws + 1);
}

}  // namespace
