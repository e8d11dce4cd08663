#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::WindowMessage;

std::vector<WindowMessage> drain(platform::WindowSystem& windows)
{
    std::vector<WindowMessage> got;
    WindowMessage m;
    while (windows.next_message(m))
        got.push_back(m);
    return got;
}

TEST(HeadlessWindowSystem, DeliversScriptedInputWhenTheClockReachesIt)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.client_width = 640, .client_height = 480, .visible = true});
    ASSERT_NE(main, platform::no_window);
    windows.script({platform::no_window, platform::wm_keydown, platform::vk_space, 0}, 0);
    windows.script({platform::no_window, platform::wm_mousemove, 0, platform::make_lparam(10, -3)}, 50);
    windows.script({main, platform::wm_keyup, platform::vk_space, 0}, 20);  // queued behind the 50 ms one

    ASSERT_EQ(drain(windows), (std::vector<WindowMessage>{{main, platform::wm_keydown, platform::vk_space, 0}}));
    headless.clock.advance(49);
    EXPECT_TRUE(drain(windows).empty());
    headless.clock.advance(1);
    const auto got = drain(windows);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(platform::signed_low_word(got[0].lparam), 10);
    EXPECT_EQ(platform::signed_high_word(got[0].lparam), -3);
    EXPECT_EQ(got[1].message, platform::wm_keyup);
    // The scripted mouse position moved the cursor, relative to the client area.
    int x = 0, y = 0;
    ASSERT_TRUE(windows.cursor_position(x, y));
    const auto client = windows.client_rect_on_screen(main);
    EXPECT_EQ(x, client.left + 10);
    EXPECT_EQ(y, client.top - 3);
}

TEST(HeadlessWindowSystem, TimersFireOnTheClockAndAtMostOneWaits)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.visible = true});
    windows.set_timer(main, 100, 10);
    EXPECT_TRUE(drain(windows).empty());
    headless.clock.advance(35);  // three periods passed, yet one message waits
    EXPECT_EQ(drain(windows), (std::vector<WindowMessage>{{main, platform::wm_timer, 100, 0}}));
    headless.clock.advance(10);
    EXPECT_EQ(drain(windows).size(), 1u);
    windows.kill_timer(main, 100);
    headless.clock.advance(100);
    EXPECT_TRUE(drain(windows).empty());
}

TEST(HeadlessWindowSystem, DefaultProcessingClosesOnAltF4AndDestroysOnClose)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.visible = true});
    const struct {
        WindowMessage message;
        bool posts_close;
    } cases[] = {
        {{main, platform::wm_syskeydown, platform::vk_f4, 0}, true},
        {{main, platform::wm_syskeydown, platform::vk_return, 0}, false},
        {{main, platform::wm_syscommand, platform::sc_close, 0}, true},
        {{main, platform::wm_keydown, platform::vk_f4, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.message);
        windows.default_window_proc(c.message);
        const auto got = drain(windows);
        EXPECT_EQ(got.size(), c.posts_close ? 1u : 0u);
        if (c.posts_close) {
            EXPECT_EQ(got[0], (WindowMessage{main, platform::wm_close, 0, 0}));
        }
    }
    windows.default_window_proc({main, platform::wm_close, 0, 0});
    EXPECT_FALSE(windows.window_exists(main));
}

TEST(HeadlessWindowSystem, FramedWindowsAddTheirFrameAroundTheClientArea)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto outer = windows.outer_rect_for_client({0, 0, 640, 480}, true);
    EXPECT_EQ(outer.width(), 646);
    EXPECT_EQ(outer.height(), 505);
    const auto bare = windows.create_window({.x = 0, .y = 0, .client_width = 800, .client_height = 600, .framed = false});
    EXPECT_EQ(windows.window_rect(bare), (platform::ScreenRect{0, 0, 800, 600}));
    const auto framed = windows.create_window({.x = 64, .y = 64, .client_width = 640, .client_height = 480, .visible = true});
    EXPECT_EQ(windows.client_rect_on_screen(framed), (platform::ScreenRect{67, 86, 707, 566}));
    windows.set_cursor(100, 100);
    EXPECT_EQ(windows.window_under_cursor(), framed);  // the invisible bare window does not count
}

}  // namespace
