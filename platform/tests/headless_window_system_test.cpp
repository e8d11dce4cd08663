/*
 * Drives the headless window system through scripted input, timers and a clock that the test moves
 * by hand, so timing comes out the same on each run. A typical test creates a window, queues input
 * or sets a timer, advances the clock and drains whatever has become due. Input scripted for a
 * later time isn't seen until the clock gets there. Other tests cover pointer mapping, default
 * message handling and frame geometry.
 */
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::InputEvent;
using platform::InputKind;
using platform::WindowEvent;
using platform::WindowMessage;

// Takes events until next_event has none due at the current clock time. It doesn't advance the
// clock, so later input stays queued for the next call.
std::vector<WindowEvent> drain(platform::WindowSystem& windows)
{
    std::vector<WindowEvent> got;
    WindowEvent event;
    while (windows.next_event(event))
        got.push_back(event);
    return got;
}

TEST(HeadlessWindowSystem, DeliversScriptedInputWhenTheClockReachesIt)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.client_width = 640, .client_height = 480, .visible = true});
    ASSERT_NE(main, platform::no_window);
    // Input scripted without a window reaches main, the one window there is, as the comparison
    // below shows.
    windows.script(InputEvent::press(InputKind::key_down, platform::vk_space), 0);
    windows.script(InputEvent::pointer(InputKind::mouse_move, 10, -3), 50);
    windows.script(InputEvent::press(InputKind::key_up, platform::vk_space).to(main), 20);  // queued behind the 50 ms one

    ASSERT_EQ(drain(windows), (std::vector<WindowEvent>{InputEvent::press(InputKind::key_down, platform::vk_space).to(main)}));
    // At 49 ms the key release of 20 ms is overdue, yet it must not overtake the move queued
    // before it; at 50 ms both arrive together.
    headless.clock.advance(49);
    EXPECT_TRUE(drain(windows).empty());
    headless.clock.advance(1);
    const auto got = drain(windows);
    ASSERT_EQ(got.size(), 2u);
    // Each input keeps its time in the script, whenever it is read: the key let go at 20 ms
    // behind the move of 50 ms.
    InputEvent moved = InputEvent::pointer(InputKind::mouse_move, 10, -3).to(main);
    moved.time_ms = 50;
    EXPECT_EQ(got[0], WindowEvent{moved});
    EXPECT_EQ(std::get<InputEvent>(got[1]).kind, InputKind::key_up);
    EXPECT_EQ(std::get<InputEvent>(got[1]).time_ms, 20u);
    // The scripted mouse position moved the cursor, relative to the client area.
    int x = 0, y = 0;
    ASSERT_TRUE(windows.cursor_position(x, y));
    const auto client = windows.client_rect_on_screen(main);
    EXPECT_EQ(x, client.left + 10);
    EXPECT_EQ(y, client.top - 3);
}

// Where the window shows the game's picture decides the point an event carries: the client
// point mapped into the game (a picture shown 1.25 times as large, 32 pixels down).
TEST(HeadlessWindowSystem, PointerPointsComeMappedIntoTheGame)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.client_width = 1280, .client_height = 1024, .visible = true});
    // The picture is 1280 x 960 at y = 32 and the game 1024 x 768, a factor of 0.8. Point (640,
    // 512) gives 640 * 0.8 = 512 and (512 - 32) * 0.8 = 384. For (10, 0) y is -32 * 0.8 = -25.6,
    // cut towards zero to -25; rounding down would give -26.
    windows.set_pointer_mapping(main, {0, 32, 1280, 992}, {0, 0, 1024, 768});
    const struct {
        InputEvent sent;
        int x, y;
    } cases[] = {
        {InputEvent::pointer(InputKind::mouse_move, 0, 32), 0, 0},
        {InputEvent::pointer(InputKind::button_down, 640, 512, platform::kClickLeft), 512, 384},
        {InputEvent::pointer(InputKind::button_up, 1279, 991, platform::kClickLeft), 1023, 767},
        {InputEvent::pointer(InputKind::mouse_move, 10, 0), 8, -25},  // above the picture: outside the game
    };
    for (const auto& c : cases)
        windows.script(c.sent);
    const auto got = drain(windows);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        const InputEvent& input = std::get<InputEvent>(got[i]);
        EXPECT_EQ(input.kind, cases[i].sent.kind) << i;
        EXPECT_EQ(input.x, cases[i].x) << i;
        EXPECT_EQ(input.y, cases[i].y) << i;
    }
    // A window without a mapping, or with an empty one, gives its client points as they are.
    const auto other = windows.create_window({.visible = true});
    const auto empty = windows.create_window({.visible = true});
    windows.set_pointer_mapping(empty, {0, 0, 0, 0}, {0, 0, 1024, 768});
    for (const auto window : {other, empty}) {
        // The input names its window, as several are open; under main's mapping x would have come
        // out as 512 instead of 640.
        windows.script(InputEvent::pointer(InputKind::mouse_move, 640, 512).to(window));
        const auto plain = drain(windows);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(std::get<InputEvent>(plain[0]).x, 640);
    }
}

TEST(HeadlessWindowSystem, TimersFireOnTheClockAndAtMostOneWaits)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto main = windows.create_window({.visible = true});
    windows.set_timer(main, 100, 10);
    EXPECT_TRUE(drain(windows).empty());
    headless.clock.advance(35);  // three periods passed, yet one message waits
    // Periods end at 10, 20 and 30 ms, but a waiting timer message is not joined by a second one,
    // so slow reading can't flood the queue.
    EXPECT_EQ(drain(windows), (std::vector<WindowEvent>{InputEvent::notice(InputKind::timer, 100).to(main)}));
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
        const char* name;
        WindowEvent event;
        bool posts_close;
    } cases[] = {
        {"Alt+F4", InputEvent::press(InputKind::key_down, platform::vk_f4, platform::kSystemKey).to(main), true},
        {"Alt+Return", InputEvent::press(InputKind::key_down, platform::vk_return, platform::kSystemKey).to(main), false},
        {"the close command", WindowMessage{main, platform::wm_syscommand, platform::sc_close, 0}, true},
        {"F4 alone", InputEvent::press(InputKind::key_down, platform::vk_f4).to(main), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // visit hands over whichever of the two types the event holds. The close is merely posted,
        // so the window survives and serves the next case.
        std::visit([&](const auto& e) { (void)windows.default_window_proc(e); }, c.event);
        const auto got = drain(windows);
        EXPECT_EQ(got.size(), c.posts_close ? 1u : 0u);
        if (c.posts_close) {
            EXPECT_EQ(got[0], WindowEvent{InputEvent::notice(InputKind::close).to(main)});
        }
    }
    // Handling the close itself is what destroys the window.
    windows.default_window_proc(InputEvent::notice(InputKind::close).to(main));
    EXPECT_FALSE(windows.window_exists(main));
}

TEST(HeadlessWindowSystem, FramedWindowsAddTheirFrameAroundTheClientArea)
{
    platform::HeadlessServices headless;
    auto& windows = headless.windows;
    const auto outer = windows.outer_rect_for_client({0, 0, 640, 480}, true);
    // The frame adds 3 pixels left and right, 640 + 6 = 646. Of the 25 added to the height, 22 lie
    // above the client area and 3 below.
    EXPECT_EQ(outer.width(), 646);
    EXPECT_EQ(outer.height(), 505);
    const auto bare = windows.create_window({.x = 0, .y = 0, .client_width = 800, .client_height = 600, .framed = false});
    EXPECT_EQ(windows.window_rect(bare), (platform::ScreenRect{0, 0, 800, 600}));
    // x and y place the outer corner, and a window is framed unless told otherwise, so the client
    // area starts at (64 + 3, 64 + 22).
    const auto framed = windows.create_window({.x = 64, .y = 64, .client_width = 640, .client_height = 480, .visible = true});
    EXPECT_EQ(windows.client_rect_on_screen(framed), (platform::ScreenRect{67, 86, 707, 566}));
    windows.set_cursor(100, 100);
    EXPECT_EQ(windows.window_under_cursor(), framed);  // the invisible bare window does not count
}

}  // namespace
