/*
 * Drives a button with cursor events and checks its notifications, hit area, cursor shape and
 * sounds. Most checks go through send, which moves the shared Input, builds the matching event and
 * collects what handle answers, while JournalButton records the order of the notifications. The
 * later fixtures add an application, so that the hand cursor and the mixer output can be observed.
 * A widget put into a manager is detached again before that manager goes away.
 */
#include "corvel/controls/basic_button.h"
#include "corvel/events/input.h"
#include "corvel/skins/skin_sounds.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "framework/image/memory_image.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

// A button that writes down its notifications ("*" when is_pressed answers true then).
class JournalButton : public BasicButton {
public:
    // The button covers x 20 to 29 and y 30 to 39, which the coordinates in the tests rely on.
    JournalButton()
    {
        set_position({20, 30});
        set_dimensions({10, 10});
        set_on_activate([this] { note("activate"); });
    }
    // The base handler runs before the note in each of these overrides, so a star tells the
    // pressed state as the base handler left it.
    void on_selected() override { BasicButton::on_selected(); note("selected"); }
    void on_deselected() override { BasicButton::on_deselected(); note("deselected"); }
    void on_activated() override { BasicButton::on_activated(); note("activated"); }
    void on_deactivated() override { BasicButton::on_deactivated(); note("deactivated"); }

    std::string journal;

private:
    void note(const char* what)
    {
        if (!journal.empty())
            journal += ' ';
        journal += what;
        if (is_pressed())
            journal += '*';
    }
};

enum class Kind { move, press, release, wheel };

// Positions are absolute; send works out the distance moved from the input's previous position.
struct Step {
    Kind kind;
    int x;
    int y;
    bool owned = false;  // another control captured the event first
};

// Sends the steps as the screen system would; the answers as '1' (captured) and '0'.
std::string send(BasicButton& button, Input& input, const std::vector<Step>& steps)
{
    std::string captured;
    // Serves only as the owner of events marked as captured; it receives none itself.
    BasicButton other;
    for (const Step& s : steps) {
        // The old position has to be read before the new one is stored, or each move event would
        // carry a distance of (0, 0).
        const math::Point2i old = input.position();
        input.set_position({s.x, s.y});
        std::unique_ptr<events::Event> event;
        switch (s.kind) {
        case Kind::move: event = std::make_unique<PositionEvent>(&input, math::Point2i(s.x - old.x(), s.y - old.y())); break;
        case Kind::press: event = std::make_unique<SelectPressEvent>(&input); break;
        case Kind::release: event = std::make_unique<SelectReleaseEvent>(&input); break;
        case Kind::wheel: event = std::make_unique<WheelEvent>(&input, 120); break;
        }
        // The owner is set before the button sees the event, as if a control ahead of it had taken
        // it.
        if (s.owned)
            event->set_owner(&other);
        EXPECT_TRUE(button.accepts(*event));
        captured += button.handle(*event) ? '1' : '0';
    }
    return captured;
}

// Each case starts with a fresh input and button, so no hover or press carries over. Stars in the
// journal matter: on a release the flag is still up during "deselected" and the activate callback,
// and it is down by the time handle returns. When a second press takes the button back, the flag
// is already down at "deselected".
TEST(BasicButton, EventSequences)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* journal;
        const char* captured;
        bool pressed_after;
        bool hovered_after;
    };
    // In the first case the press outlives leaving the button, so the outside release is still
    // captured ("1101") but activates nothing. Cases that begin with a press and have no move
    // inside never become hovered, since hover comes from move events alone. In the fourth case
    // the move back inside brings "activated" first, and the release then activates. For the pixel
    // rows, 30 + 10 = 40 is the first y outside.
    const Case cases[] = {
        {"press inside, move out, release outside",
         {{Kind::move, 25, 35}, {Kind::press, 25, 35}, {Kind::move, 50, 50}, {Kind::release, 50, 50}},
         "activated selected* deactivated* deselected*", "1101", false, false},
        {"press and release inside",
         {{Kind::move, 25, 35}, {Kind::press, 25, 35}, {Kind::release, 26, 36}},
         "activated selected* deselected* activate*", "111", false, true},
        {"a second press while pressed takes the button back",
         {{Kind::press, 25, 35}, {Kind::press, 25, 35}, {Kind::release, 25, 35}},
         "selected* deselected", "110", false, false},
        {"a release that comes back inside still activates",
         {{Kind::press, 25, 35}, {Kind::move, 0, 0}, {Kind::move, 21, 31}, {Kind::release, 21, 31}},
         "selected* activated* deselected* activate*", "1011", false, true},
        {"a press outside does nothing",
         {{Kind::press, 5, 5}, {Kind::release, 5, 5}}, "", "00", false, false},
        {"a captured press is not the button's",
         {{Kind::press, 25, 35, true}, {Kind::release, 25, 35}}, "", "00", false, false},
        {"a captured move takes the hover away inside the button",
         {{Kind::move, 25, 35}, {Kind::move, 26, 35, true}}, "activated deactivated", "10", false, false},
        {"the last pixel row is inside, the next one outside",
         {{Kind::move, 29, 39}, {Kind::move, 29, 40}}, "activated deactivated", "10", false, false},
        {"wheels change nothing", {{Kind::move, 25, 35}, {Kind::wheel, 25, 35}}, "activated", "10", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        JournalButton button;
        EXPECT_EQ(send(button, input, c.steps), c.captured);
        EXPECT_EQ(button.journal, c.journal);
        EXPECT_EQ(button.is_pressed(), c.pressed_after);
        EXPECT_EQ(button.is_hovered(), c.hovered_after);
    }
}

// The key and character events are refused by accepts itself, which is why send can expect true
// for the cursor events it builds.
TEST(BasicButton, AcceptsCursorEventsOnly)
{
    Input input;
    BasicButton button;
    EXPECT_TRUE(button.accepts(OpenEvent_(&input)));
    EXPECT_FALSE(button.accepts(KeyPressEvent(&input, 13, false)));
    EXPECT_FALSE(button.accepts(CharEvent(&input, 'a', false)));
}

// The looks have an order of precedence: disabled covers selected, and selected covers active. A
// press made from code differs from a click: set_pressed(true) runs the activate callback right
// after "selected", and the later release() sends "deselected" without activating again.
TEST(BasicButton, VisualStateAndCodePresses)
{
    Input input;
    JournalButton button;
    EXPECT_EQ(button.visual_state(), BasicButton::state_normal);
    send(button, input, {{Kind::move, 25, 35}});
    EXPECT_EQ(button.visual_state(), BasicButton::state_active);
    button.set_pressed(true);
    EXPECT_EQ(button.visual_state(), BasicButton::state_selected);
    button.disable();  // the flags stay under the disabled look
    EXPECT_EQ(button.visual_state(), BasicButton::state_disabled);
    button.set_enabled(true);
    EXPECT_EQ(button.visual_state(), BasicButton::state_selected);
    button.set_pressed(true);  // unchanged: nothing sent
    button.release();
    EXPECT_EQ(button.journal, "activated selected* activate* deselected");
}

TEST(BasicButton, HoverCallbackAndAButtonDestroyedByItsClick)
{
    Input input;
    auto button = std::make_unique<JournalButton>();
    std::vector<bool> hovers;
    button->set_on_hover([&](bool on) { hovers.push_back(on); });
    // The press is left held on purpose: moving to (0, 0) ends the hover but not the press, so the
    // release below can still activate.
    send(*button, input, {{Kind::move, 25, 35}, {Kind::press, 25, 35}, {Kind::move, 0, 0}});
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

    // The callback empties the unique_ptr, so the call to handle needs a pointer of its own. After
    // the callback has run, handle may not touch the button's members, and raw must not be used
    // again.
    JournalButton* raw = button.get();
    raw->set_on_activate([&] { button.reset(); });
    // Only the input moves here, with no move event, so the release lands inside a button that is
    // not hovered.
    input.set_position({25, 35});
    SelectReleaseEvent release(&input);
    EXPECT_TRUE(raw->handle(release));
    EXPECT_EQ(button, nullptr);
}

// A 10 x 10 mask, opaque but for the pixel (3, 4).
std::shared_ptr<Tulo::MemoryImage> mask_with_hole()
{
    auto mask = std::make_shared<Tulo::MemoryImage>(nullptr);
    mask->SetSize(10, 10);
    std::uint32_t* bits = mask->GetBits();
    for (int i = 0; i < 100; ++i)
        bits[i] = 0xFF000000;
    // Row 4, column 3 of a mask 10 wide is index 43. The pixel is white with zero alpha, so a test
    // that looked at colour in place of alpha would miss the hole.
    bits[4 * 10 + 3] = 0x00FFFFFF;
    return mask;
}

// The mask is read relative to the button's corner at (20, 30): (23, 34) becomes (3, 4), the hole.
// (30, 35) becomes (10, 5), one column past a mask whose columns end at 9, and counts as outside
// although the button is 20 wide.
TEST(BasicButton, MaskPixelsDecideTheHit)
{
    JournalButton button;
    button.set_dimensions({20, 10});  // wider than its mask
    button.set_input_mask(mask_with_hole());
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {20, 30, true}, {23, 34, false}, {24, 34, true}, {29, 39, true},
        {30, 35, false},  // inside the button, right of the mask
        {39, 39, false}, {19, 30, false}, {25, 40, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(button.contains({c.x, c.y}), c.inside) << c.x << ',' << c.y;

    Input input;
    EXPECT_EQ(send(button, input, {{Kind::move, 23, 34}, {Kind::press, 23, 34}}), "00");
    EXPECT_EQ(button.journal, "");
}

// The mask is transparent throughout, so (1, 1) misses although it lies in the 4 x 4 rectangle. A
// mask found through the skin leaves the widget's own hand cursor on, unlike one given by
// set_input_mask. The resources and the skin must stand before the button is built from its path.
TEST(BasicButton, MaskFromTheSkinKeepsTheHandCursor)
{
    testing::TestResources resources;
    testing::SkinFixture fixture;
    resources.add_image("menu/round/input_mask", 4, 4, 0x00000000);
    testing::make_skin_with(fixture, resources, R"(<menu><round position="0;0" dimensions="4;4"/></menu>)");
    BasicButton button(nullptr, "menu/round");
    EXPECT_FALSE(button.contains({1, 1}));
    EXPECT_TRUE(button.widget()->ShowsHandWhenHovered());
}

struct OwnCursor : ::testing::Test {
    // Declared ahead of app, which is built on it; members are destroyed in reverse, so it also
    // outlives app.
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app{headless};
    Input input;
};

// With a mask set by code the widget's hand is off and the button switches the cursor itself as
// move events arrive: 1 is the hand, 0 the arrow. The captured move goes to (25, 36), an opaque
// pixel, so it is the capture alone that takes the hand away. Hiding and destroying the button
// must also put the arrow back, since no further move would do it.
TEST_F(OwnCursor, HandOnlyOverOpaquePixelsAndBackToTheArrow)
{
    Tulo::WidgetManager manager(&app.AsWidgetHost());
    auto button = std::make_unique<JournalButton>();
    manager.InsertChild(static_cast<Tulo::Widget*>(button->widget()));
    button->set_input_mask(mask_with_hole());
    EXPECT_FALSE(button->widget()->ShowsHandWhenHovered());
    send(*button, input, {{Kind::move, 25, 35}});
    EXPECT_EQ(app.GetCursorKind(), 1);
    send(*button, input, {{Kind::move, 23, 34}});  // the hole
    EXPECT_EQ(app.GetCursorKind(), 0);
    send(*button, input, {{Kind::move, 25, 35}});
    send(*button, input, {{Kind::move, 25, 36, true}});  // captured by another control
    EXPECT_EQ(app.GetCursorKind(), 0);

    send(*button, input, {{Kind::move, 25, 35}});
    button->hide();
    EXPECT_EQ(app.GetCursorKind(), 0);
    button->set_visible(true);
    send(*button, input, {{Kind::move, 25, 35}});
    EXPECT_EQ(app.GetCursorKind(), 1);
    manager.DetachChild(button->widget());  // out of the tree, it still puts back the arrow
    button.reset();
    EXPECT_EQ(app.GetCursorKind(), 0);
}

// The pointer is moved through the manager and not through send: without a mask the button handles
// no event here, and the widget's flag alone brings up the hand.
TEST_F(OwnCursor, WithoutAMaskTheWidgetManagerShowsTheHand)
{
    Tulo::WidgetManager manager(&app.AsWidgetHost());
    JournalButton button;
    manager.InsertChild(static_cast<Tulo::Widget*>(button.widget()));
    manager.PointerMoved(25, 35);
    EXPECT_EQ(app.GetCursorKind(), 1);
    manager.PointerMoved(50, 50);
    EXPECT_EQ(app.GetCursorKind(), 0);
    manager.DetachChild(button.widget());
}

// Putting back the arrow is tied to having shown the hand; otherwise a move outside would wipe out
// a cursor chosen by other code, here kind 3. Removing the mask gives the hand back to the widget.
TEST_F(OwnCursor, AnArrowSetElsewhereIsNotTouched)
{
    JournalButton button;
    button.set_input_mask(mask_with_hole());
    app.SetCursorKind(3);
    send(button, input, {{Kind::move, 0, 0}});  // never shown the hand: leaves the cursor alone
    EXPECT_EQ(app.GetCursorKind(), 3);
    button.set_input_mask(nullptr);
    EXPECT_TRUE(button.widget()->ShowsHandWhenHovered());
}

// Sounds per state: one tone per state name, each of its own loudness.
struct ButtonSounds : ::testing::Test {
    // The rig comes first because app is built on its headless services and must be destroyed
    // before them.
    Tulo::testing::SoundRig rig;
    Tulo::testing::TestApp app{rig.headless};
    testing::SkinFixture fixture;

    ButtonSounds()
    {
        Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), std::move(rig.manager));
        set_effects_volume(&app.SoundLevels(), 100);
    }
    // The destructor body runs before the members are destroyed, so the sound manager leaves the
    // app while both app and rig are still whole.
    ~ButtonSounds() override { Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr); }
    void write_tone(const std::string& name, std::int16_t level)
    {
        using namespace Tulo::testing;
        (void)fixture.dir().write("sounds/" + name + ".wav", Riff(FmtChunk(1, 22050, 16) + DataChunk(Samples16(441, level))));
    }
};

// The %state% in the skin path stays in sound() and is filled in with the state's name when a
// sound plays, so one path leads to four files. Since each file has its own level, the peak at the
// mixer tells which one was played: moving in gives 3000, pressing 1000, releasing 2000 and moving
// out 4000.
TEST_F(ButtonSounds, EachStateNameReachesTheMixer)
{
    const struct {
        const char* state;
        std::int16_t level;
    } tones[] = {{"selected", 1000}, {"deselected", 2000}, {"activated", 3000}, {"deactivated", 4000}};
    for (const auto& t : tones)
        write_tone(std::string("click_") + t.state, t.level);
    fixture.make_skin(R"(<menu><ok position="20;30" dimensions="10;10"><sound path="sounds/click_%state%"/></ok></menu>)");
    Tulo::WidgetManager manager(&app.AsWidgetHost());  // the button plays in its tree's application
    BasicButton button(nullptr, "menu/ok");
    manager.InsertChild(static_cast<Tulo::Widget*>(button.widget()));
    EXPECT_EQ(button.sound(), fixture.dir().path().string() + "/sounds/click_%state%");

    Input input;
    const struct {
        Step step;
        std::int16_t level;
    } steps[] = {
        {{Kind::move, 25, 35}, 3000},
        {{Kind::press, 25, 35}, 1000},
        {{Kind::release, 25, 35}, 2000},
        {{Kind::move, 0, 0}, 4000},
    };
    for (const auto& s : steps) {
        send(button, input, {s.step});
        // The levels lie 1000 apart, so a tolerance of 40 cannot take one tone for another.
        EXPECT_NEAR(Tulo::testing::Peak(rig.Run(15)), s.level, 40);
        (void)rig.Run(30);  // the tone ends
    }
    manager.DetachChild(button.widget());
}

// A button without a sound path must send the same notifications in the same order, and the mixer
// must stay silent.
TEST_F(ButtonSounds, NoSoundStillRunsTheCallbacks)
{
    JournalButton button;
    Input input;
    send(button, input, {{Kind::move, 25, 35}, {Kind::press, 25, 35}, {Kind::release, 25, 35}});
    EXPECT_EQ(button.journal, "activated selected* deselected* activate*");
    EXPECT_EQ(Tulo::testing::Peak(rig.Run(20)), 0);
}

}  // namespace
}  // namespace kovra::corvel
