/*
 * Checks the geometry, limits and reports of a scrollbar, a list and a slider. The scrollbar and
 * the list are driven by calling their handlers directly, with Tick and ButtonHeld standing in for
 * passing time; the slider gets its pointer events through a WidgetManager. Small journal
 * listeners record what each widget reports, so the tests can check how often and in what order it
 * calls as well as the values.
 */
#include "framework/image/memory_image.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/scrollbar_widget.h"
#include "framework/widgets/slider.h"
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Tulo::ListWidget;
using Tulo::ScrollbarWidget;
using Tulo::Slider;

struct ScrollJournal : Tulo::ScrollListener {
    std::vector<double> positions;
    void OnScrollPosChanged(int, double pos) override { positions.push_back(pos); }
};

// A bar 16 wide and 200 long over a content of 100 with a page of 10, so positions run from 0 to
// 90.
struct Bar : ::testing::Test {
    ScrollJournal listener;
    ScrollbarWidget bar{7, &listener};
    Bar()
    {
        bar.ArrangeParts(0, 0, 16, 200);
        bar.SetMaximum(100);
        bar.SetVisibleAmount(10);
        // Reports made while setting up are dropped, so a test sees its own.
        listener.positions.clear();
    }
};

TEST_F(Bar, ThumbGeometryFollowsThePosition)
{
    // The arrows take 16 at each end: 200 - 32 = 168. The thumb is a tenth of that, 16.8, rounded
    // to 17.
    EXPECT_EQ(bar.TrackLength(), 168);
    EXPECT_EQ(bar.ThumbLength(), 17);
    EXPECT_EQ(bar.ThumbStart(), 16);
    bar.SetScrollPos(90);
    // At the last position the thumb has travelled 168 - 17 = 151 from its start at 16.
    EXPECT_EQ(bar.ThumbStart(), 167);
    // A thumb too short to grab is drawn 8 long.
    bar.SetMaximum(1000);
    // In proportion it would be 168 * 10 / 1000, less than 2.
    EXPECT_EQ(bar.ThumbLength(), 8);
}

TEST(ScrollbarArrows, ReplacedArrowsAreTheBarsOwnChildrenInItsState)
{
    // Arrows of a kind of the caller's own: made as the bar's children or not, the bar holds
    // exactly them, in its inactive state; the bar's own ones are gone.
    for (const bool inactive : {true, false}) {
        SCOPED_TRACE(inactive ? "inactive bar" : "active bar");
        ScrollJournal listener;
        ScrollbarWidget bar{7, &listener};
        bar.ArrangeParts(0, 0, 16, 200);
        // A maximum of 5 is below the page of 10, so nothing can scroll; 100 leaves a range.
        bar.SetMaximum(inactive ? 5 : 100);
        bar.SetVisibleAmount(10);
        ASSERT_EQ(bar.IsInactive(), inactive);
        auto* start = new Tulo::ScrollbuttonWidget(0, &bar);
        // One arrow is already a child of the bar and the other is not; the start arrow must not
        // end up in the list twice.
        bar.InsertChild(start);
        auto* end = new Tulo::ScrollbuttonWidget(1, &bar);
        bar.ReplaceArrows(start, end);
        EXPECT_EQ(bar.StartArrow(), start);
        EXPECT_EQ(bar.EndArrow(), end);
        EXPECT_EQ(std::vector<Tulo::Widget*>(bar.Children().begin(), bar.Children().end()),
                  (std::vector<Tulo::Widget*>{start, end}));
        EXPECT_EQ(start->IsInactive(), inactive);
        EXPECT_EQ(end->IsInactive(), inactive);
    }
}

TEST_F(Bar, NothingToScrollLeavesNoThumbAndAnInactiveBar)
{
    bar.SetAutoHide(true);
    bar.SetMaximum(5);  // page larger than the content
    EXPECT_EQ(bar.ThumbLength(), 0);
    EXPECT_EQ(bar.ThumbStart(), 16);
    EXPECT_TRUE(bar.IsInactive());
    EXPECT_TRUE(bar.StartArrow()->IsInactive());
    EXPECT_FALSE(bar.IsShown());
    // Page equal to the content: nothing divides by zero and dragging does nothing.
    bar.SetMaximum(10);
    EXPECT_EQ(bar.ThumbStart(), 16);
    // The maximum less the page is 0 here, so there is no range to turn a thumb place into a
    // position.
    bar.DragThumbTo(100);
    EXPECT_EQ(bar.GetScrollPos(), 0.0);
}

TEST_F(Bar, PositionsAreConstrainedAndReported)
{
    bar.SetScrollPos(50);
    listener.positions.clear();
    bar.SetScrollPos(-5);
    // One call reports twice, and both values are already limited to 0; the listener does not see
    // -5.
    EXPECT_EQ(listener.positions, (std::vector<double>{0, 0}));
    bar.SetScrollPos(85);
    listener.positions.clear();
    bar.SetMaximum(60);  // pulled back once
    // The last position is now 60 - 10 = 50, so 85 no longer fits.
    EXPECT_EQ(listener.positions, (std::vector<double>{50}));
    bar.SetScrollPos(49.5);
    // Half a unit short of 50 still counts as the end; a whole unit short, at 49, does not.
    EXPECT_TRUE(bar.IsAtEnd());
    bar.SetScrollPos(49);
    EXPECT_FALSE(bar.IsAtEnd());
}

TEST_F(Bar, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    // The press itself turns the first page, to 10; the seven repeats counted below bring it to
    // 80.
    bar.OnPress(8, 160, 0, 1);  // on the track below the thumb
    std::vector<int> pageTicks;
    for (int tick = 1; tick <= 60; ++tick) {
        const double before = bar.GetScrollPos();
        bar.Tick();
        if (bar.GetScrollPos() != before)
            pageTicks.push_back(tick);
    }
    EXPECT_EQ(bar.GetScrollPos(), 80.0);  // the thumb (150 to 166) has reached the pointer
    // The first repeat waits 25 ticks, and the later ones follow every 5.
    EXPECT_EQ(pageTicks, (std::vector<int>{25, 30, 35, 40, 45, 50, 55}));
    EXPECT_EQ(bar.mPageRepeat, 0);  // stopped although still held
}

TEST_F(Bar, HeldArrowStepsAfterTheDelayThenEveryTick)
{
    bar.ButtonDown(1);
    EXPECT_EQ(bar.GetScrollPos(), 1.0);
    // The press has stepped once; the next 24 ticks are the delay and move nothing.
    for (int tick = 1; tick <= 24; ++tick)
        bar.ButtonHeld(1);
    EXPECT_EQ(bar.GetScrollPos(), 1.0);
    // Ticks 25 and 26 step once each, from 1 to 3.
    bar.ButtonHeld(1);
    bar.ButtonHeld(1);
    EXPECT_EQ(bar.GetScrollPos(), 3.0);
    // Arrow 0 steps back, at once like the other.
    bar.ButtonDown(0);
    EXPECT_EQ(bar.GetScrollPos(), 2.0);
}

TEST_F(Bar, DraggingTheThumbSetsThePositionInProportion)
{
    // The thumb covers 16 to 32 at position 0, so 20 grabs it. Moving by 151, its whole travel,
    // must reach the last position, 90.
    bar.OnPress(8, 20, 0, 1);  // on the thumb
    ASSERT_TRUE(bar.ThumbGrabbed());
    bar.OnPointerDrag(8, 20 + 151);
    EXPECT_DOUBLE_EQ(bar.GetScrollPos(), 90.0);
    bar.OnRelease(8, 171, 0, 1);
    EXPECT_FALSE(bar.ThumbGrabbed());
}

struct RowJournal : Tulo::ListListener {
    std::vector<std::string> calls;
    // The number of clicks is not recorded, so a double click looks like a single one in the
    // journal.
    void OnRowClicked(int, int row, int clicks) override { calls.push_back("click " + std::to_string(row)); }
    void OnHoverRowChanged(int, int oldRow, int newRow) override
    {
        calls.push_back("hover " + std::to_string(oldRow) + ">" + std::to_string(newRow));
    }
};

std::vector<std::u16string> Rows(const ListWidget& list)
{
    std::vector<std::u16string> rows;
    for (int row = 0; row < list.RowCount(); ++row)
        rows.push_back(list.RowText(row));
    return rows;
}

TEST(ListWidget, SortedInsertPutsEqualRowsAfterTheExistingOnes)
{
    ListWidget list(1, nullptr, nullptr);
    list.InsertRow(u"a", false);
    list.InsertRow(u"c", false);
    EXPECT_EQ(list.InsertRow(u"b", true), 1);
    // The rows are now a, b, b, c, so the new "b" belongs behind the one at 1. The "a" added next
    // without sorting goes to the end, 4.
    EXPECT_EQ(list.InsertRow(u"b", true), 2);
    EXPECT_EQ(list.InsertRow(u"a", false), 4);  // unsorted: appended
}

TEST(ListWidget, LinkedColumnsShareRowsAndSortStably)
{
    ListWidget names(1, nullptr, nullptr), scores(2, nullptr, nullptr);
    // The link is set on both sides, because inserting and deleting are tried from either column.
    names.mNextColumn = &scores;
    scores.mPrevColumn = &names;
    EXPECT_EQ(scores.InsertRow(u"x", false), 0);
    // A row inserted in one column appears in the other as well, filled with "-".
    EXPECT_EQ(names.RowText(0), u"-");
    names.DeleteRow(0);
    EXPECT_EQ(scores.RowCount(), 0);

    // Numbers padded to three digits sort as numbers.
    names.mKeyMinLength = 3;
    for (const char16_t* s : {u"7", u"100", u"12"})
        names.InsertRow(s, false);
    for (int i = 0; i < 3; ++i)
        scores.ReplaceRow(i, std::u16string(1, static_cast<char16_t>(u'p' + i)));
    // Only the first three characters are compared, as the key may go on after the padded number.
    EXPECT_EQ(names.RowSortKey(0).substr(0, 3), u"007");
    names.SortRows(true);
    EXPECT_EQ(Rows(names), (std::vector<std::u16string>{u"7", u"12", u"100"}));
    // The scores were p, q, r beside 7, 100, 12; sorting the names moves them along, which gives
    // p, r, q.
    EXPECT_EQ(Rows(scores), (std::vector<std::u16string>{u"p", u"r", u"q"}));

    ListWidget single(3, nullptr, nullptr);
    for (const char16_t* s : {u"a", u"b", u"b", u"c"})
        single.InsertRow(s, false);
    single.TintRow(1, Tulo::Color(1, 0, 0));  // marks the first 'b'
    single.SortRows(false);
    EXPECT_EQ(Rows(single), (std::vector<std::u16string>{u"c", u"b", u"b", u"a"}));
    // The tinted "b" was the first of the two and still is, so equal rows keep their order in a
    // descending sort too.
    EXPECT_EQ(single.RowColour(1), Tulo::Color(1, 0, 0));
}

TEST(ListWidget, SelectionFollowsItsRowThroughDeletesAndSorts)
{
    ListWidget list(1, nullptr, nullptr);
    for (const char16_t* s : {u"d", u"c", u"b", u"a"})
        list.InsertRow(s, false);
    list.SelectRow(2);  // 'b'
    // The selected "b" moves up from 2 to 1, and the selection with it.
    list.DeleteRow(0);
    EXPECT_EQ(list.SelectedRow(), 1);
    list.SortRows(true);
    EXPECT_EQ(list.RowText(list.SelectedRow()), u"b");
    list.DeleteRow(list.SelectedRow());
    // Deleting the selected row leaves nothing selected; the selection does not pass to a
    // neighbour.
    EXPECT_EQ(list.SelectedRow(), -1);
    list.DeleteRow(17);  // no such row: nothing
    EXPECT_EQ(list.RowCount(), 2);
}

TEST(ListWidget, HoverRowsAndPresses)
{
    RowJournal journal;
    ListWidget list(1, nullptr, &journal);
    list.SetRowHeight(20);
    for (int i = 0; i < 10; ++i)
        list.InsertRow(u"row", false);
    list.SetBounds(0, 0, 100, 100);
    // 4.6 rows of 20 are 92 pixels, so 8 of the list's 100 are not used for rows.
    EXPECT_DOUBLE_EQ(list.VisibleRows(), 4.6);
    list.OnPress(5, 5, 0, 1);  // nothing hovered: nothing reported
    EXPECT_TRUE(journal.calls.empty());
    // The list is itself a scroll listener, and this call stands in for its scrollbar. With 2.5
    // rows scrolled away, the top of the view shows row 2, and y = 60, about three rows lower, is
    // row 5.
    list.OnScrollPosChanged(1, 2.5);  // the bar moved
    list.OnPointerMove(5, 4);
    list.OnPointerMove(5, 60);
    list.OnPress(5, 60, 0, 2);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"hover -1>2", "hover 2>5", "click 5"}));
    EXPECT_EQ(list.SelectedRow(), -1);  // a press reports, the owner selects
}

struct SliderJournal : Tulo::SliderListener {
    std::vector<double> fractions;
    void OnSliderMoved(int, double f) override { fractions.push_back(f); }
};

// A thumb 20 wide on a slider 200 wide leaves 180 to travel, so the middle puts it at 90. The
// slider is detached in the destructor because the manager and the slider are destroyed only after
// that.
struct SliderFixture : ::testing::Test {
    SliderFixture()
    {
        thumb.SetSize(20, 10);
        manager.SetGameArea({0, 0, 800, 600});
        slider.SetBounds(0, 0, 200, 10);
        manager.InsertChild(&slider);
        // Setting the value from code is not reported, so the journal holds only what the pointer
        // causes.
        slider.SetFraction(0.5);
    }
    ~SliderFixture() override { manager.DetachChild(&slider); }
    Tulo::MemoryImage thumb;
    SliderJournal journal;
    Slider slider{nullptr, &thumb, 3, &journal};
    Tulo::WidgetManager manager{nullptr};
};

TEST_F(SliderFixture, DraggingTheThumbKeepsTheGrabOffset)
{
    EXPECT_EQ(slider.ThumbPlace().x, 90);
    manager.PointerMoved(100, 5);
    manager.PointerPressed(100, 5, Tulo::kClickLeft);
    EXPECT_TRUE(slider.Dragging());  // held 10 pixels inside the thumb
    manager.PointerMoved(150, 5);
    ASSERT_EQ(journal.fractions.size(), 1u);
    // The pointer at 150 less the grab offset of 10 puts the thumb at 140 of its 180.
    EXPECT_NEAR(journal.fractions[0], 140.0 / 180.0, 1e-9);
    // Beyond the end: 1.0 once, then no more calls while it stays there.
    manager.PointerMoved(400, 5);
    manager.PointerMoved(500, 5);
    EXPECT_EQ(journal.fractions.size(), 2u);
    EXPECT_EQ(slider.Fraction(), 1.0);
    manager.PointerReleased(500, 5, Tulo::kClickLeft);
    EXPECT_EQ(journal.fractions.back(), 1.0);
    EXPECT_FALSE(slider.Dragging());
}

TEST_F(SliderFixture, APressBesideTheThumbJumpsAndReportsOnRelease)
{
    manager.PointerMoved(50, 5);
    manager.PointerPressed(50, 5, Tulo::kClickLeft);
    // A press beside the thumb counts along the whole width, 50 / 200, not along the thumb's
    // travel of 180.
    EXPECT_EQ(slider.Fraction(), 0.25);
    EXPECT_TRUE(journal.fractions.empty());
    manager.PointerReleased(50, 5, Tulo::kClickLeft);
    EXPECT_EQ(journal.fractions, (std::vector<double>{0.25}));
    // Values from code are limited to 0 and 1 at either side.
    slider.SetFraction(1.5);
    EXPECT_EQ(slider.Fraction(), 1.0);
    slider.SetFraction(-0.2);
    EXPECT_EQ(slider.Fraction(), 0.0);
}

TEST_F(SliderFixture, AThumbAsWideAsTheTrackCannotBeDragged)
{
    // Track and thumb are both 20 wide, so the travel is 0 and a move has no fraction to give.
    slider.SetBounds(0, 0, 20, 10);
    manager.PointerMoved(5, 5);
    manager.PointerPressed(5, 5, Tulo::kClickLeft);
    manager.PointerMoved(15, 5);
    EXPECT_TRUE(journal.fractions.empty());
    manager.PointerReleased(15, 5, Tulo::kClickLeft);
}

TEST_F(SliderFixture, TheValueStaysInZeroToOneAndTheThumbOnTheTrack)
{
    // Every way a value comes in, across and up and down: set from code, or the thumb dragged
    // far past either end.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool horizontal;
        double set;
        int dragTo;  // along the slider; 0: no drag
        double expect;
    } cases[] = {
        {true, 1.5, 0, 1.0},   {true, -0.2, 0, 0.0},  {true, nan, 0, 0.0},   {true, 0.5, 900, 1.0},
        {true, 0.5, -900, 0.0}, {false, 7.0, 0, 1.0}, {false, 0.5, 900, 1.0}, {false, 0.5, -900, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.horizontal ? "across" : "up and down") << ", set " << c.set
                                          << ", dragged to " << c.dragTo);
        slider.SetHorizontal(c.horizontal);
        slider.SetBounds(0, 0, c.horizontal ? 200 : 20, c.horizontal ? 10 : 200);
        slider.SetFraction(c.set);
        if (c.dragTo != 0) {
            const Tulo::Point p = slider.ThumbPlace();
            const auto at = [&](int along) { return c.horizontal ? Tulo::Point{along, 5} : Tulo::Point{5, along}; };
            // Grabs the thumb 5 pixels in, which is inside it both ways, as it is 20 by 10.
            const Tulo::Point grab = at((c.horizontal ? p.x : p.y) + 5);
            const Tulo::Point to = at(c.dragTo);
            manager.PointerMoved(grab.x, grab.y);
            manager.PointerPressed(grab.x, grab.y, Tulo::kClickLeft);
            manager.PointerMoved(to.x, to.y);
            manager.PointerReleased(to.x, to.y, Tulo::kClickLeft);
        }
        EXPECT_EQ(slider.Fraction(), c.expect);
        const Tulo::Point p = slider.ThumbPlace();
        const int along = c.horizontal ? p.x : p.y;
        // The far end depends on the direction: 200 - 20 = 180 across, 200 - 10 = 190 up and down.
        const int end = 200 - (c.horizontal ? thumb.GetWidth() : thumb.GetHeight());
        // The table expects only 0 or 1, so the thumb must stand exactly at one end.
        EXPECT_EQ(along, c.expect == 1.0 ? end : 0);
        EXPECT_GE(along, 0);
    }
}

}  // namespace
