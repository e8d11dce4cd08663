// The tutor tooltip: its layout, its placement beside a target with corner mirroring and the
// fall-backs, and what closing it undoes.
#include "gui/tutor/tutor_tooltip.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game::gui {
namespace {

// Checks the tooltip's geometry against numbers derived from a small skin written into the
// fixture. The layout tests build a TutorTooltip directly and give it the fixture's font, so text
// widths can be worked out from the number of characters. The placement tests go through the make_
// functions and compare the resulting position with the target, the bounds or the design size.
// That design size lives in the application configuration, which outlasts a single test, so the
// fixture sets it before and after each one. The last test follows a tooltip that has a parent and
// holds a pause through two closings.
class TutorTooltipTest : public ::testing::Test {
protected:
    TutorTooltipTest()
    {
        corvel::Skin::set_screen_dimensions(1024, 768);
        skins.make_skin(R"(<menu><tutor><tooltip><ok position="0;0" dimensions="60;20"/></tooltip></tutor></menu>)",
                        "<menu/>");
        // The four paddings all differ, so a mixed-up side changes a checked number. The border's
        // 4 does not enter the expected sizes.
        skins.make_common_skin(R"(<menu><tutor>
  <tooltip><border left="4" top="4" right="4" bottom="4"/><padding left="5" top="6" right="7" bottom="8"/></tooltip>
  <tooltip_with_pointer><border left="4" top="4" right="4" bottom="4"/><padding left="5" top="6" right="7" bottom="8"/></tooltip_with_pointer>
</tutor></menu>)");
        set_design_size(1024, 768);
    }
    // Runs even when an assertion ends the test early, so a design size of 1200 or 800 does not
    // leak into the next test.
    ~TutorTooltipTest() override { set_design_size(1024, 768); }

    static void set_design_size(int lx, int ly)
    {
        corvel::application_config().set("screen/@lx", lx);
        corvel::application_config().set("screen/@ly", ly);
    }

    corvel::testing::SkinFixture skins;
    // The first number is the advance of each character: the five letters of "Short" measure 50.
    corvel::testing::FixedAdvanceFont font{10, 20, 0, 15};
};

TEST_F(TutorTooltipTest, LaysTheTextOutWithTheButtonCentredUnderIt)
{
    TutorTooltip tooltip("menu/tutor/tooltip");
    tooltip.text().set_font(&font);
    tooltip.set_width(200);
    tooltip.set_text(u"Short");
    const int line = tooltip.text().dimensions().height();
    EXPECT_EQ(tooltip.text().dimensions().width(), 50);
    EXPECT_EQ(tooltip.text().position(), math::Point2i(5, 6));
    // The button is wider than the text: it sets the width.
    EXPECT_EQ(tooltip.dimensions(), math::Dimensions2i(5 + 60 + 7, 6 + line + 8 + 20 + 8));
    // The button is centred in the whole tooltip, paddings included: (72 - 60) / 2 = 6, one more
    // than the text's left edge at 5.
    EXPECT_EQ(tooltip.ok_button().position(), math::Point2i((72 - 60) / 2, 6 + line + 8));

    // These 34 characters would need 340 on one line, so they must wrap at 200. The wrapped width
    // is read back rather than assumed, since lines break between words and may end short of the
    // limit. It now exceeds the button's 60 and sets the tooltip's width.
    tooltip.set_text(u"aaaa bbbb cccc dddd eeee ffff gggg");
    EXPECT_LE(tooltip.text().dimensions().width(), 200);
    EXPECT_GT(tooltip.text().dimensions().height(), line);  // wrapped at the width given
    const int text_width = tooltip.text().dimensions().width();
    EXPECT_EQ(tooltip.dimensions().width(), 5 + text_width + 7);
    EXPECT_EQ(tooltip.ok_button().position().x(), (5 + text_width + 7 - 60) / 2);

    // A third of 1024 is 341, while each run of 60 letters measures 600, so the text has to break
    // inside a word. Exceeding 200 shows that the earlier width no longer applies.
    tooltip.set_width(0);  // a third of the screen
    tooltip.set_text(std::u16string(60, u'w') + u" " + std::u16string(60, u'w'));
    EXPECT_GT(tooltip.text().dimensions().width(), 200);
    EXPECT_LE(tooltip.text().dimensions().width(), 1024 / 3);
}

// Where each corner rule puts a pointer tooltip of size (w, h), from the target.
enum class Expect { above_left, shifted_left, below_right, right_above, left_below, origin };

TEST_F(TutorTooltipTest, PointerTooltipsStayOnTheScreenByShiftingOrMirroring)
{
    // Unmirrored, the tooltip reaches 20 past the target's x. At 1010 that is 1030, beyond 1024,
    // so it shifts left without mirroring. On the left, a target at 30 mirrors to start at 10, but
    // one at 5 would start at -15; then both coordinates fall back to 0 while the mirroring stays
    // on.
    const struct {
        const char* what;
        math::Point2i target;
        int lx, ly;
        Expect expect;
        bool mirrored_x, mirrored_y;
    } cases[] = {
        {"middle", {500, 400}, 1024, 768, Expect::above_left, false, false},
        {"near the right edge", {1010, 400}, 1024, 768, Expect::shifted_left, false, false},
        {"upper left corner", {30, 10}, 1024, 768, Expect::below_right, true, true},
        {"left edge", {40, 400}, 1024, 768, Expect::right_above, true, false},
        {"top edge", {500, 10}, 1024, 768, Expect::left_below, false, true},
        {"mirrored and still outside", {5, 5}, 1024, 768, Expect::origin, true, true},
        {"wider design size", {1190, 400}, 1200, 768, Expect::shifted_left, false, false},
        {"narrower design size", {790, 400}, 800, 768, Expect::shifted_left, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to precede making the tooltip, which is placed as it is made. With the empty bounds
        // passed below, the right edge is the design width, not the 1024 given to the skin.
        set_design_size(c.lx, c.ly);
        const auto tooltip = make_tutor_tooltip_with_pointer(u"Look here", c.target, {});
        // Measured from the finished tooltip, so the expected positions do not depend on the
        // skin's font.
        const int w = tooltip->dimensions().width(), h = tooltip->dimensions().height();
        const int x = c.target.x(), y = c.target.y();
        math::Point2i expected;
        switch (c.expect) {
        case Expect::above_left: expected = {x - w + 20, y - h}; break;
        case Expect::shifted_left: expected = {c.lx - w, y - h}; break;
        case Expect::below_right: expected = {x - 20, y}; break;
        case Expect::right_above: expected = {x - 20, y - h}; break;
        case Expect::left_below: expected = {x - w + 20, y}; break;
        case Expect::origin: expected = {0, 0}; break;
        }
        EXPECT_EQ(tooltip->position(), expected);
        EXPECT_EQ(tooltip->is_mirrored_horizontally(), c.mirrored_x);
        EXPECT_EQ(tooltip->is_mirrored_vertically(), c.mirrored_y);
    }
}

TEST_F(TutorTooltipTest, ATallTooltipGetsTwoThirdsOfTheBoundsHeightAsTextWidth)
{
    TutorTooltip tooltip("menu/tutor/tooltip_with_pointer");
    tooltip.text().set_font(&font);
    tooltip.set_width(100);
    tooltip.set_text(std::u16string(400, u'w'));  // 40 lines of 10 characters
    // Makes sure the tooltip is taller than half the bounds' 600; otherwise the widening checked
    // below would not be put to the test.
    ASSERT_GT(2 * tooltip.dimensions().height(), 600);
    place_tutor_tooltip(tooltip, {900, 700}, 20, {0, 0, 800, 600});
    // Two thirds of 600 is 400, which holds 40 characters a line, so the 400 letters fill whole
    // lines and the width is exact.
    EXPECT_EQ(tooltip.text().dimensions().width(), 400);
}

TEST_F(TutorTooltipTest, CentredTooltipsAndTheLightFallBack)
{
    // The bounds are left, top, right and bottom: 400 wide and 300 high.
    const auto centred = make_tutor_tooltip(u"Hello", {100, 50, 500, 350});
    const math::Dimensions2i size = centred->dimensions();
    EXPECT_EQ(centred->position(), math::Point2i(100 + (400 - size.width()) / 2, 50 + (300 - size.height()) / 2));
    EXPECT_EQ(centred->frame().skin_path, "menu/tutor/tooltip");

    // Without a light image in memory there is no mask to place: the tooltip is centred.
    const auto without = make_tutor_tooltip_at_light(u"Hello", {500, 400}, nullptr, {100, 50, 500, 350});
    EXPECT_EQ(without->position(), centred->position());
    EXPECT_EQ(without->region().mask, nullptr);

    // Only the size of this image matters here. The mask is centred on the target: 500 - 40 / 2 =
    // 480 and 400 - 30 / 2 = 385.
    auto light = std::make_shared<Tulo::MemoryImage>();
    light->SetSize(40, 30);
    const auto lit = make_tutor_tooltip_at_light(u"Hello", {500, 400}, light, {100, 50, 500, 350});
    EXPECT_EQ(lit->frame().skin_path, "menu/tutor/tooltip_with_pointer");
    EXPECT_EQ(lit->region().mask, light);
    EXPECT_EQ(lit->region().position, math::Point2i(480, 385));
}

// Pauses and resumes are counted apart, so a repeated resume shows up as 2 instead of vanishing in
// a balance.
struct CountingTutor : TutorGamePause {
    void pause_game() override { ++paused; }
    void resume_game() override { ++resumed; }
    int paused = 0, resumed = 0;
};

TEST_F(TutorTooltipTest, TheOkButtonClosesOnceUndoingWhatTheTooltipHeld)
{
    corvel::Control parent;
    const auto tooltip = make_tutor_tooltip(u"Hello", {0, 0, 1024, 768});
    parent.attach_to(tooltip.get());
    CountingTutor tutor;
    // The pause is taken at this call, not when the tooltip is first drawn or ticked.
    tooltip->hold_game_pause(tutor);
    EXPECT_EQ(tutor.paused, 1);
    int closed = 0;
    tooltip->set_on_close([&] { ++closed; });

    // Pressing the button by code runs the same close path as the direct call that follows, so the
    // pair stands for two parties closing one tooltip.
    tooltip->ok_button().set_pressed(true);  // the player presses OK
    tooltip->close();                        // and the lesson hides it again
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tutor.resumed, 1);
    EXPECT_TRUE(tooltip->is_closed());
    EXPECT_FALSE(tooltip->is_enabled());
    EXPECT_FALSE(tooltip->is_visible());
    // Closing detaches the tooltip from its parent but does not destroy it: the test's own pointer
    // keeps it alive for these checks.
    EXPECT_EQ(tooltip->parent(), nullptr);
}

}  // namespace
}  // namespace kovra::game::gui
