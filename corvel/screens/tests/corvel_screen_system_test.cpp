/*
 * Checks how the screen system turns window input into events, in which order controls receive
 * them, and where tooltips appear. The routing tests put two panels of probe controls into a
 * widget root; an event visits them from the top down, and a shared journal records who was called
 * and which owner was seen. Input passes through the system's input state as well, which keeps
 * following keys and pointer while a requested stack change holds events back until the next tick.
 * The tooltip tests use real screens and compare exact positions, which come from the cursor, the
 * tooltip's size and the borders of the screen.
 */
#include "corvel/screens/corvel_screen_system.h"

#include "corvel/controls/tooltip.h"
#include "corvel/events/events.h"
#include "corvel/events/input.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_control.h"
#include "corvel/screens/tests/screen_test_fixture.h"
#include "corvel/skins/skin.h"
#include "corvel/testing/window_input.h"

#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using Journal = std::vector<std::string>;

// Gives an event as short text, so that a test can compare a whole sequence at once and a failure
// can be read directly.
std::string describe(const events::Event& e)
{
    switch (e.kind()) {
    case EventKind::position: {
        // The movement since the previous pointer position, not the position itself.
        const math::Point2i delta = e.as<PositionEvent>()->delta();
        return "move " + std::to_string(delta.x()) + "," + std::to_string(delta.y());
    }
    case EventKind::wheel: return "wheel " + std::to_string(e.as<WheelEvent>()->delta());
    case EventKind::key_press: {
        const auto* k = e.as<KeyPressEvent>();
        return "key down " + std::to_string(k->key_code()) + (k->is_repeat() ? " repeat" : "") +
               (k->typed_into_field() ? " typed" : "");
    }
    case EventKind::key_release: return "key up " + std::to_string(e.as<KeyReleaseEvent>()->key_code());
    // Goes through unsigned char because plain char may be signed: the byte 0xC1 would then print
    // as -63 instead of 193.
    case EventKind::character: return "char " + std::to_string(static_cast<unsigned char>(e.as<CharEvent>()->character()));
    case EventKind::select_press: return "select press";
    case EventKind::select_release: return "select release";
    case EventKind::open: return "open";
    case EventKind::context_press: return "context press";
    case EventKind::context_release: return "context release";
    case EventKind::context_open: return "context open";
    case EventKind::middle_press: return "middle press";
    case EventKind::middle_release: return "middle release";
    }
    // Reached only by a kind that has no case above.
    return "?";
}

// A control that accepts everything and notes each handle call with the owner it saw.
class Probe : public Control {
public:
    // The journal is kept by reference, so it must outlive the probe. The fixture declares it
    // ahead of its probes for this reason.
    Probe(Control* parent, std::string name, Journal& journal) : Control(parent, ""), name(std::move(name)), m_journal(journal)
    {
        // The probes of the fixture all start at the same corner with the same size, so they
        // overlap and a pointer event near that corner concerns every one of them.
        set_dimensions({100, 100});
    }
    EventAccepted accepts(const events::Event&) override { return true; }
    EventHandled handle(const events::Event& e) override
    {
        // Gives null both when the event has no owner and when the owner is not a probe; the note
        // then holds the name alone.
        const auto* owner = dynamic_cast<const Probe*>(e.owner());
        m_journal.push_back(name + (owner ? " saw " + owner->name : std::string()));
        // Runs after the note is written, so a call is recorded even when the callback destroys
        // other controls.
        if (on_handle)
            on_handle(e);
        return captures;
    }
    std::string name;
    bool captures = false;
    std::function<void(const events::Event&)> on_handle;

private:
    Journal& m_journal;
};

// Two panels in the widget root, the second added last (so top-most), each with buttons.
struct Routing : ::testing::Test {
    // Declared first and so destroyed last, after the system and the probes that refer to it.
    Tulo::WidgetManager root{nullptr};
    ScreenSystem system{&root, nullptr};
    Journal journal;
    Probe a{nullptr, "A", journal};
    Probe a1{&a, "A1", journal};
    Probe a2{&a, "A2", journal};
    Probe b{nullptr, "B", journal};
    Probe b1{&b, "B1", journal};
    // Lets the test tables name probes by text; the keys must match the names given above.
    std::map<std::string, Probe*> probes{{"A", &a}, {"A1", &a1}, {"A2", &a2}, {"B", &b}, {"B1", &b1}};

    Routing()
    {
        root.InsertChild(a.widget());
        root.InsertChild(b.widget());
    }
    // Takes the panels out of the root before they are destroyed, since this body runs ahead of
    // the members' destructors.
    ~Routing() override
    {
        root.DetachChild(a.widget());
        root.DetachChild(b.widget());
    }
};

// A capture does not end the round: the remaining controls are still called and see the owner. In
// the third case A2 captures first, so A returns true too but the owner stays A2.
TEST_F(Routing, ChildrenBeforeParentsTopMostFirstAndTheFirstCaptureOwns)
{
    const struct {
        std::set<std::string> capturing, hidden, disabled;
        Journal expect;
        const char* owner;
    } cases[] = {
        {{}, {}, {}, {"B1", "B", "A2", "A1", "A"}, nullptr},
        {{"B1"}, {}, {}, {"B1", "B saw B1", "A2 saw B1", "A1 saw B1", "A saw B1"}, "B1"},
        {{"A2", "A"}, {}, {}, {"B1", "B", "A2", "A1 saw A2", "A saw A2"}, "A2"},
        // Hidden and disabled controls are skipped with their subtree.
        {{"A1"}, {"A2"}, {"B"}, {"A1", "A saw A1"}, "A1"},
    };
    for (const auto& c : cases) {
        for (auto& [name, probe] : probes) {
            // All three settings are written for every probe in every case, because the probes are
            // shared and would otherwise keep the state of the case before.
            probe->captures = c.capturing.count(name) != 0;
            probe->set_visible(c.hidden.count(name) == 0);
            probe->set_enabled(c.disabled.count(name) == 0);
        }
        journal.clear();
        SelectPressEvent press(&system.input());
        system.dispatch(press);
        EXPECT_EQ(journal, c.expect);
        EXPECT_EQ(press.owner(), c.owner ? static_cast<Control*>(probes.at(c.owner)) : nullptr);
        // The event counts as current only during its dispatch.
        EXPECT_EQ(system.current_event(), nullptr);
    }
}

TEST_F(Routing, InputEventsBecomeTheirEvents)
{
    using Tulo::InputEvent;
    using Tulo::InputKind;
    // Shortens the table below: button and kind come first there, and the coordinates default to
    // 0.
    const auto pointer = [](InputKind kind, int button, int x = 0, int y = 0) { return InputEvent::pointer(kind, x, y, button); };
    const auto key = [](InputKind kind, std::uint32_t code, std::uint32_t modifiers = 0) {
        return InputEvent::press(kind, code, modifiers);
    };
    // The rows are played in order on one system, and the moves depend on it: from 0,0 to 30,40
    // gives "move 30,40", then 25,50 gives "move -5,10".
    const struct {
        const char* name;
        InputEvent input;
        Journal expect;
    } cases[] = {
        {"left press", pointer(InputKind::button_down, Tulo::kClickLeft), {"select press"}},
        {"left release", pointer(InputKind::button_up, Tulo::kClickLeft), {"select release"}},
        // A double click is a press and an open, not two presses.
        {"left double click", pointer(InputKind::button_down, Tulo::kClickLeftDouble), {"select press", "open"}},
        {"right press", pointer(InputKind::button_down, Tulo::kClickRight), {"context press"}},
        {"right release", pointer(InputKind::button_up, Tulo::kClickRight), {"context release"}},
        {"right double click", pointer(InputKind::button_down, Tulo::kClickRightDouble), {"context press", "context open"}},
        {"middle press", pointer(InputKind::button_down, Tulo::kClickMiddle), {"middle press"}},
        {"middle release", pointer(InputKind::button_up, Tulo::kClickMiddle), {"middle release"}},
        {"key", key(InputKind::key_down, 65), {"key down 65"}},
        {"system key repeated", key(InputKind::key_down, 65, Tulo::kSystemKey | Tulo::kRepeat), {"key down 65 repeat"}},
        {"key typed into a field", key(InputKind::key_down, 65, Tulo::kTypedIntoField), {"key down 65 typed"}},
        {"key up", key(InputKind::key_up, 65), {"key up 65"}},
        {"system key up", key(InputKind::key_up, 18, Tulo::kSystemKey), {"key up 18"}},
        {"character", InputEvent::typed(0x1C1), {"char 193"}},  // only the low byte
        {"wheel towards the user", InputEvent::wheel_turn(-120), {"wheel -120"}},
        {"wheel away", InputEvent::wheel_turn(240), {"wheel 240"}},
        {"move", pointer(InputKind::mouse_move, 0, 30, 40), {"move 30,40"}},
        {"move back", pointer(InputKind::mouse_move, 0, 25, 50), {"move -5,10"}},
        {"move over the frame", pointer(InputKind::frame_mouse_move, 0, 1, 1), {}},
        {"timer", InputEvent::notice(InputKind::timer), {}},
    };
    Journal seen;
    // One probe is enough. B1 is the top-most and is called first, and nothing here captures, so
    // it sees each event once.
    b1.on_handle = [&](const events::Event& e) { seen.push_back(describe(e)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        corvel::testing::send_input(system, c.input);
        EXPECT_EQ(seen, c.expect);
    }
    // The move over the frame to 1,1 came later but left the position alone, just as it sent no
    // event.
    EXPECT_EQ(system.input().position(), math::Point2i(25, 50));
}

TEST_F(Routing, KeyTableFollowsKeysAfterTheirEvent)
{
    // Starts as true, so the check fails if the handler is never called.
    bool down_while_handled = true;
    b1.on_handle = [&](const events::Event& e) { down_while_handled = e.as<KeyboardEvent>()->is_key_down(65); };
    corvel::testing::send_input(system, Tulo::InputEvent::press(Tulo::InputKind::key_down, 65));
    // While a key press is being handled, the table still shows the state before it, so a handler
    // can tell a fresh press from a held key.
    EXPECT_FALSE(down_while_handled);
    EXPECT_TRUE(system.input().is_key_down(65));
    corvel::testing::send_input(system, Tulo::InputEvent::press(Tulo::InputKind::key_up, 65));
    EXPECT_FALSE(system.input().is_key_down(65));
}

// Adds no controls to the root, so the probes remain the only receivers in the test that pushes
// it.
class Page : public screens::Screen {
public:
    using Screen::Screen;
};

TEST_F(Routing, PendingChangesDropEventsButTheInputStateFollows)
{
    Page page(&system);
    // Until the next tick the system counts as changing, and the input sent meanwhile reaches no
    // control.
    system.request_push_screen(&page);
    corvel::testing::send_input(system, Tulo::InputEvent::press(Tulo::InputKind::key_down, 65));
    corvel::testing::send_input(system, Tulo::InputEvent::pointer(Tulo::InputKind::button_down, 0, 0, Tulo::kClickLeft));
    corvel::testing::send_move(system, 10, 20);
    EXPECT_TRUE(journal.empty());
    // A key pressed or released meanwhile does not stay marked wrongly.
    EXPECT_TRUE(system.input().is_key_down(65));
    EXPECT_EQ(system.input().position(), math::Point2i(10, 20));
    system.tick();
    corvel::testing::send_input(system, Tulo::InputEvent::press(Tulo::InputKind::key_up, 65));
    // After the tick events flow again: one key release is noted once by each of the five probes.
    EXPECT_EQ(journal.size(), 5u);
    system.request_pop_screen();
    corvel::testing::send_key(system, 66);
    EXPECT_FALSE(system.input().is_key_down(66));
    // Carries out the pop, so that the page has left the stack before it is destroyed at the end
    // of the test.
    system.tick();
}

TEST_F(Routing, AControlDestroyedByAnEarlierHandlerIsSkipped)
{
    // Added to A last, so it would be asked before A2. B1 comes earlier and destroys it, and the
    // round must go on with A2 without touching it.
    auto doomed = std::make_unique<Probe>(&a, "doomed", journal);
    b1.on_handle = [&](const events::Event&) { doomed.reset(); };
    SelectPressEvent press(&system.input());
    system.dispatch(press);
    EXPECT_EQ(journal, (Journal{"B1", "B", "A2", "A1", "A"}));
}

// A control of a screen with a 100 x 40 tooltip.
struct Tipped {
    // The place is relative to the screen's control, so moving the screen moves the control along
    // with it.
    Tipped(BasicScreen& screen, math::Point2i at, math::Dimensions2i size) : control(&screen.control(), "")
    {
        control.set_position(at);
        control.set_dimensions(size);
        auto content = std::make_shared<Control>();
        content->set_dimensions({100, 40});
        tip = std::make_shared<Tooltip>("", content);
        control.set_tooltip(tip);
    }
    Control control;
    std::shared_ptr<Tooltip> tip;
};

// A tooltip is centred on the cursor and, at 40 high, starts 38 above it, then is held inside the
// screen. At 20,650 this gives -30,612, which becomes 0,612.
TEST(TooltipLookUp, OnlyFromTheTopScreenAndGoneWhenTheCursorLeaves)
{
    testing::ScreenFixture f;
    testing::Journal journal;
    testing::NotingScreen base(&f.system, "", journal);
    testing::NotingScreen box(&f.system, "", journal);
    base.control().set_dimensions({1024, 768});
    box.control().set_dimensions({300, 200});
    Tipped on_base(base, {0, 600}, {200, 100});
    Tipped on_box(box, {240, 20}, {60, 30});
    f.push(base);
    const auto hover = [&](int x, int y) {
        corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(Tulo::InputKind::mouse_hover, x, y));
    };

    hover(20, 650);
    EXPECT_EQ(f.system.shown_tooltip(), on_base.tip);
    EXPECT_TRUE(on_base.tip->is_shown());
    EXPECT_EQ(on_base.tip->position(), math::Point2i(0, 612));  // held at the left border

    f.push(box, true);
    // The push centred the box, so it is moved afterwards. At 724 its width of 300 ends at 1024,
    // and its tipped control covers 964 to 1024 across and 20 to 50 down.
    box.control().set_position({724, 0});  // its control reaches the right border
    // The point lies inside the base screen's tipped control, which did show its tooltip before it
    // was covered.
    hover(150, 680);  // the screen under the box shows none

    EXPECT_EQ(f.system.shown_tooltip(), nullptr);
    EXPECT_EQ(f.root.Popup(), nullptr);
    hover(990, 30);
    EXPECT_EQ(f.system.shown_tooltip(), on_box.tip);
    // Centring on 990 gives 940, which would end at 1040, so it is held at 1024 - 100 = 924. The
    // top, 30 - 38 = -8, becomes 0.
    EXPECT_EQ(on_box.tip->position(), math::Point2i(924, 0));  // ends at the right border
    // A new offset does not move a tooltip already shown; it counts the next time the tooltip is
    // placed.
    on_box.tip->set_offset({4, -3});
    hover(991, 31);  // the shown tooltip holds the point: it stays where it is
    EXPECT_EQ(on_box.tip->position(), math::Point2i(924, 0));
    f.root.DismissPopup();
    hover(991, 31);  // the popup went elsewhere: shown anew, moved by its offset
    // The offset is subtracted after the tooltip was held at the borders: 924 - 4 = 920 and 0 + 3
    // = 3.
    EXPECT_EQ(on_box.tip->position(), math::Point2i(920, 3));
    EXPECT_TRUE(on_box.tip->is_shown());

    // A plain move away from the control and its tooltip is enough to remove it; no hover is
    // needed.
    corvel::testing::send_move(f.system, 500, 500);
    EXPECT_EQ(f.system.shown_tooltip(), nullptr);
    EXPECT_FALSE(on_box.tip->is_shown());
}

// A tooltip that names a picture stands clear of it: above it, below it when the screen has no
// room above, and stays while the pointer moves over the picture.
TEST(TooltipLookUp, ATooltipThatNamesAPictureLeavesItInSight)
{
    testing::ScreenFixture f;
    testing::Journal journal;
    testing::NotingScreen base(&f.system, "", journal);
    base.control().set_dimensions({1024, 768});
    Tipped high(base, {100, 20}, {80, 100});
    Tipped low(base, {500, 300}, {80, 100});
    // The picture is given as left, top, right and bottom, and here matches the control: 100 + 80
    // = 180 and 20 + 100 = 120.
    high.tip->set_clear_of({100, 20, 180, 120});
    low.tip->set_clear_of({500, 300, 580, 400});
    f.push(base);
    const auto hover = [&](int x, int y) {
        corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(Tulo::InputKind::mouse_hover, x, y));
    };

    hover(540, 350);
    EXPECT_EQ(f.system.shown_tooltip(), low.tip);
    // Across, it is centred on the cursor: 540 - 50 = 490. Down, it follows the picture instead:
    // 300 - 40 = 260.
    EXPECT_EQ(low.tip->position(), math::Point2i(490, 260));  // its bottom on the picture's top
    corvel::testing::send_move(f.system, 560, 390);            // still over the picture
    EXPECT_EQ(f.system.shown_tooltip(), low.tip);
    corvel::testing::send_move(f.system, 700, 390);
    EXPECT_EQ(f.system.shown_tooltip(), nullptr);

    hover(140, 60);  // no room above: below the picture
    EXPECT_EQ(f.system.shown_tooltip(), high.tip);
    // Above the picture it would start at 20 - 40 = -20, so it starts at the picture's lower edge,
    // 120. Across it is 140 - 50 = 90.
    EXPECT_EQ(high.tip->position(), math::Point2i(90, 120));
}

// For a cursor at 500,300 and a size of 100 x 40 the place is 500 - 50 = 450 and 300 - 38 = 262.
// The function is given the screen's width but no height, so the cases cover the left, right and
// upper borders.
TEST(TooltipPlace, CentredAboveTheCursorAndKeptOnTheScreen)
{
    const struct {
        math::Point2i cursor;
        int w, h;
        math::Point2i expect;
    } cases[] = {
        {{500, 300}, 100, 40, {450, 262}},
        {{1000, 300}, 100, 40, {924, 262}},  // ends exactly at the right border of 1024
        {{20, 300}, 100, 40, {0, 262}},      // starts at 0
        {{500, 10}, 100, 40, {450, 0}},
        {{-7, 300}, 101, 40, {0, 262}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tooltip_place(c.cursor, c.w, c.h, 1024), c.expect) << c.cursor.x() << "," << c.cursor.y();
}

}  // namespace
}  // namespace kovra::corvel
