/*
 * Checks what a stacked screen shows and which input it takes: its modal shade, its place among
 * the root's widgets, its centring, its push effect and its background. The tests drive one screen
 * system through a fixture, and what a screen or an effect is told goes into a journal that is
 * compared as a whole, so the order of calls counts as much as the calls. Drawing is kept apart
 * from ticking, which lets the effect tests decide which tick follows a drawn frame. The
 * background tests write picture or animation files first, then build the skin and the screen from
 * them; one also draws the screen into memory and reads single pixels.
 */
#include "corvel/screens/corvel_basic_screen.h"

#include "base/exception.h"
#include "base/testing/log_capture.h"

#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/tools/a3d_description.h"
#include "corvel/controls/static_controls.h"
#include "corvel/events/events.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"
#include "corvel/screens/tests/screen_test_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

namespace kovra::corvel {
namespace {

using testing::Journal;
using testing::NotingScreen;
using testing::ScreenFixture;

constexpr std::uint32_t vk_return = platform::vk_return;
constexpr std::uint32_t vk_escape = platform::vk_escape;

// The expected values are 128 divided by one more than the number of modal screens already
// stacked, rounded down: 128 / 1 = 128, 128 / 2 = 64, 128 / 3 = 42.
TEST(BasicScreen, ShadeIsLighterForEachModalScreenUnderIt)
{
    ScreenFixture f;
    NotingScreen base(&f.system, "", f.journal);
    f.push(base);
    const int expected[] = {128, 64, 42};
    // The stack holds plain pointers, so the boxes are allocated one by one: when the vector
    // grows, the pointers move but the screens keep their addresses.
    std::vector<std::unique_ptr<NotingScreen>> boxes;
    for (int alpha : expected) {
        boxes.push_back(std::make_unique<NotingScreen>(&f.system, "", f.journal));
        NotingScreen& box = *boxes.back();
        // Read before the push, so the box itself is not yet among the modal screens that lighten
        // its shade.
        EXPECT_EQ(box.modal_shade().color().GetAlpha(), alpha);
        EXPECT_FLOAT_EQ(box.shade_alpha(), alpha / 255.0f);
        f.push(box, true);
        EXPECT_TRUE(box.modal_shade().is_visible());
    }
    EXPECT_EQ(f.system.modal_count(), 3);
    EXPECT_FALSE(base.modal_shade().is_visible());  // a screen pushed normally shows no shade
    // Each shade lies under its screen and over everything below.
    const auto& order = f.root.Children();
    // The children are listed from the bottom up. A shade has its place in the root even when it
    // is hidden, as the one of the base screen is.
    const std::vector<Tulo::Widget*> expect_order = {
        base.modal_shade().widget(), base.control().widget(), boxes[0]->modal_shade().widget(), boxes[0]->control().widget(),
        boxes[1]->modal_shade().widget(), boxes[1]->control().widget(), boxes[2]->modal_shade().widget(),
        boxes[2]->control().widget()};
    EXPECT_EQ(std::vector<Tulo::Widget*>(order.begin(), order.end()), expect_order);

    f.pop();
    EXPECT_EQ(f.system.modal_count(), 2);
    // Three screens are left, the base and two boxes, with a shade and a control each.
    EXPECT_EQ(f.root.Children().size(), 6u);
    EXPECT_EQ(f.journal, Journal{"popped"});
    // This box is the enabled top, so its destructor also queues a pop for the entry it leaves
    // behind. The count must drop before that pop is carried out.
    boxes[1].reset();  // destroyed while stacked: it stops counting at once
    EXPECT_EQ(f.system.modal_count(), 1);
    // Carries out the pop queued by the destroyed box, so that the next screen is built over a
    // settled stack.
    f.system.tick();
    NotingScreen next(&f.system, "", f.journal);
    // One modal box remains, so the shade gets 128 / 2 = 64 again: the value follows the present
    // count, not the number of boxes made so far.
    EXPECT_EQ(next.modal_shade().color().GetAlpha(), 64);
}

// Events are handed straight to a screen's root control instead of going through the dispatch.
// This lets a covered screen be asked too, and a child's capture be imitated by setting the owner
// beforehand.
TEST(BasicScreen, RootControlCapturesAndCallsTheScreenOnlyForWhatNoChildTook)
{
    ScreenFixture f;
    NotingScreen covered(&f.system, "", f.journal);
    NotingScreen top(&f.system, "", f.journal);
    NotingScreen lower_box(&f.system, "", f.journal);
    NotingScreen upper_box(&f.system, "", f.journal);
    f.push(covered);
    f.push(top);
    Control child;
    // What is captured and what is called are separate results. The top screen captures a key it
    // has no use for ('A') and an event a child already took, yet calls nothing for either.
    const struct {
        NotingScreen* screen;
        int event;  // key code, or 0 for a select press
        bool taken;  // a child captured it first
        Journal expect;
        bool captured;
    } cases[] = {
        {&top, vk_escape, false, {"back"}, true},
        {&top, vk_return, false, {"forward"}, true},
        {&top, 0, false, {"select"}, true},
        {&top, vk_escape, true, {}, true},
        {&top, 'A', false, {}, true},
        {&covered, vk_escape, false, {}, false},  // neither top nor modal
        {&lower_box, vk_escape, false, {}, true},  // modal, though covered
    };
    // The order of the cases matters: those for the top screen must run before the modal boxes are
    // pushed over it.
    for (const auto& c : cases) {
        // The last case needs two modal boxes over the others.
        if (c.screen == &lower_box && !f.system.contains(&lower_box)) {
            f.push(lower_box, true);
            f.push(upper_box, true);
        }
        f.journal.clear();
        std::unique_ptr<events::Event> event;
        if (c.event)
            event = std::make_unique<KeyPressEvent>(&f.system.input(), c.event, false);
        else
            event = std::make_unique<SelectPressEvent>(&f.system.input());
        // Stands in for a child that was asked earlier and captured the event.
        if (c.taken)
            event->set_owner(&child);
        // Even the covered screen accepts the event; whether it lets the event pass shows in the
        // result of handle.
        ASSERT_TRUE(c.screen->control().accepts(*event));
        EXPECT_EQ(static_cast<bool>(c.screen->control().handle(*event)), c.captured) << c.event;
        EXPECT_EQ(f.journal, c.expect) << c.event;
    }
}

// The expected place is the middle of a 1024 x 768 root: (1024 - 200) / 2 = 412 and (768 - 100) /
// 2 = 334. The position 5;5 from the skin gives way to it.
TEST(BasicScreen, ModalScreenIsCentredEachTimeItBecomesTheTop)
{
    ScreenFixture f(R"(<menu><box dimensions="200;100" position="5;5"/></menu>)");
    NotingScreen box(&f.system, "menu/box", f.journal);
    NotingScreen other(&f.system, "", f.journal);
    f.push(box, true);
    EXPECT_EQ(box.control().position(), math::Point2i(412, 334));
    // Moved away on purpose, so that the last check can pass only if the box is centred anew when
    // the screen above it is popped.
    box.control().set_position({0, 0});
    f.push(other, true);
    f.pop();
    EXPECT_EQ(box.control().position(), math::Point2i(412, 334));
}

// An effect that runs for a number of steps, noting what the screen does with it.
class CountedEffect : public PushScreenEffect {
public:
    // The journal is kept by reference and must outlive the effect. The step count is not restored
    // by a new start, so an object serves one full run.
    CountedEffect(BasicScreen* screen, int steps, Journal& journal) : PushScreenEffect(screen), m_left(steps), m_journal(journal) {}
    void on_start() override { m_journal.push_back("start"); }
    void on_stop() override { m_journal.push_back("stop"); }
    bool step() override
    {
        m_journal.push_back("step");
        // True asks for another step. With 2 steps the first call leaves 1 and goes on; the second
        // leaves 0 and ends the effect.
        return --m_left > 0;
    }
    void on_draw(Tulo::Graphics*) override { m_journal.push_back("draw"); }

private:
    int m_left;
    Journal& m_journal;
};

// The order of the members matters: the screen needs the fixture's system and journal, and the
// effect needs the screen. Destruction runs the other way round, so the effect goes first and the
// system last.
struct Effects : ::testing::Test {
    ScreenFixture f;
    NotingScreen screen{&f.system, "", f.journal};
    CountedEffect effect{&screen, 2, f.journal};
    Tulo::MemoryImage canvas;

    Effects()
    {
        canvas.SetSize(8, 8);
        screen.effect = &effect;
    }
    // Draws one frame of the effect's control alone. The effect waits for this before it takes its
    // next step.
    void draw()
    {
        Tulo::Graphics g(&canvas);
        screen.push_effect_control().draw(&g);
    }
    [[nodiscard]] bool effect_control_in_tree() const { return f.root.OwnsChild(screen.push_effect_control().widget()); }
};

// Two steps need two drawn frames. The run ends in the tick that takes the second step: the effect
// is stopped, the screen is told, and its control and shade appear together.
TEST_F(Effects, StepOnlyAfterADrawnFrameAndShowTheScreenWhenOver)
{
    // The log tells when the screen shows, so that a player at the window may speak to it: not
    // while its effect runs and swallows the input, only once it is over.
    const kovra::testing::LogCapture log;
    // The line the log must hold once. The type name is taken from the object, so the text follows
    // a renamed class.
    const std::string shown = std::string("shown ") + readable_type_name(typeid(screen)) + "\n";
    f.push(screen, true);
    EXPECT_EQ(f.journal, (Journal{"start"}));
    EXPECT_EQ(log.count(shown), 0) << log.text();
    EXPECT_TRUE(effect.is_running());
    EXPECT_TRUE(effect_control_in_tree());
    EXPECT_FALSE(screen.control().is_visible());
    EXPECT_FALSE(screen.modal_shade().is_visible());
    f.system.tick();
    f.system.tick();  // never drawn: never stepped
    draw();
    f.system.tick();
    // The single drawn frame was used up by the tick before, so this one adds no step.
    f.system.tick();
    EXPECT_EQ(f.journal, (Journal{"start", "draw", "step"}));
    EXPECT_FALSE(screen.control().is_visible());
    EXPECT_EQ(log.count(shown), 0) << "shown while the effect runs";
    // The second frame allows the last step, whose false result finishes the effect within the
    // next tick.
    draw();
    f.system.tick();
    EXPECT_EQ(f.journal, (Journal{"start", "draw", "step", "draw", "step", "stop", "effect finished"}));
    EXPECT_EQ(log.count(shown), 1) << log.text();
    EXPECT_FALSE(effect.is_running());
    EXPECT_FALSE(effect_control_in_tree());
    EXPECT_EQ(screen.running_push_effect(), nullptr);
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_TRUE(screen.modal_shade().is_visible());
}

TEST_F(Effects, InputDuringTheEffectReachesNoControl)
{
    // Covers the whole screen, so it would lie under the pointer if the screen's own controls were
    // asked.
    Control button(&screen.control(), "");
    button.set_dimensions({1024, 768});
    struct Watch : Control {
        using Control::Control;
        EventAccepted accepts(const events::Event&) override { return true; }
        EventHandled handle(const events::Event& e) override
        {
            owners.push_back(e.owner());
            return true;
        }
        std::vector<Control*> owners;
    } below;
    // Put into the root before the push, so it lies under the screen and is asked after the
    // effect's control.
    f.root.InsertChild(below.widget());
    f.push(screen);
    SelectPressEvent press(&f.system.input());
    f.system.dispatch(press);
    EXPECT_EQ(press.owner(), &screen.push_effect_control());
    // The lower control is still called, but finds the event already owned. That it returns true
    // as well does not change the owner.
    EXPECT_EQ(below.owners, std::vector<Control*>{&screen.push_effect_control()});
    // The control is local to this test and is destroyed before the root, so it is taken out
    // first.
    f.root.DetachChild(below.widget());
}

TEST_F(Effects, DisablingOrPoppingStopsTheEffectOnceWithoutFinishing)
{
    for (const bool by_pop : {false, true}) {
        // A new effect for each round: the first round uses up one of the two steps, so a reused
        // effect would finish at its next step instead of being interrupted.
        CountedEffect fresh(&screen, 2, f.journal);
        screen.effect = &fresh;
        f.journal.clear();
        f.push(screen, true);
        // One frame and one tick take one of the two steps, so the effect is still running when it
        // is cut off.
        draw();
        f.system.tick();
        if (by_pop)
            f.pop();
        else
            screen.disable();
        // There is one stop and no "effect finished", which is noted when an effect runs to its
        // end.
        Journal expect{"start", "draw", "step", "stop"};
        if (by_pop)
            expect.push_back("popped");
        EXPECT_EQ(f.journal, expect);
        EXPECT_FALSE(fresh.is_running());
        EXPECT_FALSE(effect_control_in_tree());
        EXPECT_TRUE(screen.control().is_visible());
        EXPECT_FALSE(screen.modal_shade().is_visible());
        // A disabled screen is still stacked. It is popped after the checks, so that the next
        // round can push it again; the journal is cleared there.
        if (!by_pop)
            f.pop();
    }
}

// With no effect set, the push itself shows the controls and writes the log line, with no drawn
// frame in between.
TEST(BasicScreen, WithoutEffectTheControlsShowAtOnce)
{
    ScreenFixture f;
    NotingScreen screen(&f.system, "", f.journal);
    const kovra::testing::LogCapture log;
    f.push(screen);
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(log.count(std::string("shown ") + readable_type_name(typeid(screen)) + "\n"), 1) << log.text();
    EXPECT_EQ(screen.running_push_effect(), nullptr);
    EXPECT_FALSE(f.root.OwnsChild(screen.push_effect_control().widget()));
    EXPECT_EQ(screen.control().widget()->GetFlagAdjust().set, 63);
    NotingScreen cover(&f.system, "", f.journal);
    f.push(cover);
    // The value that stood in the set mask while the screen was on top is now in the clear mask.
    EXPECT_EQ(screen.control().widget()->GetFlagAdjust().clear, 63);  // covered: not ticked, painted or pointed at
}

// A background picture of 80 x 60: red on the left half, blue on the right.
std::string write_background(const testing::SkinFixture& skins)
{
    Tulo::MemoryImage picture;
    picture.SetSize(80, 60);
    picture.FillRect(Tulo::Rect{0, 0, 40, 60}, Tulo::Color(255, 0, 0), Tulo::DrawMode::normal);
    picture.FillRect(Tulo::Rect{40, 0, 40, 60}, Tulo::Color(0, 0, 255), Tulo::DrawMode::normal);
    const std::string path = (skins.dir().path() / "back.png").string();
    EXPECT_TRUE(Tulo::SavePng(path, picture));
    return path;
}

// Without dimensions the screen takes the picture's 80 x 60. With 160 x 60 the picture is
// stretched to twice its width, so the border between red and blue moves from column 40 to column
// 80.
TEST(BasicScreen, BackgroundSizesTheScreenOrIsStretchedToIt)
{
    const struct {
        const char* dimensions;
        math::Dimensions2i size;
        int blue_from;  // the first blue column of the drawn screen
    } cases[] = {
        {"", {80, 60}, 40},
        {R"(dimensions="80;60")", {80, 60}, 40},
        {R"(dimensions="160;60")", {160, 60}, 80},
    };
    for (const auto& c : cases) {
        ScreenFixture f;
        // The skin names the picture by its file name, so the file must be in the skin folder
        // before the screen is built.
        write_background(f.skins);
        f.skins.make_skin(std::string("<menu><pic ") + c.dimensions +
                              R"(><background-image path="back.png"/></pic></menu>)",
                          {}, &f.resources);
        NotingScreen screen(&f.system, "menu/pic", f.journal);
        ASSERT_NE(screen.control().background_image(), nullptr);
        EXPECT_EQ(screen.dimensions(), c.size);
        Tulo::MemoryImage canvas;
        canvas.SetSize(c.size.width(), c.size.height());
        Tulo::Graphics g(&canvas);
        g.SetQuickStretch(true);  // pixels copied, not filtered
        screen.control().draw(&g);
        // Red or blue, whatever rounding the blend does.
        const auto colour = [&](int x) {
            // Reads row 10, at index row * width + column. Red is in bits 16 to 23 and blue in the
            // lowest eight.
            const std::uint32_t p = canvas.GetBits()[10 * c.size.width() + x];
            return (p >> 16 & 0xFF) > 250 ? 'r' : (p & 0xFF) > 250 ? 'b' : '?';
        };
        // The two columns at the border itself are left out. For the width of 160, column 78 must
        // be red and column 81 blue; 79 and 80 are not looked at.
        EXPECT_EQ(colour(c.blue_from - 2), 'r') << c.dimensions;
        EXPECT_EQ(colour(c.blue_from + 1), 'b') << c.dimensions;
        // The last column shows that the picture reaches the right edge and does not stop at its
        // own width.
        EXPECT_EQ(colour(c.size.width() - 1), 'b') << c.dimensions;
    }
}

TEST(BasicScreen, CommonSkinNamesAnAnimationOrAPictureAsBackground)
{
    const struct {
        const char* value;  // relative to the folder
        bool animation;
    } cases[] = {
        {"anim.a3d", true},
        {"anim", true},  // no such file, but one with ".a3d" added
        {"back.png", false},
    };
    for (const auto& c : cases) {
        ScreenFixture f;
        const std::string dir = f.skins.dir().path().string() + "/";
        // The smallest animation the test needs: one object with one textured quad, built from
        // text and saved as a file.
        std::istringstream description("object a\n  texture wood.png\n  quad 0 0 1 -1\n");
        const auto animation = a3d::build_animation(description);
        ASSERT_TRUE(animation);
        ASSERT_TRUE(a3d::save_animation_file(dir + "anim.a3d", *animation));
        // Both files are in the folder in every case, so the outcome depends on the value in the
        // skin alone.
        write_background(f.skins);
        f.skins.make_common_skin(std::string(R"(<menu><pic><backgroundA3D-image path=")") + dir + c.value + R"("/></pic></menu>)",
                                 &f.resources);
        NotingScreen screen(&f.system, "menu/pic", f.journal);
        // The background is either an animation in the player or a picture, not both at once.
        EXPECT_EQ(screen.control().background_player().has_animation(), c.animation) << c.value;
        EXPECT_EQ(screen.control().background_image() != nullptr, !c.animation) << c.value;
    }
}

TEST(BasicScreen, WithoutSkinPathThereIsStillARootShadeAndEffectControl)
{
    ScreenFixture f;
    NotingScreen screen(&f.system, "", f.journal);
    EXPECT_EQ(screen.control().background_image(), nullptr);
    // The screen's own control has no size here, while the shade and the effect control still span
    // the whole 1024 x 768 root.
    EXPECT_EQ(screen.dimensions(), math::Dimensions2i(0, 0));
    EXPECT_EQ(screen.modal_shade().dimensions(), math::Dimensions2i(1024, 768));
    EXPECT_EQ(screen.push_effect_control().dimensions(), math::Dimensions2i(1024, 768));
    EXPECT_FALSE(f.resources.IsGroupLoaded(""));
}

}  // namespace
}  // namespace kovra::corvel
