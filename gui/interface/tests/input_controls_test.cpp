/*
 * Sends one event of every kind in a shared table to two controls and compares which they accept,
 * which they capture and which callbacks they run. The general input control passes events on even
 * after running a callback, whereas the any-key control captures those that end its wait. Both
 * tests walk the table in step with their own expectations, so a new kind of event needs a row in
 * all three places. The last test covers the cursor position, which is read from a globally
 * installed input.
 */
#include "gui/interface/current_cursor_position.h"
#include "gui/interface/dummy_any_key_screen_control.h"
#include "gui/lib/input_control.h"

#include "corvel/events/events.h"
#include "corvel/events/input.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

using namespace corvel;

constexpr std::uint32_t vk_return = platform::vk_return, vk_space = platform::vk_space;
// The code of a letter key is that of its capital, 68 for D, which is the number the expected
// texts contain.
constexpr std::uint32_t vk_d = platform::letter_key('D');

struct EventCase {
    const char* name;
    // Makes a new event on each call, because an event is tied to the test's own Input and its
    // owner may be set while it is handled.
    std::function<std::unique_ptr<events::Event>(Input*)> make;
};

// Every kind of event the screen system makes.
const EventCase kEvents[] = {
    {"position", [](Input* in) { return std::make_unique<PositionEvent>(in, math::Point2i{1, 2}); }},
    {"select press", [](Input* in) { return std::make_unique<SelectPressEvent>(in); }},
    {"select release", [](Input* in) { return std::make_unique<SelectReleaseEvent>(in); }},
    {"context press", [](Input* in) { return std::make_unique<ContextPressEvent>(in); }},
    {"context release", [](Input* in) { return std::make_unique<ContextReleaseEvent>(in); }},
    {"middle press", [](Input* in) { return std::make_unique<MiddlePressEvent>(in); }},
    {"middle release", [](Input* in) { return std::make_unique<MiddleReleaseEvent>(in); }},
    {"open", [](Input* in) { return std::make_unique<OpenEvent_>(in); }},
    {"wheel", [](Input* in) { return std::make_unique<WheelEvent>(in, 120); }},
    {"char", [](Input* in) { return std::make_unique<CharEvent>(in, 'd', false); }},
    {"key press D", [](Input* in) { return std::make_unique<KeyPressEvent>(in, vk_d, false); }},
    {"key press space", [](Input* in) { return std::make_unique<KeyPressEvent>(in, vk_space, false); }},
    {"key press return", [](Input* in) { return std::make_unique<KeyPressEvent>(in, vk_return, false); }},
    {"key release space", [](Input* in) { return std::make_unique<KeyReleaseEvent>(in, vk_space); }},
};

// What InputControl does with each kind: accepted, and the callback it runs ("" none).
TEST(InputControl, HandsEachEventNobodyTookToItsCallbackAndNeverCapturesIt)
{
    // Rows stand in the order of kEvents. Being accepted does not imply a callback: the position,
    // wheel and char events are accepted and run nothing.
    const struct {
        const char* event;
        bool accepted;
        const char* runs;
    } expected[] = {
        {"position", true, ""},          {"select press", true, "select press"},
        {"select release", true, "select release"},
        {"context press", true, ""},     // a slot without a setter
        {"context release", true, ""},   {"middle press", true, ""},
        {"middle release", true, ""},    {"open", false, ""},
        {"wheel", true, ""},             {"char", true, ""},
        {"key press D", true, "key 68"}, {"key press space", true, "key 32"},
        {"key press return", true, "key 13"},
        {"key release space", true, ""},  // a release reaches no callback
    };
    // Catches a missing or extra row at compile time; the name comparison in the loop catches rows
    // in a different order.
    static_assert(std::size(expected) == std::size(kEvents));
    Input input;
    InputControl control;
    std::string ran;
    control.set_on_key_press([&](std::uint32_t key, unsigned) { ran += "key " + std::to_string(key); });
    control.set_on_select_press([&] { ran += "select press"; });
    control.set_on_select_release([&] { ran += "select release"; });
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        SCOPED_TRACE(kEvents[i].name);
        ASSERT_STREQ(kEvents[i].name, expected[i].event);
        const auto event = kEvents[i].make(&input);
        EXPECT_EQ(static_cast<bool>(control.accepts(*event)), expected[i].accepted);
        // Cleared after accepts(), so that what is compared below comes from handle() alone.
        ran.clear();
        // False even when a callback has run: the event stays free for other controls.
        EXPECT_FALSE(control.handle(*event));
        EXPECT_EQ(ran, expected[i].runs);

        // Taken by another control first: nothing runs.
        Control other;
        // The same event can be used again because the first handle() left it without an owner.
        // With an owner set, the callbacks must stay silent, though they are still installed.
        event->set_owner(&other);
        ran.clear();
        EXPECT_FALSE(control.handle(*event));
        EXPECT_EQ(ran, "");
    }
}

TEST(InputControl, RunsNothingWithoutCallbacksAndJoinsItsParent)
{
    Control parent;
    InputControl control;
    control.add_to_parent(&parent);
    EXPECT_EQ(control.parent(), &parent);
    Input input;
    for (const auto& e : kEvents) {
        SCOPED_TRACE(e.name);
        // No callback is set here, so each kind of event must pass through the empty slots without
        // a call.
        EXPECT_FALSE(control.handle(*e.make(&input)));
    }
}

TEST(DummyAnyKeyScreenControl, EndsTheWaitOnAClickOrTheSpaceKeyOnly)
{
    // All key events are accepted, yet only the press of the space key ends the wait. Its release
    // does not, and neither does the return key.
    const struct {
        const char* event;
        bool accepted;
        bool ends_wait;
    } expected[] = {
        {"position", false, false},      {"select press", true, true},       {"select release", false, false},
        {"context press", false, false}, {"context release", false, false},  {"middle press", false, false},
        {"middle release", false, false}, {"open", false, false},            {"wheel", false, false},
        {"char", false, false},          {"key press D", true, false},       {"key press space", true, true},
        {"key press return", true, false}, {"key release space", true, false},
    };
    static_assert(std::size(expected) == std::size(kEvents));
    Control parent;
    DummyAnyKeyScreenControl control(&parent);
    EXPECT_EQ(control.parent(), &parent);
    int calls = 0;
    Input input;
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        SCOPED_TRACE(kEvents[i].name);
        ASSERT_STREQ(kEvents[i].name, expected[i].event);
        const auto event = kEvents[i].make(&input);
        EXPECT_EQ(static_cast<bool>(control.accepts(*event)), expected[i].accepted);
        control.callback = nullptr;  // without a callback the press is still captured
        EXPECT_EQ(static_cast<bool>(control.handle(*event)), expected[i].ends_wait);
        control.callback = [&] { ++calls; };
        // Compared as a difference, since calls keeps adding up over the whole table.
        const int before = calls;
        EXPECT_EQ(static_cast<bool>(control.handle(*event)), expected[i].ends_wait);
        EXPECT_EQ(calls - before, expected[i].ends_wait ? 1 : 0);
    }
}

TEST(CurrentCursorPosition, FollowsTheInstalledInputState)
{
    // The installed input is global, so this holds only if no earlier test has left one behind.
    EXPECT_EQ(current_cursor_position(), math::Point2i(0, 0));
    Input input;
    input.set_position({120, 45});
    set_cursor_input(&input);
    EXPECT_EQ(current_cursor_position(), math::Point2i(120, 45));
    // Must come before input goes out of scope, or the global pointer would be left pointing at a
    // dead object.
    set_cursor_input(nullptr);
    EXPECT_EQ(current_cursor_position(), math::Point2i(0, 0));
}

}  // namespace
}  // namespace kovra::game::gui
