/*
 * Checks an edit box that is itself a framework widget: its look from the skin, its filters, its
 * limits and its two callbacks. The fixture builds a skin with a coloured entry and an
 * image-backed one, and the tests send characters and keys through the widget manager to the
 * focused box. Input is judged by a listener that the boxes share and that tells them apart by id.
 * A changed text is reported at the next tick, Return at the key press. Boxes are locals of a
 * test, so they leave the manager before the fixture destroys it.
 */
#include "corvel/controls/edit_box.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;

// Fonts and images are registered under the skin path they belong to, such as menu/name/font.
// Boxes are styled from there when they are built, so everything is ready before a test body runs.
struct EditBoxSkin : ::testing::Test {
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Tulo::WidgetManager manager{nullptr};
    FixedAdvanceFont* font = nullptr;
    Tulo::Image* background = nullptr;

    EditBoxSkin()
    {
        // The resources take over the font; the plain pointer is kept to tell it from the box's
        // own.
        font = resources.add_font("menu/name/font", std::make_unique<FixedAdvanceFont>());
        resources.add_font("menu/framed/font", std::make_unique<FixedAdvanceFont>());
        background = resources.add_image("menu/framed", 100, 20);
        testing::make_skin_with(fixture, resources,
                                R"(<menu>
                                     <name position="5;6" dimensions="200;30">
                                       <background color="1;2;3"/><border color="4;5;6"/><text color="7;8;9"/>
                                       <hilite color="10;11;12"/><hilite_text color="13;14;15"/>
                                     </name>
                                     <framed dimensions="100;20"><background color="1;2;3"/><border color="4;5;6"/></framed>
                                   </menu>)");
    }
    // The box typed into through the widget manager, as the application feeds it.
    void type(EditBox& box, std::u16string_view text)
    {
        // The manager passes characters to the widget with the focus, so it has to be set before
        // the first one.
        box.set_focus();
        for (const char16_t c : text)
            manager.CharTyped(c);
    }
};

TEST_F(EditBoxSkin, StyledFromTheSkin)
{
    EditBox box(&manager, "menu/name");
    EXPECT_EQ(box.GetBounds(), (Tulo::Rect{5, 6, 200, 30}));
    EXPECT_EQ(box.Parent(), &manager);
    ASSERT_NE(box.GetFont(), nullptr);
    EXPECT_NE(box.GetFont(), font);  // a copy of the skin's
    // Two characters at the default advance of 10 pixels.
    EXPECT_EQ(box.GetFont()->TextWidth(u"ab"), 20);
    EXPECT_EQ(box.background_image(), nullptr);
    // The order of the colour slots: background, border, text, highlight, highlighted text.
    const Tulo::Color expected[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(box.GetColourAt(i), expected[i]) << i;

    EditBox framed(&manager, "menu/framed");
    EXPECT_EQ(framed.background_image(), background);
    // The skin does give this entry a background and a border colour, but the image wins over them
    // and both slots become transparent.
    EXPECT_EQ(framed.GetColourAt(0), Tulo::Color(0, 0, 0, 0));  // the image shows, no fill
    EXPECT_EQ(framed.GetColourAt(1), Tulo::Color(0, 0, 0, 0));
    EXPECT_EQ(framed.GetColourAt(2), Tulo::Color(0, 0, 0));  // the widget's defaults stay
    EXPECT_EQ(framed.GetColourAt(4), Tulo::Color(255, 255, 255));

    // Without a path nothing is read from the skin: the bounds are empty and the background is the
    // widget's own white.
    EditBox plain(&manager);
    EXPECT_EQ(plain.GetBounds(), (Tulo::Rect{0, 0, 0, 0}));
    EXPECT_EQ(plain.GetColourAt(0), Tulo::Color(255, 255, 255));
}

TEST_F(EditBoxSkin, ChangesAreReportedOncePerTick)
{
    EditBox box(&manager, "menu/name");
    int changes = 0;
    box.set_change_callback([&] { ++changes; });
    box.set_text(u"Ann");  // before the first tick: the last text seen is empty
    // The tick compares the text with the one it saw last. Setting the same text again is
    // therefore no change, and several edits between two ticks count as one.
    manager.TickAll();
    EXPECT_EQ(changes, 1);
    box.set_text(u"Ann");
    manager.TickAll();
    EXPECT_EQ(changes, 1);

    type(box, u"Bob");  // replaces the selection, three edits
    EXPECT_EQ(box.text(), u"Bob");
    EXPECT_EQ(changes, 1);
    manager.TickAll();
    EXPECT_EQ(changes, 2);
    manager.TickAll();
    EXPECT_EQ(changes, 2);
}

TEST_F(EditBoxSkin, ControlCharactersAreNeverText)
{
    EditBox box(&manager, "menu/name");
    // The literal is split because a hex escape takes in all the hex digits that follow: \x7F
    // directly before c would be read as the single character 7FC.
    type(box, u"a\tb\x01\x7F" u"c\x1B");
    EXPECT_EQ(box.text(), u"abc");
}

TEST_F(EditBoxSkin, ReturnReportsTheText)
{
    EditBox box(&manager, "menu/name");
    std::vector<std::u16string> returned;
    type(box, u"xy");
    // This press is not kept for later: after the callback is set, the next press reports a single
    // text.
    manager.KeyPressed(13);  // no callback yet: nothing
    box.set_return_callback([&](const std::u16string& text) { returned.push_back(text); });
    manager.KeyPressed(13);
    EXPECT_EQ(returned, std::vector<std::u16string>{u"xy"});
}

// A box for numbers: its filters refuse everything else.
class DigitBox : public EditBox {
public:
    using EditBox::EditBox;
    // Judges one typed character on its own, without the text around it.
    bool filter_char(char16_t ch) override { return ch >= u'0' && ch <= u'9'; }
    // Gets the text as it would be after the edit, so this allows a third character and refuses a
    // fourth.
    bool filter_text(const std::u16string& text) override { return text.size() <= 3; }
};

TEST_F(EditBoxSkin, DerivedFiltersDecide)
{
    DigitBox box(&manager, "menu/name");
    // The letters fall to filter_char(). The 4 passes it, but 1234 has four characters and
    // filter_text() refuses it.
    type(box, u"1a2b34");
    EXPECT_EQ(box.text(), u"123");
}

TEST_F(EditBoxSkin, IdsKeepCountingAndGoneBoxesRefuseEverything)
{
    auto first = std::make_unique<EditBox>(&manager);
    const int id = first->Id();
    // The listener is shared by the boxes and outlives this one, so it can be called with the id
    // of a box that is gone. Such calls refuse the input and report nothing.
    Tulo::EditListener* shared = first->Listener();
    first.reset();
    EXPECT_EQ(manager.Children().size(), 0u);  // it left its parent
    EditBox next(&manager);
    // The id of the destroyed box is not given out again, so a late call for it cannot reach the
    // new box.
    EXPECT_EQ(next.Id(), id + 1);
    EXPECT_EQ(next.Listener(), shared);
    EXPECT_FALSE(shared->FilterChar(id, u'a'));
    EXPECT_FALSE(shared->FilterKey(id, 65));
    EXPECT_FALSE(shared->FilterText(id, u"a"));
    shared->OnReturnPressed(id, u"a");  // nothing
    EXPECT_TRUE(shared->FilterChar(next.Id(), u'a'));
}

TEST_F(EditBoxSkin, LimitsAndFonts)
{
    EditBox box(&manager, "menu/name");
    box.set_max_chars(2);
    type(box, u"abc");
    EXPECT_EQ(box.text(), u"ab");
    // -1 lifts the limit on characters and leaves the decision to the pixel limit.
    box.set_max_chars(-1);
    box.set_max_pixels(35);  // three characters of 10 pixels fit, the fourth does not
    type(box, u"cd");
    EXPECT_EQ(box.text(), u"abc");
    FixedAdvanceFont wide(20);
    box.set_font(&wide);
    EXPECT_EQ(box.GetFont()->TextWidth(u"a"), 20);
    // Null takes the font away; the skin's does not come back.
    box.set_font(nullptr);
    EXPECT_EQ(box.GetFont(), nullptr);
    box.set_color(9, Tulo::Color(1, 1, 1));  // no such colour: nothing
    // The slots are 0 to 4, and an index beyond them does not make the list grow.
    EXPECT_EQ(box.mColours.size(), 5u);
}

}  // namespace
}  // namespace kovra::corvel
