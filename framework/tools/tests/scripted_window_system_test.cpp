#include "framework/tools/scripted_window_system.h"

#include "framework/tools/widget_demo_app.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ScriptedWindowsRig {
    ScriptedWindowsRig()
    {
        auto inner = std::make_unique<platform::HeadlessWindowSystem>(clock);
        headless = inner.get();
        platform::WindowOptions options;
        options.x = 100;
        options.y = 50;
        window = headless->create_window(options);
        windows = std::make_unique<Tulo::ScriptedWindowSystem>(std::move(inner), clock);
    }
    // Scripts the lines for the rig's window.
    void script(const std::string& text)
    {
        std::string error;
        const auto parsed = Tulo::ParseWidgetScript(text, error);
        ASSERT_TRUE(parsed) << error;
        for (auto [at, message] : parsed->messages) {
            message.window = window;
            windows->script(message, at);
        }
    }
    // The messages waiting now, in the order they come.
    std::vector<platform::WindowMessage> drain()
    {
        std::vector<platform::WindowMessage> got;
        platform::WindowMessage message;
        while (windows->next_message(message))
            if (message.message != platform::wm_timer)
                got.push_back(message);
        return got;
    }

    platform::HeadlessClock clock;
    platform::HeadlessWindowSystem* headless = nullptr;
    std::unique_ptr<Tulo::ScriptedWindowSystem> windows;
    platform::WindowHandle window = platform::no_window;
};

TEST(ScriptedWindowSystem, DeliversEachMessageOnceItsTimeHasComeBeforeTheWindowsOwn)
{
    ScriptedWindowsRig rig;
    rig.clock.advance(5000);  // the script counts from the first question, not from start-up
    rig.script("click 10 20\nwait 100\nkey 27\n");
    rig.headless->post_message({rig.window, platform::wm_char, 'a', 0});

    // The script's times: move 0, press 20, release 40, then the key at 160 and 180.
    const auto first = rig.drain();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].message, platform::wm_mousemove);
    EXPECT_EQ(first[0].lparam, (20 << 16) | 10);
    EXPECT_EQ(first[1].message, platform::wm_char);  // the window's own, after what was due
    rig.clock.advance(40);
    const auto second = rig.drain();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].message, platform::wm_lbuttondown);
    EXPECT_EQ(second[1].message, platform::wm_lbuttonup);
    rig.clock.advance(119);
    EXPECT_TRUE(rig.drain().empty());
    rig.clock.advance(21);
    const auto third = rig.drain();
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].message, platform::wm_keydown);
    EXPECT_EQ(third[0].wparam, 27u);
    EXPECT_EQ(third[1].message, platform::wm_keyup);
    EXPECT_EQ(rig.windows->scripted_left(), 0u);
}

TEST(ScriptedWindowSystem, ThePointerStandsWhereTheScriptPutIt)
{
    ScriptedWindowsRig rig;
    rig.headless->set_cursor(7, 8);
    int x = 0, y = 0;
    ASSERT_TRUE(rig.windows->cursor_position(x, y));
    EXPECT_EQ(x, 7);  // nothing scripted yet: the system's pointer
    EXPECT_EQ(y, 8);

    rig.script("drag 10 20 50 60\n");
    EXPECT_EQ(rig.drain().size(), 1u);  // the first move; the clock starts counting
    rig.clock.advance(1000);
    EXPECT_EQ(rig.drain().size(), 6u);
    const platform::ScreenRect client = rig.headless->client_rect_on_screen(rig.window);
    ASSERT_TRUE(rig.windows->cursor_position(x, y));
    EXPECT_EQ(x, client.left + 50);
    EXPECT_EQ(y, client.top + 60);
    EXPECT_EQ(rig.windows->window_under_cursor(), rig.window);
}

TEST(ScriptedWindowSystem, ScriptLinesForTheRightButtonAndTheWheel)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript("rclick 3 4\nwheel -2\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->messages.size(), 4u);
    EXPECT_EQ(script->messages[1].second.message, platform::wm_rbuttondown);
    EXPECT_EQ(script->messages[1].second.lparam, (4 << 16) | 3);
    EXPECT_EQ(script->messages[2].second.message, platform::wm_rbuttonup);
    const auto& wheel = script->messages[3].second;
    EXPECT_EQ(wheel.message, platform::wm_mousewheel);
    EXPECT_EQ(static_cast<std::int16_t>(wheel.wparam >> 16), -240);
    EXPECT_FALSE(Tulo::ParseWidgetScript("wheel 1000\n", error));
}

TEST(ScriptedWindowSystem, ATapPressesAndReleasesAtTheSameMoment)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript("tap 5 6\nclick 5 6\n", error);
    ASSERT_TRUE(script) << error;
    const std::uint32_t expect[][2] = {{platform::wm_mousemove, 0},   {platform::wm_lbuttondown, 20},
                                       {platform::wm_lbuttonup, 20},  {platform::wm_mousemove, 40},
                                       {platform::wm_lbuttondown, 60}, {platform::wm_lbuttonup, 80}};
    ASSERT_EQ(script->messages.size(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        EXPECT_EQ(script->messages[i].second.message, expect[i][0]) << i;
        EXPECT_EQ(script->messages[i].first, expect[i][1]) << i;
        EXPECT_EQ(script->messages[i].second.lparam, (6 << 16) | 5) << i;
    }
}

TEST(ScriptedWindowSystem, ScriptLinesHoldAKeyWhileAnotherIsPressed)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript("keydown 17\nkey 75\nkeyup 17\n", error);
    ASSERT_TRUE(script) << error;
    const std::uint32_t expect[][2] = {{platform::wm_keydown, 17}, {platform::wm_keydown, 75}, {platform::wm_keyup, 75},
                                       {platform::wm_keyup, 17}};
    ASSERT_EQ(script->messages.size(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        EXPECT_EQ(script->messages[i].second.message, expect[i][0]) << i;
        EXPECT_EQ(script->messages[i].second.wparam, expect[i][1]) << i;
    }
    EXPECT_FALSE(Tulo::ParseWidgetScript("keydown 0\n", error));
}

}  // namespace
