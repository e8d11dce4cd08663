#include "framework/app/cursor_thread.h"
#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Tulo::CursorUpdate;

// The loading work waits for the test's go, so each step of the hand-off is seen in turn.
class LoadingApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    std::atomic<bool> go{false};
    std::atomic<int> loads{0};
    int doneHooks = 0;

protected:
    void LoadingWork() override
    {
        ++loads;
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void OnLoadingDone() override { ++doneHooks; }
};

TEST(LoadingThread, TheMainLoopTakesOverWhenTheWorkIsDone)
{
    platform::HeadlessServices headless;
    LoadingApp app(headless);
    app.Loading().StartLoadingThread();
    app.Loading().StartLoadingThread();  // once only
    EXPECT_TRUE(app.Loading().LoadingStarted());
    EXPECT_TRUE(app.Loading().YieldToLoader());
    EXPECT_TRUE(app.StepFrame());
    EXPECT_FALSE(app.Loading().Loaded());  // still loading: updates run, the hand-over waits

    app.go = true;
    app.Loading().WaitForLoadingThread();
    EXPECT_TRUE(app.Loading().LoadingDone());
    EXPECT_EQ(app.loads, 1);
    EXPECT_TRUE(app.StepFrame());
    EXPECT_TRUE(app.Loading().Loaded());
    EXPECT_FALSE(app.Loading().YieldToLoader());
    EXPECT_EQ(app.doneHooks, 1);
}

// A loop that ends by an exception while the loading work runs: the run loop waits for the
// loading thread before the exception leaves it, so a class derived from the application is never
// torn down under its LoadingWork.
TEST(LoadingThread, EndsWithTheRunLoopThatThrows)
{
    struct Events {
        std::mutex lock;
        std::vector<std::string> seen;
        void Add(std::string what)
        {
            const std::lock_guard guard(lock);
            seen.push_back(std::move(what));
        }
    };
    class ThrowingLoopApp final : public Tulo::testing::TestApp {
    public:
        ThrowingLoopApp(platform::HeadlessServices& headless, Events& events) : TestApp(headless), mEvents(events) {}
        std::atomic<bool> loopThrew{false};

    protected:
        void LoadingWork() override
        {
            while (!loopThrew)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Long past the moment the exception leaves the loop, had the loop not waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            mEvents.Add("loading work ended");
        }
        void RunUntilQuit() override
        {
            loopThrew = true;
            throw std::runtime_error("the loop failed");
        }

    private:
        Events& mEvents;
    };
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", home.path().string());
    platform::HeadlessServices headless;
    Events events;
    auto app = std::make_unique<ThrowingLoopApp>(headless, events);
    ASSERT_TRUE(app->Loading().StartsLoadingThread());
    EXPECT_THROW(app->RunLoop(), std::runtime_error);
    events.Add("run loop left");
    EXPECT_TRUE(app->Loading().LoadingDone());
    EXPECT_FALSE(app->Loading().CursorThreadRunning());
    app.reset();
    const std::lock_guard guard(events.lock);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loading work ended", "run loop left"}));
}

TEST(CursorThread, MovesTheCursorAtOnceOnlyWhenFramesAreLate)
{
    const struct {
        const char* name;
        bool moved;
        std::uint32_t now, nextDraw;
        CursorUpdate expect;
    } cases[] = {
        {"still", false, 1000, 990, CursorUpdate::none},
        {"frames every 16 ms", true, 1016, 1000, CursorUpdate::store},
        {"just within the slack", true, 1021, 1000, CursorUpdate::store},
        {"no frame for 22 ms", true, 1022, 1000, CursorUpdate::move_now},
        {"loading: next draw ahead", true, 1000, 1040, CursorUpdate::move_now},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tulo::DecideCursorUpdate(c.moved, c.now, c.nextDraw, 16), c.expect);
    }
}

// Counts what the cursor thread asks of the display, and keeps every position it asked for.
class CursorApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    std::atomic<int> moves{0};
    std::atomic<int> lastX{0};

    std::vector<std::pair<int, int>> Positions()
    {
        const std::lock_guard guard(lock);
        return positions;
    }

protected:
    void SetCursorPosNow(int x, int y) override
    {
        {
            const std::lock_guard guard(lock);
            positions.emplace_back(x, y);
        }
        lastX = x;
        ++moves;
    }

private:
    std::mutex lock;
    std::vector<std::pair<int, int>> positions;
};

// Waits (in real time: the cursor thread runs on its own) until the app has moved the cursor
// `count` times, for at most a few seconds.
void WaitForMoves(CursorApp& app, int count)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app.moves < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(CursorThread, AWindowDestroyedUnderItIsNotFollowed)
{
    platform::HeadlessServices headless;
    CursorApp app(headless);
    app.MakeMainWindow();
    const platform::WindowHandle window = app.Window().MainWindow();
    const platform::ScreenRect client = headless.windows.client_rect_on_screen(window);
    ASSERT_NE(client, platform::ScreenRect{});
    headless.windows.set_cursor(client.left + 5, client.top + 7);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app.Timing(), 1000000);  // ahead of the clock: every move is drawn at once
    app.Loading().StartCursorThread();
    WaitForMoves(app, 1);
    ASSERT_EQ(app.Positions(), (std::vector<std::pair<int, int>>{{5, 7}}));

    // The moment the cursor thread has read the handle and the main thread destroys the window:
    // the window is gone and its rectangle with it; the screen position is no client position.
    headless.windows.destroy_window(window);
    Tulo::testing::AppPartsAccess::SetMainWindow(app.Window(), window);
    headless.windows.set_cursor(client.left + 9, client.top + 9);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Tulo::testing::AppPartsAccess::SetMainWindow(app.Window(), platform::no_window);
    app.CloseDown();
    EXPECT_EQ(app.Positions(), (std::vector<std::pair<int, int>>{{5, 7}}));
}

// A derived application stops the cursor thread before its own members go: once stopped, the
// thread follows nothing more, the application's shutdown is still to come, and the thread can
// be started again.
TEST(CursorThread, StopsBeforeTheApplicationIsTornDownAndCanStartAgain)
{
    platform::HeadlessServices headless;
    CursorApp app(headless);
    app.MakeMainWindow();
    const platform::ScreenRect client = headless.windows.client_rect_on_screen(app.Window().MainWindow());
    headless.windows.set_cursor(client.left + 5, client.top + 7);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app.Timing(), 1000000);  // ahead of the clock: every move is drawn at once
    app.Loading().StartCursorThread();
    WaitForMoves(app, 1);
    ASSERT_EQ(app.moves, 1);

    app.Loading().StopCursorThread();
    EXPECT_FALSE(app.Loading().CursorThreadRunning());
    EXPECT_FALSE(app.RunState().Shutdown());
    headless.windows.set_cursor(client.left + 9, client.top + 9);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(app.moves, 1);

    app.Loading().StartCursorThread();
    WaitForMoves(app, 2);
    EXPECT_EQ(app.Positions(), (std::vector<std::pair<int, int>>{{5, 7}, {9, 9}}));
    app.CloseDown();
}

// The main thread remakes the window, changes the refresh rate and starts and stops a demo while
// the cursor thread follows the mouse: every position is a client position (a thread sanitizer
// build also checks that nothing is shared unguarded).
TEST(CursorThread, FollowsTheMouseWhileTheMainThreadRemakesTheWindow)
{
    platform::HeadlessServices headless;
    CursorApp app(headless);
    app.MakeMainWindow();
    const platform::ScreenRect client = headless.windows.client_rect_on_screen(app.Window().MainWindow());
    headless.windows.set_cursor(client.left + 5, client.top + 7);
    Tulo::testing::AppPartsAccess::SetDemoMouseX(app.Demo(), 5);
    Tulo::testing::AppPartsAccess::SetDemoMouseY(app.Demo(), 7);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app.Timing(), 1000000);
    app.Loading().StartCursorThread();
    for (int round = 0; round < 60; ++round) {
        const int x = 5 + round % 2;
        headless.windows.set_cursor(client.left + x, client.top + 7);
        Tulo::testing::AppPartsAccess::SetDemoMouseX(app.Demo(), x);
        Tulo::testing::AppPartsAccess::SetDemoMouseY(app.Demo(), 7);
        Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), round % 3 == 0);
        Tulo::testing::AppPartsAccess::SetRefreshRate(app.Timing(), round % 4 == 0 ? 0 : 60);
        app.MakeMainWindow();
        ASSERT_EQ(headless.windows.client_rect_on_screen(app.Window().MainWindow()), client);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A last move the cursor thread must see, however little it ran meanwhile.
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), false);
    headless.windows.set_cursor(client.left + 8, client.top + 7);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app.lastX != 8 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app.CloseDown();
    const auto positions = app.Positions();
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), std::make_pair(8, 7));
    for (const auto& [x, y] : positions) {
        EXPECT_TRUE(x == 5 || x == 6 || x == 8) << x;
        EXPECT_EQ(y, 7);
    }
}

// The program's own cursor thread and display: the thread only stores where the mouse went, under
// the display's lock; the main loop's next pass moves the cursor there on the screen, and only
// the main thread ever draws (a window's renderer belongs to it).
TEST(CursorThread, StoresThePositionForTheMainLoopToShow)
{
    platform::HeadlessServices headless;
    const auto displayServices = platform::make_headless_display_services(headless.windows, headless.clock);
    const auto& device = static_cast<const platform::HeadlessDisplay&>(*displayServices->display);
    Tulo::MemoryImage cursor(nullptr);
    const std::vector<std::uint32_t> red(64, 0xFFFF0000);
    cursor.AssignBits(red.data(), 8, 8, true);
    Tulo::testing::TestApp app(headless);
    app.Window().SizeDrawingArea(160, 120);
    app.DisplayModes().UseDisplayDevices(displayServices.get());
    app.MakeMainWindow();
    Tulo::DDInterface& display = *app.DisplayModes().Display();
    ASSERT_TRUE(display.SetCursorImage(&cursor));
    ASSERT_TRUE(display.Redraw(nullptr));  // the cursor shown at (0, 0)
    const auto shows = [&](int x, int y) { return device.last_frame().at(x, y) == 0xFFFF0000u; };
    ASSERT_TRUE(shows(2, 2));
    ASSERT_FALSE(shows(50, 40));

    const platform::ScreenRect client = headless.windows.client_rect_on_screen(app.Window().MainWindow());
    headless.windows.set_cursor(client.left + 50, client.top + 40);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app.Timing(), 1000000);  // ahead of the clock: the move is wanted at once
    app.Loading().StartCursorThread();
    const auto stored = [&] {
        const std::lock_guard lock(display.DisplayLock());
        return display.mCursorX == 50 && display.mCursorY == 40;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stored() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(stored());

    (void)app.PumpStep(nullptr);
    EXPECT_TRUE(shows(50, 40));
    EXPECT_FALSE(shows(2, 2)) << "no trace at the old place";
    app.CloseDown();
    EXPECT_EQ(device.shown_from_other_threads(), 0);
}

TEST(CursorThread, FollowsThePlayedMouseAndEndsWithTheApplication)
{
    platform::HeadlessServices headless;
    auto app = std::make_unique<CursorApp>(headless);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app->Demo(), true);
    Tulo::testing::AppPartsAccess::SetDemoMouseX(app->Demo(), 40);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app->Timing(), 1000);  // ahead of the clock: the cursor moves at once
    app->Loading().StartCursorThread();
    app->Loading().StartCursorThread();  // once only
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app->moves == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(app->lastX, 40);
    EXPECT_TRUE(app->Loading().CursorThreadRunning());
    app->CloseDown();
    EXPECT_FALSE(app->Loading().CursorThreadRunning());
    app.reset();
}

// The run loop ends the cursor thread as it returns, also when the run was not shut down (an
// application whose loop body returns on its own): a class derived from the application is torn
// down while nothing else calls into it.
TEST(CursorThread, EndsWithTheRunLoop)
{
    class OneMoveApp final : public CursorApp {
    public:
        using CursorApp::CursorApp;

    protected:
        void RunUntilQuit() override { WaitForMoves(*this, 1); }
    };
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config("KOVRA_CONFIG_HOME", home.path().string());
    platform::HeadlessServices headless;
    OneMoveApp app(headless);
    Tulo::testing::AppPartsAccess::SetStartLoadingThread(app.Loading(), false);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetDemoMouseX(app.Demo(), 40);
    Tulo::testing::AppPartsAccess::SetNextDrawTick(app.Timing(), 1000000);  // ahead of the clock: every move is drawn at once
    app.RunLoop();
    ASSERT_EQ(app.moves, 1);
    EXPECT_FALSE(app.RunState().Shutdown());
    EXPECT_FALSE(app.Loading().CursorThreadRunning());
    Tulo::testing::AppPartsAccess::SetDemoMouseX(app.Demo(), 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(app.moves, 1) << "the mouse followed after the loop";
    app.CloseDown();
}

}  // namespace
