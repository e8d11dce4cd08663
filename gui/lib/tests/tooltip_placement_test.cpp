// Placing a text tooltip beside a point, the tooltip with a button, and the cells of a controls
// array.

#include "gui/lib/controls_array.h"
#include "gui/lib/place_tooltip.h"
#include "gui/lib/tooltip_text_button.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/tooltip.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::lib {
namespace {

// The font and skin are members because each test's tooltip keeps using them: the tip is a local
// of the test body and goes before the fixture does.
class TooltipPlacementTest : public ::testing::Test {
protected:
    TooltipPlacementTest()
    {
        // The skin must exist before a tooltip is made from the path "menu/tip". The borders of 10
        // pixels set here are the source of every padding number in the expectations below.
        skins.make_skin("<menu/>", "<menu><tip><text>Tip</text></tip></menu>");
        skins.make_common_skin(R"(<menu><tip><border left="10" top="10" right="10" bottom="10"/></tip></menu>)");
    }
    // A tooltip of 120 x 40 pixels: one line of ten characters in the borders.
    std::shared_ptr<corvel::TextTooltip> tooltip()
    {
        auto tip = corvel::make_text_tooltip("menu/tip", u"Tip");
        tip->text().set_font(&font);
        tip->set_wrap_width(400);
        tip->set_text(u"0123456789");
        // Ten characters of 10 pixels make 100, plus 10 + 10 of border gives 120; one line of 20
        // plus 10 + 10 gives 40. A wrap width of 400 keeps the text on one line.
        EXPECT_EQ(tip->dimensions(), math::Dimensions2i(120, 40));
        return tip;
    }

    corvel::testing::SkinFixture skins;
    corvel::testing::FixedAdvanceFont font{10, 20, 0, 15};
};

TEST_F(TooltipPlacementTest, SitsAboveThePointOrIsPushedInsideOrTurnedOver)
{
    const math::Rect2<int> bounds{0, 0, 800, 600};
    // Unturned, the left is x - 120 + 20 and the top y - 40: (400, 300) gives (300, 260). At x =
    // 790 the left would be 690 and the right edge 810, so it is pushed back to 680. At x = 10 the
    // left would be -90, so the frame turns over and starts at x - 20 = -10, which may lie outside
    // the bounds. At y = 10 the top would be -30, so it hangs from y itself.
    const struct {
        const char* name;
        int x, y;
        int left, top;
        bool turned_left_right, turned_top_bottom;
    } cases[] = {
        {"free", 400, 300, 300, 260, false, false},
        {"near the right edge", 790, 300, 680, 260, false, false},
        {"below the bottom", 400, 620, 300, 560, false, false},
        {"near the left edge", 10, 300, -10, 260, true, false},
        {"near the top", 400, 10, 300, 10, false, true},
        {"near the top-left corner", 10, 10, -10, 10, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tip = tooltip();
        place_tooltip(*tip, c.x, c.y, 20, bounds);
        EXPECT_EQ(tip->position(), math::Point2i(c.left, c.top));
        EXPECT_EQ(tip->is_mirrored_horizontally(), c.turned_left_right);
        EXPECT_EQ(tip->is_mirrored_vertically(), c.turned_top_bottom);
    }
}

TEST_F(TooltipPlacementTest, ATurnedFrameStaysTurnedAndIsNotPushedBack)
{
    auto tip = tooltip();
    place_tooltip(*tip, 10, 300, 20, {0, 0, 800, 600});
    ASSERT_TRUE(tip->is_mirrored_horizontally());
    // The frame is still turned from the first call, so the left is 795 - 20 = 775 and the right
    // edge 895, with no push back to 800.
    place_tooltip(*tip, 795, 300, 20, {0, 0, 800, 600});
    EXPECT_EQ(tip->position(), math::Point2i(775, 260));  // past the right bound, as turned
}

TEST_F(TooltipPlacementTest, ATooltipTallerThanHalfTheBoundsIsNarrowedFirst)
{
    // Declared before the tooltip so that it outlives it; it hides the fixture's font of the same
    // metrics.
    corvel::testing::FixedAdvanceFont font(10, 20, 0, 15);
    auto tip = corvel::make_text_tooltip("menu/tip", u"aaaa bbbb cccc dddd eeee ffff");
    tip->text().set_font(&font);
    // The 29 characters take 290 pixels, so at 400 the text starts out as a single line.
    tip->set_wrap_width(400);
    ASSERT_EQ(tip->dimensions().height(), 20 + 20);  // one line and the borders
    place_tooltip(*tip, 500, 300, 20, {0, 0, 800, 30});  // 2 x 40 > 30: narrowed to 20 pixels
    // Each word is 40 pixels wide, so a text no wider than 20 has been broken inside its words;
    // the added lines make the frame higher than 40.
    EXPECT_LE(tip->text().dimensions().width(), 20);
    EXPECT_GT(tip->dimensions().height(), 40);
}

TEST_F(TooltipPlacementTest, TheButtonSitsCentredUnderTheText)
{
    corvel::testing::FixedAdvanceFont font(10, 20, 0, 15);
    Tooltip_Text_Button tip("menu/tip");
    tip.text().set_font(&font);
    tip.set_width(400);
    // Sized before set_text(), whose layout pass then reads the new button size.
    tip.button().set_dimensions({150, 30});
    tip.set_text(u"0123456789");  // 100 pixels
    // The button is wider than the text, so the width is 150 + 10 + 10. The height adds top
    // padding, text line, gap, button and bottom padding.
    EXPECT_EQ(tip.dimensions(), math::Dimensions2i(170, 20 + 10 + 10 + 30 + 10));
    EXPECT_EQ(tip.button().position(), math::Point2i(10, 40));
    tip.button().set_dimensions({50, 30});
    tip.update_layout();
    // Now the text is the wider one: 100 + 20 = 120, and the button starts at (120 - 50) / 2 = 35.
    EXPECT_EQ(tip.dimensions().width(), 120);
    EXPECT_EQ(tip.button().position().x(), 35);
}

TEST_F(TooltipPlacementTest, TheButtonRunsTheCallbackWhenOneIsSet)
{
    Tooltip_Text_Button tip("menu/tip");
    tip.button().set_dimensions({10, 10});
    int pressed = 0;
    // A press and its release together count as one activation.
    const auto press = [&tip] {
        tip.button().set_pressed(true);
        tip.button().set_pressed(false);
    };
    press();  // no callback yet: nothing
    tip.set_on_button([&pressed] { ++pressed; });
    press();
    EXPECT_EQ(pressed, 1);
}

TEST(ControlsArray, ControlsAreCentredInTheirCellsAndTheArrayGrows)
{
    ControlsArray array;
    array.set_dimensions({50, 50});
    auto control = std::make_shared<corvel::Control>();
    control->set_dimensions({40, 21});
    array.add_control(control, {10, 10, 110, 60});
    EXPECT_EQ(array.dimensions(), math::Dimensions2i(110, 60));
    // The cell is 100 x 50 from (10, 10): x is 10 + (100 - 40) / 2 = 40 and y is 10 + (50 - 21) /
    // 2 = 24, the odd pixel being dropped.
    EXPECT_EQ(control->position(), math::Point2i(40, 24));
    EXPECT_EQ(control->parent(), &array);
    // The huge cell shows that a null control does not make the array grow either.
    array.add_control(nullptr, {0, 0, 500, 500});  // reported, nothing added
    EXPECT_EQ(array.controls().size(), 1u);
    EXPECT_EQ(array.dimensions(), math::Dimensions2i(110, 60));
}

}  // namespace
}  // namespace kovra::game::lib
