/*
 * Checks the scripted window system against a headless window and a clock moved by hand, and the
 * script parser that supplies its events. The rig joins the two: script text is parsed, bound to
 * the rig's window and queued, and drain pulls out what is due at the clock's present time. The
 * first drain fixes the script's zero, so clock steps after it count as script time. The last
 * three tests look at the parser's events alone.
 */
#include "framework/tools/scripted_window_system.h"

#include "framework/tools/widget_demo_app.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::InputKind;

struct ScriptedWindowsRig {
    ScriptedWindowsRig()
    {
        auto inner = std::make_unique<platform::HeadlessWindowSystem>(clock);
        // Taken before the pointer is moved into the scripted system, which owns the headless one
        // from then on. The tests use it to post the window's own events and to set the real
        // cursor.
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
        // Text that does not parse fails the test here, before anything is queued.
        ASSERT_TRUE(parsed) << error;
        for (const auto& [at, input] : parsed->events)
            windows->script(input.to(window), at);
    }
    // The input waiting now, in the order it comes.
    std::vector<InputEvent> drain()
    {
        std::vector<InputEvent> got;
        platform::WindowEvent event;
        // Runs until neither the script nor the window has an event for the present time. Timer
        // events and events that are not input are taken off and dropped, so the counts in the
        // tests leave them out.
        while (windows->next_event(event))
            if (const auto* input = std::get_if<InputEvent>(&event); input && input->kind != InputKind::timer)
                got.push_back(*input);
        return got;
    }

    // Declared before windows, so that it is destroyed after the system that holds a reference to
    // it.
    platform::HeadlessClock clock;
    platform::HeadlessWindowSystem* headless = nullptr;
    std::unique_ptr<Tulo::ScriptedWindowSystem> windows;
    platform::WindowHandle window = platform::no_window;
};

TEST(ScriptedWindowSystem, DeliversEachEventOnceItsTimeHasComeBeforeTheWindowsOwn)
{
    ScriptedWindowsRig rig;
    rig.clock.advance(5000);  // the script counts from the first question, not from start-up
    rig.script("click 10 20\nwait 100\nkey 27\n");
    rig.headless->post_event(InputEvent::typed(u'a').to(rig.window));

    // The script's times: move 0, press 20, release 40, then the key at 160 and 180.
    const auto first = rig.drain();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], InputEvent::pointer(InputKind::mouse_move, 10, 20).to(rig.window));
    EXPECT_EQ(first[1].kind, InputKind::character);  // the window's own, after what was due
    rig.clock.advance(40);
    const auto second = rig.drain();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, InputKind::button_down);
    EXPECT_EQ(second[1].kind, InputKind::button_up);
    // Script time is now 40 + 119 = 159, one millisecond short of the key press at 160.
    rig.clock.advance(119);
    EXPECT_TRUE(rig.drain().empty());
    // 159 + 21 = 180, which makes both the press at 160 and the release at 180 due.
    rig.clock.advance(21);
    const auto third = rig.drain();
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0], InputEvent::press(InputKind::key_down, 27).to(rig.window));
    EXPECT_EQ(third[1].kind, InputKind::key_up);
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
    // The drag makes seven events from 0 to 120 ms: the move, the press at 20, four held moves and
    // the release. One was taken at 0, which leaves six.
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
    ASSERT_EQ(script->events.size(), 4u);
    EXPECT_EQ(script->events[1].second, InputEvent::pointer(InputKind::button_down, 3, 4, platform::kClickRight, platform::kHeldRight));
    EXPECT_EQ(script->events[2].second, InputEvent::pointer(InputKind::button_up, 3, 4, platform::kClickRight));
    // Two notches of -120 each.
    EXPECT_EQ(script->events[3].second, InputEvent::wheel_turn(-240));
    // A wheel line takes -100 to 100 notches.
    EXPECT_FALSE(Tulo::ParseWidgetScript("wheel 1000\n", error));
}

TEST(ScriptedWindowSystem, ATapPressesAndReleasesAtTheSameMoment)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript("tap 5 6\nclick 5 6\n", error);
    ASSERT_TRUE(script) << error;
    // The tap does not move the time on between press and release, so its release is at 20 and the
    // click after it starts at 40, not 60.
    const struct {
        InputKind kind;
        std::uint32_t at;
    } expect[] = {{InputKind::mouse_move, 0},   {InputKind::button_down, 20}, {InputKind::button_up, 20},
                  {InputKind::mouse_move, 40},  {InputKind::button_down, 60}, {InputKind::button_up, 80}};
    ASSERT_EQ(script->events.size(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        EXPECT_EQ(script->events[i].second.kind, expect[i].kind) << i;
        EXPECT_EQ(script->events[i].first, expect[i].at) << i;
        EXPECT_EQ(script->events[i].second.x, 5) << i;
        EXPECT_EQ(script->events[i].second.y, 6) << i;
    }
}

TEST(ScriptedWindowSystem, ScriptLinesHoldAKeyWhileAnotherIsPressed)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript("keydown 17\nkey 75\nkeyup 17\n", error);
    ASSERT_TRUE(script) << error;
    const InputEvent expect[] = {InputEvent::press(InputKind::key_down, 17), InputEvent::press(InputKind::key_down, 75),
                                 InputEvent::press(InputKind::key_up, 75), InputEvent::press(InputKind::key_up, 17)};
    ASSERT_EQ(script->events.size(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i)
        EXPECT_EQ(script->events[i].second, expect[i]) << i;
    EXPECT_FALSE(Tulo::ParseWidgetScript("keydown 0\n", error));
}

}  // namespace
