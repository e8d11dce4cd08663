/*
 * Checks a list box and its scroll bar against a skin made from XML and in-memory fonts and
 * images. The fixture's tests share one set of resources, one skin and one widget manager; a
 * control built from a path such as menu/list takes its bounds, colours and images from what
 * stands under that path. Pointer input goes either through the manager in window coordinates,
 * which tests the routing too, or straight to a bar's handlers in the bar's own coordinates.
 * Glyphs 10 wide and rows 20 high let the expected pixels be worked out by hand.
 */
#include "corvel/controls/list_box.h"
#include "corvel/controls/scroll_bar.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"

#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;

// Every image a skinned scroll bar needs, one colour each.
void add_scroll_bar_images(testing::TestResources& resources, const std::string& path)
{
    for (const char* part : {"/thumb_normal", "/thumb_active", "/thumb_selected"})
        resources.add_image(path + part, 16, 20);
    resources.add_image(path + "/background", 16, 100);
    for (const char* arrow : {"/buttons/up", "/buttons/down"})
        for (const char* state : {"/normal", "/active", "/selected"})
            resources.add_image(path + arrow + state, 16, 16);
}

// A list box 200 x 108 at (10, 20): five rows of 20 pixels fit, the sixth needs the scroll bar.
struct ListBoxSkin : ::testing::Test {
    // Members die in reverse order, so the manager goes before the skin and the resources; the
    // controls, locals of the test bodies, are gone earlier still.
    testing::TestResources resources;
    testing::SkinFixture fixture;
    Tulo::WidgetManager manager{nullptr};
    FixedAdvanceFont* font = nullptr;

    ListBoxSkin()
    {
        font = resources.add_font("menu/list/font", std::make_unique<FixedAdvanceFont>(10, 20, 2, 15));
        add_scroll_bar_images(resources, "menu/list/scrollbar");
        add_scroll_bar_images(resources, "menu/bar");
        add_scroll_bar_images(resources, "menu/thumbbar");
        // menu/bar gives only a size, while menu/thumbbar also fixes a thumb length of 30; that
        // difference decides whether the thumb's image follows the pointer.
        testing::make_skin_with(fixture, resources,
                                R"(<menu>
                                     <list position="10;20" dimensions="200;108">
                                       <background color="1;2;3"/><border color="4;5;6"/><text color="7;8;9"/>
                                       <hilite color="10;11;12"/><select color="13;14;15"/><select_text color="16;17;18"/>
                                       <scrollbar dimensions="16;100"/>
                                     </list>
                                     <bar dimensions="16;200"/>
                                     <thumbbar dimensions="16;200"><thumb dimensions="16;30"/></thumbbar>
                                   </menu>)");
    }
};

TEST_F(ListBoxSkin, StyledFromTheSkin)
{
    ListBox box(&manager, "menu/list");
    EXPECT_EQ(box.GetFont(), font);  // the resource itself
    EXPECT_EQ(box.GetBounds(), (Tulo::Rect{10, 20, 200, 108}));
    EXPECT_EQ(box.Parent(), &manager);
    // In the order of the list's colour indices: background, border, text, hilite, select,
    // select_text. No component repeats in the skin, so two swapped colours cannot pass.
    const Tulo::Color expected[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box.GetColourAt(i), expected[i]) << i;
    EXPECT_EQ(box.background_image(), nullptr);
}

TEST(ListBox, ABackgroundImageHidesTheFillAndBorderColours)
{
    testing::TestResources resources;
    testing::SkinFixture fixture;
    resources.add_font("menu/l/font", std::make_unique<FixedAdvanceFont>());
    Tulo::Image* background = resources.add_image("menu/l/background", 4, 4);
    testing::make_skin_with(fixture, resources,
                            R"(<menu><l dimensions="50;50"><background color="1;2;3"/><border color="4;5;6"/>
                               <text color="7;8;9"/></l></menu>)");
    ListBox box(nullptr, "menu/l");
    EXPECT_EQ(box.background_image(), background);
    // With an image present the skin's 1;2;3 and 4;5;6 are passed over: both colours get alpha 0,
    // while the text colour still comes from the skin.
    EXPECT_EQ(box.GetColourAt(0), Tulo::Color(0, 0, 0, 0));
    EXPECT_EQ(box.GetColourAt(1), Tulo::Color(0, 0, 0, 0));
    EXPECT_EQ(box.GetColourAt(2), Tulo::Color(7, 8, 9));
    EXPECT_EQ(box.GetColourAt(3), Tulo::Color(0, 192, 0));  // the list's defaults stay
    EXPECT_EQ(box.GetColourAt(4), Tulo::Color(0, 0, 128));
}

TEST(ListBox, AMissingFontIsTheSkinsErrorAndLeavesNoIdBehind)
{
    testing::SkinFixture fixture;
    fixture.make_skin(R"(<menu><l dimensions="50;50"/></menu>)");
    EXPECT_THROW(ListBox(nullptr, "menu/l"), std::runtime_error);
}

TEST_F(ListBoxSkin, LongRowsAreShortenedWithDots)
{
    ListBox box(&manager, "menu/list");
    // Seventeen characters of 10 pixels fit. Eighteen would take 180, so the end is cut until the
    // rest and three dots fit: 14 + 3 characters, 170 pixels. Only the shown text is cut; row_text
    // keeps the whole.
    const struct {
        std::u16string text;
        std::u16string shown;
    } cases[] = {
        {u"abcdefghijklmnopq", u"abcdefghijklmnopq"},  // 170 pixels: room enough beside the bar
        {u"abcdefghijklmnopqr", u"abcdefghijklmn..."},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const int row = box.add_row(c.text);
        EXPECT_EQ(box.RowText(row), c.shown);
        EXPECT_EQ(box.row_text(row), c.text);
    }
    EXPECT_EQ(box.row_text(7), u"");

    box.SetBounds(0, 0, 20, 108);  // narrower than the dots: the dots alone
    box.add_row(u"abc");
    EXPECT_EQ(box.RowText(3), u"...");
}

TEST_F(ListBoxSkin, TheScrollBarComesAndGoesWithTheRows)
{
    ListBox box(&manager, "menu/list");
    for (int i = 0; i < 5; ++i)
        box.add_row(u"row");
    EXPECT_EQ(box.scroll_bar(), nullptr);
    box.add_row(u"six");
    ScrollBar* bar = box.scroll_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(box.GetScrollbar(), bar);
    EXPECT_EQ(bar->Parent(), &box);
    // In the box's own coordinates: 200 - 16 = 184 from the left. The height is the skin's 100,
    // not the box's 108.
    EXPECT_EQ(bar->GetBounds(), (Tulo::Rect{184, 0, 16, 100}));
    EXPECT_EQ(bar->GetMaximum(), 6.0);
    EXPECT_EQ(bar->GetVisibleAmount(), 5.0);
    box.add_row(u"seven");
    EXPECT_EQ(box.scroll_bar(), bar);  // kept, its range followed
    EXPECT_EQ(bar->GetMaximum(), 7.0);

    // Two is the furthest position for seven rows with five in view. Removing two rows takes the
    // bar away, so the top row must return to 0, or the first rows would stay out of view with
    // nothing to scroll them back.
    bar->SetScrollPos(2.0);
    EXPECT_EQ(box.TopRow(), 2.0);
    box.remove_row(0);
    box.remove_row(0);
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.GetScrollbar(), nullptr);
    EXPECT_EQ(box.TopRow(), 0.0);  // every row in view again
    box.add_row(u"six again");
    EXPECT_NE(box.scroll_bar(), nullptr);
    box.clear();
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.row_count(), 0);
}

TEST_F(ListBoxSkin, TheSelectionStaysOnItsRow)
{
    // Removing a row above the selection lowers the index by one, so it stays on the same text: 3
    // becomes 2 when row 1 goes. Removing the selected row keeps the index unless that row was the
    // last: 4 of five rows becomes 3, and 0 of one row becomes -1, no selection. A row outside the
    // list removes nothing.
    const struct {
        const char* name;
        int rows;
        int selected;
        int removed;
        int expected;
    } cases[] = {
        {"a row above the selection", 5, 3, 1, 2},
        {"a row below the selection", 5, 1, 3, 1},
        {"the selected row: the next takes its place", 5, 2, 2, 2},
        {"the selected last row: the new last row", 5, 4, 4, 3},
        {"the only row", 1, 0, 0, -1},
        {"no selection", 3, -1, 0, -1},
        {"a row that does not exist", 3, 1, 3, 1},
        {"a negative row", 3, 1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox box(&manager, "menu/list");
        for (int i = 0; i < c.rows; ++i)
            box.add_row(std::u16string(1, static_cast<char16_t>(u'a' + i)));
        box.set_selection(c.selected);
        box.remove_row(c.removed);
        EXPECT_EQ(box.selection(), c.expected);
        EXPECT_EQ(box.row_count(), c.removed >= 0 && c.removed < c.rows ? c.rows - 1 : c.rows);
        EXPECT_EQ(box.RowCount(), box.row_count());
    }
}

TEST_F(ListBoxSkin, ClicksSelectAndDoubleClicksReport)
{
    ListBox box(&manager, "menu/list");
    for (const char16_t* text : {u"ann", u"bob", u"cid"})
        box.add_row(text);
    std::vector<int> selected;
    std::vector<int> doubled;
    box.set_select_callback([&](int row) {
        EXPECT_EQ(box.selection(), row);  // selected before the owner hears of it
        selected.push_back(row);
    });
    box.set_double_click_callback([&](int row) { doubled.push_back(row); });

    // Row 1 lies 4 + 20 pixels below the box's top.
    manager.PointerMoved(20, 20 + 4 + 25);
    EXPECT_EQ(box.HoverRow(), 1);
    manager.PointerPressed(20, 49, Tulo::kClickLeft);
    manager.PointerReleased(20, 49, Tulo::kClickLeft);
    // The double click comes as a press of its own kind after an ordinary click. It reports the
    // double click but does not select again, so each vector ends with a single 1.
    manager.PointerPressed(20, 49, Tulo::kClickLeftDouble);
    manager.PointerReleased(20, 49, Tulo::kClickLeftDouble);
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_EQ(doubled, std::vector<int>{1});

    // The last argument is the click count. Row 2 is passed while row 1 is selected, so a call
    // wrongly acted on would show.
    box.Listener()->OnRowClicked(box.Id(), 2, 3);  // a triple click: nothing
    box.Listener()->OnRowClicked(box.Id() + 1000, 2, 1);  // no such box: nothing
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(box.selection(), 1);

    manager.PointerLeftWindow();
    EXPECT_EQ(box.HoverRow(), -1);
}

TEST_F(ListBoxSkin, ScrollBarSitsOnTheListsRightEdgeAndStepsItsRows)
{
    FixedAdvanceFont row_font(10, 20);
    Tulo::ListWidget list(1, &row_font, nullptr);
    list.SetBounds(0, 0, 300, 208);  // ten rows of 20
    for (int i = 0; i < 40; ++i)
        list.InsertRow(u"row", false);
    manager.InsertChild(&list);
    Tulo::ListWidget second(2, &row_font, nullptr);
    second.SetBounds(0, 0, 100, 100);
    ScrollBar bar("menu/bar");
    // Only the skinned arrows are its children: the framework's own are gone.
    EXPECT_EQ(bar.Children().size(), 2u);
    bar.attach_list(&list);
    // The bar goes to the list's right edge, 300 - 16 = 284, and keeps the skin's height of 200.
    // Its range comes from the list: 40 rows, with (208 - 8) / 20 = 10 in view.
    EXPECT_EQ(bar.GetBounds(), (Tulo::Rect{284, 0, 16, 200}));
    EXPECT_EQ(bar.GetMaximum(), 40.0);
    EXPECT_EQ(bar.GetVisibleAmount(), 10.0);

    auto* down = static_cast<ScrollBarButton*>(bar.EndArrow());
    EXPECT_EQ(down->GetBounds(), (Tulo::Rect{0, 184, 16, 16}));
    // A press moves one row however long it is held, so two rounds end at row 2. After the release
    // the pointer is still over the arrow, which therefore shows its active image and not the
    // normal one.
    for (int i = 0; i < 2; ++i) {
        manager.PointerMoved(290, 190);
        manager.PointerPressed(290, 190, Tulo::kClickLeft);
        EXPECT_EQ(down->current_image(), resources.LookupImage("menu/bar/buttons/down/selected").GetImage());
        for (int tick = 0; tick < 60; ++tick)  // held: no repeat
            manager.TickAll();
        manager.PointerReleased(290, 190, Tulo::kClickLeft);
        EXPECT_EQ(down->current_image(), resources.LookupImage("menu/bar/buttons/down/active").GetImage());
    }
    EXPECT_EQ(list.TopRow(), 2.0);
    manager.PointerMoved(290, 5);  // the up arrow
    manager.PointerPressed(290, 5, Tulo::kClickLeft);
    manager.PointerReleased(290, 5, Tulo::kClickLeft);
    EXPECT_EQ(list.TopRow(), 1.0);
    EXPECT_EQ(down->current_image(), resources.LookupImage("menu/bar/buttons/down/normal").GetImage());

    // Moving to another list must undo the first link both ways: the old list neither names the
    // bar nor holds it as a child. Only x follows the new list, 100 - 16 = 84; the height stays
    // 200.
    bar.attach_list(&second);
    EXPECT_EQ(list.GetScrollbar(), nullptr);
    EXPECT_FALSE(list.OwnsChild(&bar));
    EXPECT_EQ(second.GetScrollbar(), &bar);
    EXPECT_EQ(bar.GetBounds(), (Tulo::Rect{84, 0, 16, 200}));
    // The list is a local and dies before the fixture's manager, so it is taken out while both
    // exist.
    manager.DetachChild(&list);
}

TEST_F(ListBoxSkin, ArrowsWithoutAListDoNothing)
{
    ScrollBar bar("menu/bar");
    bar.SetMaximum(10);
    bar.SetVisibleAmount(2);
    // A range of 10 with 2 in view leaves room to scroll, so a position still at 0 means the press
    // was dropped, not stopped at an end.
    bar.EndArrow()->Listener()->ButtonDown(2);
    EXPECT_EQ(bar.GetScrollPos(), 0.0);
}

TEST_F(ListBoxSkin, ThumbImagesNeedTheSkinsThumbLength)
{
    FixedAdvanceFont row_font(10, 20);
    Tulo::ListWidget list(1, &row_font, nullptr);
    list.SetBounds(0, 0, 300, 208);
    for (int i = 0; i < 40; ++i)
        list.InsertRow(u"row", false);
    const auto image = [&](const char* id) { return resources.LookupImage(id).GetImage(); };

    // Without a thumb length in the skin the thumb is sized by the visible share and keeps its
    // normal image, even when hovered or pressed.
    ScrollBar plain("menu/bar");
    plain.attach_list(&list);
    EXPECT_EQ(plain.ThumbLength(), 42);  // the framework's: 168 x 10 / 40
    const int top = plain.ThumbStart();
    plain.OnPointerMove(5, top + 1);
    EXPECT_EQ(plain.thumb_image(), image("menu/bar/thumb_normal"));
    plain.OnPress(5, top + 1, Tulo::kClickLeft);
    plain.Tick();
    EXPECT_EQ(plain.thumb_image(), image("menu/bar/thumb_normal"));
    plain.OnRelease(5, top + 1, Tulo::kClickLeft);
    plain.attach_list(nullptr);

    ScrollBar skinned("menu/thumbbar");
    skinned.attach_list(&list);
    EXPECT_EQ(skinned.ThumbLength(), 30);
    const int start = skinned.ThumbStart();
    skinned.OnPointerMove(5, start + 29);
    EXPECT_EQ(skinned.thumb_image(), image("menu/thumbbar/thumb_active"));
    skinned.OnPointerMove(5, start + 30);
    EXPECT_EQ(skinned.thumb_image(), image("menu/thumbbar/thumb_normal"));
    skinned.OnPointerMove(5, start + 1);
    skinned.OnPress(5, start + 1, Tulo::kClickLeft);
    // The selected image is checked after a tick. The release goes back to active because the
    // pointer is still on the thumb; leaving the bar brings back normal.
    skinned.Tick();
    EXPECT_EQ(skinned.thumb_image(), image("menu/thumbbar/thumb_selected"));
    skinned.OnRelease(5, start + 1, Tulo::kClickLeft);
    EXPECT_EQ(skinned.thumb_image(), image("menu/thumbbar/thumb_active"));
    skinned.OnPointerLeave();
    EXPECT_EQ(skinned.thumb_image(), image("menu/thumbbar/thumb_normal"));

    // A thumb as long as the track: dragging it goes nowhere.
    skinned.set_thumb_length(168);
    skinned.OnPress(5, skinned.ThumbStart() + 1, Tulo::kClickLeft);
    // The track is 200 less two arrows of 16, so 168 - 168 = 0 pixels of travel remain and the
    // drag has no distance to turn into a position.
    skinned.OnPointerDrag(5, 150);
    EXPECT_EQ(skinned.GetScrollPos(), 0.0);
}

TEST(ScrollBar, AMissingImageIsTheSkinsError)
{
    testing::TestResources resources;
    testing::SkinFixture fixture;
    add_scroll_bar_images(resources, "menu/bar");
    testing::make_skin_with(fixture, resources, R"(<menu><bar dimensions="16;100"/><half dimensions="16;100"/></menu>)");
    // Images are registered under menu/bar alone, so menu/half has a size but no images, and the
    // constructor throws.
    EXPECT_THROW(ScrollBar("menu/half"), std::runtime_error);
}

}  // namespace
}  // namespace kovra::corvel
