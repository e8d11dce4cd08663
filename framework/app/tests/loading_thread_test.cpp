#include "framework/app/cursor_thread.h"
#include "framework/testing/test_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
    app.StartLoadingThread();
    app.StartLoadingThread();  // once only
    EXPECT_TRUE(app.mLoadingStarted);
    EXPECT_TRUE(app.mYieldToLoader);
    EXPECT_TRUE(app.StepFrame());
    EXPECT_FALSE(app.mLoaded);  // still loading: updates run, the hand-over waits

    app.go = true;
    app.WaitForLoadingThread();
    EXPECT_TRUE(app.mLoadingDone);
    EXPECT_EQ(app.loads, 1);
    EXPECT_TRUE(app.StepFrame());
    EXPECT_TRUE(app.mLoaded);
    EXPECT_FALSE(app.mYieldToLoader);
    EXPECT_EQ(app.doneHooks, 1);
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

// Counts what the cursor thread asks of the display.
class CursorApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    std::atomic<int> moves{0};
    std::atomic<int> lastX{0};

protected:
    void SetCursorPosNow(int x, int) override
    {
        lastX = x;
        ++moves;
    }
};

TEST(CursorThread, FollowsThePlayedMouseAndEndsWithTheApplication)
{
    platform::HeadlessServices headless;
    auto app = std::make_unique<CursorApp>(headless);
    app->mPlayingDemo = true;
    app->mDemoMouseX = 40;
    app->mNextDrawTick = 1000;  // ahead of the clock: the cursor moves at once
    app->StartCursorThread();
    app->StartCursorThread();  // once only
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app->moves == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(app->lastX, 40);
    EXPECT_TRUE(app->mCursorThreadRunning);
    app->CloseDown();
    EXPECT_FALSE(app->mCursorThreadRunning);
    app.reset();
}

}  // namespace
