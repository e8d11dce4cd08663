#include "main/frame_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(FrameWatchdog, FiresOnceWhenNoFrameIsDrawnForTheTimeAllowed)
{
    std::atomic<int> hangs{0};
    kovra::game::FrameWatchdog watchdog([] { return std::uint64_t{7}; }, 50ms,
                                        [&](std::chrono::milliseconds stalled) {
                                            EXPECT_GE(stalled, 50ms);
                                            ++hangs;
                                        });
    // Generous: the machine may be busy; the watchdog only has to fire at some point.
    for (int i = 0; i < 500 && !watchdog.fired(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(watchdog.fired());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(hangs.load(), 1);
}

TEST(FrameWatchdog, StaysQuietWhileFramesAreDrawn)
{
    std::atomic<std::uint64_t> frames{0};
    bool fired = false;
    {
        kovra::game::FrameWatchdog watchdog([&] { return frames.load(); }, 2000ms,
                                            [&](std::chrono::milliseconds) { fired = true; });
        for (int i = 0; i < 30; ++i) {
            ++frames;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_FALSE(watchdog.fired());
    }  // stopping it does not wait for the time allowed
    EXPECT_FALSE(fired);
}

TEST(FrameWatchdogDeathTest, TheProgramsHandlerSaysHangAndEndsTheLoopsThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            kovra::game::FrameWatchdog watchdog([] { return std::uint64_t{0}; }, 50ms, kovra::game::abort_thread_on_hang());
            std::this_thread::sleep_for(30s);  // the loop, stuck: the watchdog ends it long before
        },
        "kovra: hang: no frame drawn for 0 s");
}

}  // namespace
