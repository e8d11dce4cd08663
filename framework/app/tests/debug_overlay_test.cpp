#include "framework/app/debug_overlay.h"
#include "framework/app/idle_pause.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugOverlay, FrameRateShowsZeroAtOnceThenOncePerSecond)
{
    Tulo::DebugOverlay overlay;
    overlay.Restart(5000);
    EXPECT_TRUE(overlay.CountFrame(5000));
    EXPECT_EQ(overlay.FpsText(), "FPS: 0");
    for (int i = 1; i < 60; ++i)
        EXPECT_FALSE(overlay.CountFrame(5000 + static_cast<std::uint32_t>(i) * 16));
    EXPECT_TRUE(overlay.CountFrame(6005));  // 60 frames in 1005 ms: 59.7 + 0.5 truncated
    EXPECT_EQ(overlay.FramesPerSecond(), 60);
}

TEST(DebugOverlay, DemoTimeLeft)
{
    EXPECT_EQ(Tulo::DebugOverlay::DemoTimeText(400000, 34900, 10), "01:00:51");
    EXPECT_EQ(Tulo::DebugOverlay::MouseText(-3, 480), "-3,480");
    Tulo::DebugOverlay overlay;
    EXPECT_TRUE(overlay.DemoTimeDue(1000, 2.0));
    EXPECT_FALSE(overlay.DemoTimeDue(1499, 2.0));
    EXPECT_TRUE(overlay.DemoTimeDue(1500, 2.0));  // every 500 ms at double speed
}

TEST(IdlePause, PausesAfterTheScreenSaverTimeoutAndResumesOnInput)
{
    Tulo::ScreenSaverSettings settings{2, true, false, std::nullopt};
    Tulo::IdlePause pause([&] { return settings; });
    std::uint32_t lastInput = 0;
    EXPECT_FALSE(pause.Check(500, lastInput));
    EXPECT_EQ(pause.ThresholdMs(), 1000);  // a 2-second timeout still gives one second
    EXPECT_FALSE(pause.IsIdle());
    EXPECT_FALSE(pause.Check(1001, lastInput));
    EXPECT_TRUE(pause.IsIdle());
    lastInput = 1500;
    EXPECT_TRUE(pause.Check(1600, lastInput));  // back: redraw everything
    EXPECT_FALSE(pause.IsIdle());

    // The system's own last-input time counts, and a disabled screen saver ends the pause.
    settings = {60, true, std::nullopt, 100u};
    Tulo::IdlePause second([&] { return settings; });
    lastInput = 0;
    EXPECT_FALSE(second.Check(200000, lastInput));
    EXPECT_EQ(lastInput, 100u);
    EXPECT_TRUE(second.IsIdle());
    settings.enabled = false;
    EXPECT_FALSE(second.Check(211000, lastInput));
    EXPECT_FALSE(second.IsIdle());

    Tulo::IdlePause none;  // no query: no screen saver known, never a pause
    lastInput = 0;
    EXPECT_FALSE(none.Check(10'000'000, lastInput));
    EXPECT_FALSE(none.IsIdle());
}

TEST(IdlePause, TheApplicationNeitherUpdatesNorDrawsWhileIdle)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    Tulo::testing::AppPartsAccess::SetIdlePause(app.Timing(), Tulo::IdlePause([] { return Tulo::ScreenSaverSettings{5, true, false, std::nullopt}; }));
    headless.clock.advance(10000);
    Tulo::testing::AppPartsAccess::SetLastInputTime(app.Window(), 0);
    EXPECT_FALSE(app.DrawFrame());
    EXPECT_FALSE(app.StepFrame());
    const int updates = app.Timing().UpdateCount();
    Tulo::testing::AppPartsAccess::SetLastInputTime(app.Window(), app.Now());  // the user is back
    headless.clock.advance(1001);
    EXPECT_TRUE(app.DrawFrame());
    EXPECT_TRUE(app.StepFrame());
    EXPECT_EQ(app.Timing().UpdateCount(), updates + 1);

    Tulo::testing::AppPartsAccess::SetWindowed(app.Window(), false);  // full screen: never paused
    Tulo::testing::AppPartsAccess::SetLastInputTime(app.Window(), 0);
    headless.clock.advance(100000);
    EXPECT_TRUE(app.StepFrame());
}

TEST(IdlePause, TheApplicationAsksItsWindowSystemAboutTheScreenSaver)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    // Nothing to ask (headless): the program never pauses, however long the user is away.
    headless.clock.advance(600000);
    Tulo::testing::AppPartsAccess::SetLastInputTime(app.Window(), 0);
    (void)app.DrawFrame();
    EXPECT_TRUE(app.StepFrame());

    // The system's screen saver starts after a minute; the user has been away 70 seconds. The
    // settings are read again 10 s after the last read.
    platform::ScreenSaverState away{60, true, false, 70000u};
    headless.windows.set_screen_saver_state(away);
    headless.clock.advance(10001);
    (void)app.DrawFrame();
    EXPECT_FALSE(app.StepFrame());
    EXPECT_FALSE(app.DrawFrame());

    // The system saw input half a second ago: the program goes on at its next check.
    away.idle_ms = 500u;
    headless.windows.set_screen_saver_state(away);
    headless.clock.advance(1001);
    (void)app.DrawFrame();
    EXPECT_TRUE(app.StepFrame());
    EXPECT_EQ(app.Window().LastInputTime(), app.Now() - 500);
}

}  // namespace
