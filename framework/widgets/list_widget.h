#pragma once
// The framework's list: rows of text in one font, a hover row that follows the mouse, a selected
// row the owner sets, per-row colours, alignment, sorting and a linked scroll bar. Lists can be
// chained side by side as the columns of one table (prevColumn/nextColumn): the chain shares
// rows, hover, selection, colours, sorting and scrolling. A press only reports the hovered row.

#include "framework/widgets/scrollbar_widget.h"

#include <string>
#include <vector>

namespace Tulo {

class ListListener {
public:
    virtual ~ListListener() = default;
    virtual void OnRowClicked(int id, int row, int clickCount) {}
    virtual void OnListDetached(int id) {}
    virtual void OnHoverRowChanged(int id, int oldRow, int newRow) {}
};

class ListWidget : public Widget, public ScrollListener {
public:
    // The font is not owned; the listener may be null.
    ListWidget(int id, Font* font, ListListener* listener);

    void DetachedFromManager(WidgetManager* m) override;
    void Paint(Graphics* g) override;
    void StackingChanged() override;
    void SetColourAt(int index, const Color& colour) override { Widget::SetColourAt(index, colour); }
    using Widget::SetBounds;
    void SetBounds(int x, int y, int width, int height) override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    using Widget::OnPress;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnWheel(int notches) override;

    // The row's text left-padded with '0' to keyMinLength, joined with the next column's key.
    [[nodiscard]] virtual std::u16string RowSortKey(int row);
    // Stable exchange sort of every column by the keys.
    virtual void SortRows(bool ascending);
    // Empty for a row that does not exist.
    [[nodiscard]] virtual std::u16string RowText(int row) const;
    // The new row's index; the other columns get "-" there.
    virtual int InsertRow(const std::u16string& text, bool keepSorted);
    virtual void ReplaceRow(int row, const std::u16string& text);
    [[nodiscard]] virtual int RowCount() const { return static_cast<int>(mRows.size()); }
    [[nodiscard]] virtual int FindRow(const std::u16string& text) const;
    // Opaque black for a row that does not exist.
    [[nodiscard]] Color RowColour(int row) const;
    virtual void TintRow(const std::u16string& text, const Color& colour) { TintRow(FindRow(text), colour); }
    virtual void TintRow(int row, const Color& colour);
    // In every column; the hover row and the selection follow their rows.
    virtual void DeleteRow(int row);
    virtual void DeleteAllRows();
    [[nodiscard]] virtual int FittingHeight();
    // In every column; no listener call.
    virtual void SelectRow(int row);

    void OnScrollPosChanged(int id, double pos) override;
    void SetHoverRow(int row, bool notify);

    [[nodiscard]] int RowHeight() const;
    // A height set here stays; without one (-1) the rows take the font's.
    void SetRowHeight(int height) { mRowHeight = height; }
    [[nodiscard]] Font* GetFont() const { return mFont; }
    // Not owned.
    void SetFont(Font* font) { mFont = font; }
    // The bar that scrolls the list (not owned; null: none); SetBounds and the row changes keep
    // its page and range.
    [[nodiscard]] ScrollbarWidget* GetScrollbar() const { return mScrollbar; }
    void LinkScrollbar(ScrollbarWidget* bar) { mScrollbar = bar; }
    // The row at the top of the view (the bar's position) and how many rows the height shows.
    [[nodiscard]] double TopRow() const { return mTopRow; }
    [[nodiscard]] double VisibleRows() const { return mVisibleRows; }
    // -1: none.
    [[nodiscard]] int HoverRow() const { return mHoverRow; }
    [[nodiscard]] int SelectedRow() const { return mSelectedRow; }
    // The id the listener hears with every call, and the listener (null: none).
    [[nodiscard]] int Id() const { return mId; }
    [[nodiscard]] ListListener* Listener() const { return mListener; }

    int mAlignment = 0;                      // 0 left, 1 centred, other right
    ListWidget* mPrevColumn = nullptr;
    ListWidget* mNextColumn = nullptr;
    bool mNextColumnKeyFirst = false;
    bool mDrawBorder = true;
    int mKeyMinLength = 0;
    bool mHoverFilled = false;
    bool mHandOnHover = true;

private:
    int mId;
    ListListener* mListener;
    // Every column of the chain, first to last.
    [[nodiscard]] std::vector<ListWidget*> Columns();
    [[nodiscard]] bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
    void InsertAt(int index, const std::u16string& text);

    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr;
    std::vector<std::u16string> mRows;       // one colour per row in mRowColors
    std::vector<Color> mRowColors;
    double mTopRow = 0.0;
    double mVisibleRows = 0.0;
    int mHoverRow = -1;
    int mSelectedRow = -1;
    int mRowHeight;
};

}  // namespace Tulo
