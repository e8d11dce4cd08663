/*
 * Keeps rows of text with one colour each and applies row changes to every column of a chain, so
 * that the same index means the same table row in all of them. Pointer moves set the hover row,
 * and a press reports that row without working out a position of its own. Scrolling runs through
 * the linked bar: the list asks the bar to move, and the bar's answer in OnScrollPosChanged sets
 * the top row that Paint and the hit test use. Heights allow a margin of 4 pixels above and below
 * the rows.
 */
#include "framework/widgets/list_widget.h"

#include "framework/widgets/widget_host.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tulo {

namespace {

// The order must match ListColour below, whose values index the loaded colours.
constexpr int kListColours[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255}};
enum ListColour { kListBackground = 0, kBorder = 1, kNewRowText = 2, kHoverText = 3, kSelectionBand = 4, kListSelectedText = 5 };

// Moves an index that pointed at a row to where that row went; -1 when it is gone.
int FollowRow(int index, int removed)
{
    if (index == removed)
        return -1;
    // With row 3 removed, 5 becomes 4 and 2 stays. An index of -1 also stays, since a removed row
    // is never negative.
    return index > removed ? index - 1 : index;
}

}  // namespace

// The font's height is fixed here as the row height, so a later SetFont alone does not change it.
// Without a font the value is -1, and RowHeight asks whatever font is set at the time.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mListener(listener), mFont(font), mRowHeight(font ? font->GetHeight() : -1)
{
    LoadColours(kListColours, 6);
}

std::vector<ListWidget*> ListWidget::Columns()
{
    ListWidget* first = this;
    // The walk back also ends when it would return to this column, so a chain closed into a ring
    // still gets a starting point.
    while (first->mPrevColumn && first->mPrevColumn != this)
        first = first->mPrevColumn;
    std::vector<ListWidget*> columns;
    // A column already collected ends the walk, so each column appears once even in a ring.
    for (ListWidget* c = first; c && std::find(columns.begin(), columns.end(), c) == columns.end(); c = c->mNextColumn)
        columns.push_back(c);
    return columns;
}

int ListWidget::RowHeight() const
{
    if (mRowHeight != -1)
        return mRowHeight;
    return mFont ? mFont->GetHeight() : 0;
}

std::u16string ListWidget::RowSortKey(int row)
{
    std::u16string text = RowText(row);
    // Padding makes numbers of different lengths compare by size: with a minimum of 4, "75"
    // becomes "0075" and sorts before "0120".
    if (static_cast<int>(text.size()) < mKeyMinLength)
        text.insert(0, static_cast<std::size_t>(mKeyMinLength) - text.size(), u'0');
    if (!mNextColumn)
        return text;
    const std::u16string next = mNextColumn->RowSortKey(row);
    // The key that comes first decides, and the other mostly settles ties. Keys are built from
    // this column to the right, so columns to the left move with the rows but have no say in the
    // order.
    return mNextColumnKeyFirst ? next + text : text + next;
}

void ListWidget::SortRows(bool ascending)
{
    const int n = RowCount();
    std::vector<int> perm(static_cast<std::size_t>(n));
    std::iota(perm.begin(), perm.end(), 0);
    std::vector<std::u16string> keys;
    for (int k = 0; k < n; ++k)
        keys.push_back(RowSortKey(k));
    // After pass i the last i places are final, which is why the inner loop gets shorter. Equal
    // keys are not exchanged, so their rows keep their order. perm records the old row now at each
    // place: keys "b", "c", "a" sorted ascending give perm 2, 0, 1.
    for (int i = 1; i < n; ++i) {
        for (int j = 0; j < n - i; ++j) {
            const int c = keys[static_cast<std::size_t>(j)].compare(keys[static_cast<std::size_t>(j) + 1]);
            if ((ascending && c > 0) || (!ascending && c < 0)) {
                std::swap(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(j) + 1]);
                std::swap(perm[static_cast<std::size_t>(j)], perm[static_cast<std::size_t>(j) + 1]);
            }
        }
    }
    // Where each old row went, so that hover and selection stay on their rows.
    std::vector<int> newIndex(static_cast<std::size_t>(n));
    // Inverts perm: 2, 0, 1 gives 1, 2, 0, so a selection on old row 0 moves to row 1.
    for (int i = 0; i < n; ++i)
        newIndex[static_cast<std::size_t>(perm[static_cast<std::size_t>(i)])] = i;
    // An index outside the rows, such as -1 for none, passes through unchanged.
    const auto follow = [&](int row) { return row >= 0 && row < n ? newIndex[static_cast<std::size_t>(row)] : row; };
    for (ListWidget* c : Columns()) {
        if (c->RowCount() != n)
            continue;  // a column out of step cannot be reordered by these keys
        std::vector<std::u16string> rows;
        std::vector<Color> colours;
        for (const int p : perm) {
            rows.push_back(c->mRows[static_cast<std::size_t>(p)]);
            colours.push_back(c->mRowColors[static_cast<std::size_t>(p)]);
        }
        c->mRows = std::move(rows);
        c->mRowColors = std::move(colours);
        c->mSelectedRow = follow(c->mSelectedRow);
        c->mHoverRow = follow(c->mHoverRow);
        c->Invalidate();
    }
}

std::u16string ListWidget::RowText(int row) const
{
    return ValidRow(row) ? mRows[static_cast<std::size_t>(row)] : std::u16string();
}

void ListWidget::InsertAt(int index, const std::u16string& text)
{
    // The colour comes from the list the row was inserted into and is used in every column.
    const Color colour = GetColourAt(kNewRowText);
    for (ListWidget* c : Columns()) {
        // Clamped for each column, so one with fewer rows than index gets its new row at its own
        // end.
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, c->RowCount()));
        c->mRows.insert(c->mRows.begin() + static_cast<std::ptrdiff_t>(at), c == this ? text : u"-");
        c->mRowColors.insert(c->mRowColors.begin() + static_cast<std::ptrdiff_t>(at), colour);
        // Hover and selection stay on their rows.
        if (c->mSelectedRow >= index)
            ++c->mSelectedRow;
        if (c->mHoverRow >= index)
            ++c->mHoverRow;
        c->Invalidate();
    }
}

int ListWidget::InsertRow(const std::u16string& text, bool keepSorted)
{
    int index = RowCount();
    if (keepSorted) {
        // Finds the first row greater than the text, so an equal text goes after those already
        // there: "c" into "a", "c", "d" gets index 2. This compares the plain text, not
        // RowSortKey, and expects the rows in ascending order.
        const auto it = std::find_if(mRows.begin(), mRows.end(), [&](const std::u16string& row) { return text < row; });
        index = static_cast<int>(it - mRows.begin());
    }
    InsertAt(index, text);
    if (mScrollbar)
        mScrollbar->SetMaximum(RowCount());
    return index;
}

void ListWidget::ReplaceRow(int row, const std::u16string& text)
{
    if (!ValidRow(row))
        return;
    mRows[static_cast<std::size_t>(row)] = text;
    Invalidate();
}

int ListWidget::FindRow(const std::u16string& text) const
{
    const auto it = std::find(mRows.begin(), mRows.end(), text);
    return it == mRows.end() ? -1 : static_cast<int>(it - mRows.begin());
}

void ListWidget::TintRow(int row, const Color& colour)
{
    if (!ValidRow(row))
        return;
    for (ListWidget* c : Columns()) {
        if (row < c->RowCount())
            c->mRowColors[static_cast<std::size_t>(row)] = colour;
        c->Invalidate();
    }
}

void ListWidget::DeleteRow(int row)
{
    if (!ValidRow(row))
        return;
    for (ListWidget* c : Columns()) {
        if (row < c->RowCount()) {
            c->mRows.erase(c->mRows.begin() + row);
            c->mRowColors.erase(c->mRowColors.begin() + row);
        }
        c->mSelectedRow = FollowRow(c->mSelectedRow, row);
        c->mHoverRow = FollowRow(c->mHoverRow, row);
        c->Invalidate();
    }
    // Must follow the erasing, since the bar takes the new count. If its position now lies past
    // the end, the bar moves back and tells its listener.
    if (mScrollbar)
        mScrollbar->SetMaximum(RowCount());
}

void ListWidget::DeleteAllRows()
{
    for (ListWidget* c : Columns()) {
        c->mRows.clear();
        c->mRowColors.clear();
        c->mHoverRow = -1;
        c->mSelectedRow = -1;
        c->Invalidate();
    }
    if (mScrollbar)
        mScrollbar->SetMaximum(0);
}

int ListWidget::FittingHeight()
{
    // The 8 is the top and bottom margin together: 10 rows of 16 pixels need 168.
    return RowCount() * RowHeight() + 8;
}

Color ListWidget::RowColour(int row) const
{
    return ValidRow(row) ? mRowColors[static_cast<std::size_t>(row)] : Color();
}

void ListWidget::SelectRow(int row)
{
    // The index is not checked. Paint only compares it with the rows it draws, so -1 or an index
    // past the end shows no selection.
    for (ListWidget* c : Columns()) {
        c->mSelectedRow = row;
        c->Invalidate();
    }
}

// Changes this column only; callers go through Columns() to keep the chain in step. The listener
// hears real changes only, under this column's id.
void ListWidget::SetHoverRow(int row, bool notify)
{
    const int old = mHoverRow;
    mHoverRow = row;
    if (row != old && notify && mListener)
        mListener->OnHoverRowChanged(mId, old, row);
}

void ListWidget::OnScrollPosChanged(int id, double pos)
{
    // Passes the position to the right only, so the whole table scrolls together when the bar
    // reports to the first column.
    if (mNextColumn && mNextColumn != this)
        mNextColumn->OnScrollPosChanged(id, pos);
    mTopRow = pos;
    Invalidate();
}

void ListWidget::SetBounds(int x, int y, int width, int height)
{
    Widget::SetBounds(x, y, width, height);
    const int rowHeight = RowHeight();
    // The count may be fractional: a height of 108 with rows of 16 shows 100 / 16 = 6.25 rows. A
    // height with no room for more than one row counts as 1, which also avoids dividing by a row
    // height of 0.
    mVisibleRows = rowHeight > 0 && height > rowHeight + 8 ? (height - 8.0) / rowHeight : 1.0;
    if (mScrollbar)
        mScrollbar->SetVisibleAmount(mVisibleRows);
}

void ListWidget::OnPointerMove(int x, int y)
{
    const int rowHeight = RowHeight();
    int row = -1;
    if (rowHeight > 0) {
        // The top row may be fractional, so it is added before truncating: with rows of 16, a top
        // row of 2.5 and y = 30, 1.625 + 2.5 = 4.125 gives row 4.
        row = static_cast<int>(std::trunc((y - 4.0) / rowHeight + mTopRow));
        if (row < 0 || row >= RowCount())
            row = -1;
    }
    // Moves within one row end here, without a repaint or a listener call.
    if (row == mHoverRow)
        return;
    for (ListWidget* c : Columns()) {
        c->SetHoverRow(row, true);
        c->Invalidate();
    }
    SetCursorKind(mHoverRow == -1 || !mHandOnHover ? 0 : 1);
}

void ListWidget::OnPointerLeave()
{
    for (ListWidget* c : Columns()) {
        c->SetHoverRow(-1, true);
        c->Invalidate();
    }
    SetCursorKind(0);
}

void ListWidget::OnPress(int x, int y, int button, int clicks)
{
    if (mHoverRow != -1 && mListener)
        mListener->OnRowClicked(mId, mHoverRow, clicks);
}

void ListWidget::OnWheel(int notches)
{
    if (!mScrollbar || notches == 0)
        return;
    // The step is five rows whatever the number of notches, and a positive count scrolls towards
    // the start. mTopRow is not touched here; it changes when the bar reports its limited
    // position.
    mScrollbar->SetScrollPos(mScrollbar->GetScrollPos() + (notches > 0 ? -5.0 : 5.0));
}

void ListWidget::DetachedFromManager(WidgetManager* m)
{
    Widget::DetachedFromManager(m);
    if (mListener)
        mListener->OnListDetached(mId);
}

void ListWidget::StackingChanged()
{
    // The root manager of the list's application, whatever manager the list itself is in.
    WidgetHost* const host = Host();
    WidgetManager* const rootManager = host ? host->Widgets() : nullptr;
    if (!rootManager)
        return;
    WidgetManager& root = *rootManager;
    if (mNextColumn)
        root.PlaceAbove(mNextColumn, this);
    if (mScrollbar)
        root.PlaceAbove(mScrollbar, this);
}

void ListWidget::Paint(Graphics* g)
{
    g->SetColor(GetColourAt(kListBackground));
    g->FillRect(0, 0, mWidth, mHeight);
    // The copies carry clips of their own. Text stays 4 pixels inside all four sides, while the
    // selection band may use the full width. The border is drawn through g, outside both clips.
    Graphics text(*g);
    text.IntersectClip(4, 4, mWidth - 8, mHeight - 8);
    text.SetFont(mFont);
    Graphics band(*g);
    band.IntersectClip(0, 4, mWidth, mHeight - 8);
    const int rowHeight = RowHeight();
    const int first = static_cast<int>(mTopRow);
    // The extra row covers one partly visible at the bottom: a top row of 2.75 with 6.5 rows shown
    // reaches 9.25, so row 9 must be drawn, and 2 + 6 + 1 = 9.
    const int last = std::min(RowCount() - 1, static_cast<int>(mTopRow) + static_cast<int>(mVisibleRows) + 1);
    // Centres the text in a row taller than its font: a row of 20 with a font of 14 moves it down
    // 3.
    const int textOffset = mRowHeight == -1 || !mFont ? 0 : (mRowHeight - mFont->GetHeight()) / 2;
    for (int i = std::max(first, 0); i <= last; ++i) {
        // A partly scrolled first row starts above the margin, and the clips cut it: row 2 with a
        // top row of 2.5 and a height of 16 gets y = -4.
        const int y = static_cast<int>((i - mTopRow) * rowHeight) + 4;
        if (i == mSelectedRow || (i == mHoverRow && mHoverFilled)) {
            band.SetColor(GetColourAt(kSelectionBand));
            band.FillRect(0, y, mWidth, rowHeight);
        }
        // Hover wins over selection for the text colour. A selected row falls back to its own
        // colour when the palette has no sixth entry.
        if (i == mHoverRow)
            text.SetColor(GetColourAt(kHoverText));
        else if (i == mSelectedRow && mColours.size() > 5)
            text.SetColor(GetColourAt(kListSelectedText));
        else
            text.SetColor(mRowColors[static_cast<std::size_t>(i)]);
        if (!mFont)
            continue;
        const std::u16string& row = mRows[static_cast<std::size_t>(i)];
        const int width = mAlignment == 0 ? 0 : mFont->TextWidth(row);
        const int x = mAlignment == 0 ? 4 : mAlignment == 1 ? (mWidth - width) / 2 : mWidth - width - 4;
        text.DrawString(row, x, y + mFont->GetAscent() + textOffset);
    }
    if (mDrawBorder) {
        g->SetColor(GetColourAt(kBorder));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

}  // namespace Tulo
