/*
 * Turns presses, drags and held buttons into a scroll position and reports it to a listener.
 * Position, maximum and visible amount share one unit chosen by the owner, and the thumb's place
 * and length are computed from them whenever needed. Movement goes through SetScrollPos, which
 * relies on ConstrainPos to keep the position in range and to switch the parts on or off. A press
 * on the track pages at once and Tick repeats it, while the two arrow buttons call back with their
 * ids to move by single steps.
 */
#include "framework/widgets/scrollbar_widget.h"

#include "framework/image/graphics.h"

namespace Tulo {

namespace {

const Color kScrollFace{212, 212, 212};
const Color kLight{255, 255, 255};
const Color kDark{0, 0, 0};
const Color kShadow{132, 132, 132};
const Color kTrack{232, 232, 232};
const Color kTrackPaging{48, 48, 48};

// Ticks before a held arrow or track repeats.
constexpr int kRepeatDelay = 24;

// Replaces a null listener, so mListener can be called without a check. One static object serves
// every bar.
ScrollListener* NoScrollListener()
{
    static ScrollListener none;
    return &none;
}

void Fill(Graphics* g, const Color& colour, int x, int y, int width, int height)
{
    g->SetColor(colour);
    g->FillRect(x, y, width, height);
}

// The raised edges of a box, without its face.
void RaisedEdges(Graphics* g, int x, int y, int w, int h)
{
    Fill(g, kLight, x + 1, y + 1, w - 2, 1);
    Fill(g, kLight, x + 1, y + 1, 1, h - 2);
    Fill(g, kDark, x, y + h - 1, w, 1);
    Fill(g, kDark, x + w - 1, y, 1, h);
    Fill(g, kShadow, x + 1, y + h - 2, w - 2, 1);
    Fill(g, kShadow, x + w - 2, y + 1, 1, h - 2);
}

}  // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowKind)
    : ButtonWidget(id, listener), mArrowKind(arrowKind)
{
}

void ScrollbuttonWidget::Paint(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    Fill(g, kScrollFace, 0, 0, w, h);
    // A pressed button loses its raised edges, and its arrow moves one pixel right and down.
    int offset = 0;
    if (!IsShownPressed()) {
        RaisedEdges(g, 0, 0, w, h);
    } else {
        offset = 1;
        g->SetColor(kShadow);
        g->DrawRect(0, 0, w - 1, h - 1);
    }
    g->SetColor(IsInactive() ? kShadow : kDark);
    if (!mHorizontal && mArrowKind != 3 && mArrowKind != 4) {
        // Button id 0 points to the start (up or left) by default. An arrow kind of 1 or 3 forces
        // that direction, and kinds 3 and 4 draw a sideways arrow even when mHorizontal is off.
        const bool up = Id() == 0 || mArrowKind == 1;
        for (int i = 0; i < 4; ++i) {
            // Four bars of 1, 3, 5 and 7 pixels form the triangle. At a height of 16 an up arrow
            // has its tip on row 6 and its base on row 9; a down arrow reverses the rows.
            const int row = (h - 4) / 2 + (up ? i : 3 - i) + offset;
            g->FillRect(w / 2 - i - 1 + offset, row, 2 * i + 1, 1);
        }
    } else {
        const bool left = Id() == 0 || mArrowKind == 3;
        for (int i = 0; i < 4; ++i) {
            const int column = (w - 4) / 2 + (left ? i : 3 - i) + offset;
            g->FillRect(column, h / 2 - i - 1 + offset, 1, 2 * i + 1);
        }
    }
}

// The arrows get ids 0 and 1, which Step reads as back and forward. Everything starts inactive
// until ConstrainPos finds something to scroll.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mId(id), mListener(listener ? listener : NoScrollListener()), mStartArrow(new ScrollbuttonWidget(0, this)),
      mEndArrow(new ScrollbuttonWidget(1, this))
{
    SetInactive(true);
    mStartArrow->SetInactive(true);
    mEndArrow->SetInactive(true);
    InsertChild(mStartArrow);
    InsertChild(mEndArrow);
}

void ScrollbarWidget::SetListener(ScrollListener* listener)
{
    mListener = listener ? listener : NoScrollListener();
}

// Takes ownership of the new arrows. They must not be null or the current ones, because those are
// deleted before the new ones are used.
void ScrollbarWidget::ReplaceArrows(ScrollbuttonWidget* start, ScrollbuttonWidget* end)
{
    for (ScrollbuttonWidget* old : {mStartArrow, mEndArrow}) {
        DetachChild(old);
        delete old;
    }
    mStartArrow = start;
    mEndArrow = end;
    for (ScrollbuttonWidget* arrow : {mStartArrow, mEndArrow}) {
        if (!OwnsChild(arrow))
            InsertChild(arrow);
        arrow->SetInactive(IsInactive());
    }
}

ScrollbarWidget::~ScrollbarWidget()
{
    // Each arrow is detached before it is deleted, so the child list is not left pointing at it.
    for (ScrollbuttonWidget* arrow : {mStartArrow, mEndArrow}) {
        DetachChild(arrow);
        delete arrow;
    }
}

void ScrollbarWidget::SetAutoHide(bool autoHide)
{
    mAutoHide = autoHide;
    // Hides the bar and its arrows at once; ConstrainPos shows them again when it next finds
    // something to scroll.
    if (autoHide) {
        SetShown(false);
        mEndArrow->SetShown(false);
        mStartArrow->SetShown(false);
    }
}

void ScrollbarWidget::SetMaximum(double maximum)
{
    mMaximum = maximum;
    ConstrainPos();
    Invalidate();
}

void ScrollbarWidget::SetVisibleAmount(double amount)
{
    mVisibleAmount = amount;
    ConstrainPos();
    Invalidate();
}

// The listener is told the position after limiting, even if it equals the old one.
void ScrollbarWidget::SetScrollPos(double pos)
{
    mPos = pos;
    ConstrainPos();
    mListener->OnScrollPosChanged(mId, mPos);
    Invalidate();
}

void ScrollbarWidget::ArrangeParts(int x, int y, int width, int height)
{
    SetBounds(x, y, width, height);
    // The arrows are squares with the bar's thickness as their side, one at each end. Their
    // positions are relative to the bar.
    if (!mHorizontal) {
        mStartArrow->SetBounds(0, 0, width, width);
        mEndArrow->SetBounds(0, height - width, width, width);
    } else {
        mStartArrow->SetBounds(0, 0, height, height);
        mEndArrow->SetBounds(width - height, 0, height, height);
    }
}

bool ScrollbarWidget::IsAtEnd() const
{
    // Less than one whole unit left counts as the end: with a maximum of 20 and 6.25 visible, a
    // position of 13 leaves 0.75 and returns true.
    return (mMaximum - mVisibleAmount) - mPos < 1.0;
}

int ScrollbarWidget::TrackLength() const
{
    return (mHorizontal ? mWidth : mHeight) - 2 * ArrowLength();
}

int ScrollbarWidget::ThumbLength() const
{
    if (mMaximum < mVisibleAmount || mMaximum <= 0)
        return 0;
    // The thumb takes the visible share of the track, but at least 8 pixels so it can still be
    // grabbed. On a track of 100, 5 visible of 20 gives 25, while 5 of 200 gives 3 and is raised
    // to 8.
    const int length = static_cast<int>(TrackLength() * mVisibleAmount / mMaximum + 0.5);
    return length < 8 ? 8 : length;
}

int ScrollbarWidget::ThumbStart() const
{
    const double range = mMaximum - mVisibleAmount;
    // Nothing to scroll: the thumb fills the track from its start.
    if (mMaximum < mVisibleAmount || range <= 0)
        return ArrowLength();
    // Spreads the scroll range over the part of the track the thumb leaves free. With a track of
    // 100, a thumb of 25, arrows of 16, a range of 15 and a position of 6, 75 * 6 / 15 = 30 puts
    // the thumb at 46.
    return static_cast<int>((TrackLength() - ThumbLength()) * mPos / range + 0.5) + ArrowLength();
}

void ScrollbarWidget::DragThumbTo(int offset)
{
    const int free = TrackLength() - ThumbLength();
    if (free <= 0)
        return;  // the thumb fills the track: there is nowhere to drag it
    // The reverse of ThumbStart: in the same example an offset of 46 gives 15 * 30 / 75 = 6.
    // Offsets beyond the track are limited by SetScrollPos.
    SetScrollPos((mMaximum - mVisibleAmount) * (offset - ArrowLength()) / free);
}

int ScrollbarWidget::ThumbSide(int x, int y) const
{
    const int along = mHorizontal ? x : y;
    const int start = ThumbStart();
    if (along < start)
        return -1;
    return along < start + ThumbLength() ? 0 : 1;
}

void ScrollbarWidget::ConstrainPos()
{
    const double old = mPos;
    // The upper limit is applied before zero. With a maximum of 3 and 6 visible the limit is -3,
    // and the second test then brings the position to 0.
    if (mPos > mMaximum - mVisibleAmount)
        mPos = mMaximum - mVisibleAmount;
    if (mPos < 0)
        mPos = 0;
    const bool scrollable = mVisibleAmount < mMaximum;
    SetInactive(!scrollable);
    mStartArrow->SetInactive(!scrollable);
    mEndArrow->SetInactive(!scrollable);
    if (mAutoHide) {
        SetShown(scrollable);
        mEndArrow->SetShown(scrollable);
        mStartArrow->SetShown(scrollable);
    }
    // Reports only a position that had to be moved, so changing the maximum or the visible amount
    // is silent when the old position still fits.
    if (mPos != old)
        mListener->OnScrollPosChanged(mId, mPos);
}

void ScrollbarWidget::OnPress(int x, int y, int button, int clicks)
{
    if (!IsInactive()) {
        switch (ThumbSide(x, y)) {
        case -1:
            SetScrollPos(mPos - mVisibleAmount);
            mPageRepeat = 1;
            mPageRepeatTicks = 0;
            break;
        case 0:
            mThumbGrabbed = true;
            // Keeps where the thumb and the pointer were at the press. Drags add the pointer's
            // movement to that start, so the thumb does not jump to the pointer.
            mGrabThumbStart = ThumbStart();
            mGrabX = x;
            mGrabY = y;
            break;
        default:
            SetScrollPos(mPos + mVisibleAmount);
            mPageRepeat = 2;
            mPageRepeatTicks = 0;
            break;
        }
    }
    // Tick compares this point with the thumb while the track is held, so drags keep it current
    // too.
    mLastX = x;
    mLastY = y;
}

void ScrollbarWidget::OnPointerDrag(int x, int y)
{
    if (mThumbGrabbed)
        DragThumbTo(mGrabThumbStart + (mHorizontal ? x - mGrabX : y - mGrabY));
    mLastX = x;
    mLastY = y;
}

void ScrollbarWidget::OnRelease(int x, int y, int button, int clicks)
{
    mPageRepeat = 0;
    mThumbGrabbed = false;
    Invalidate();
}

void ScrollbarWidget::Tick()
{
    Widget::Tick();
    if (mPageRepeat == 0)
        return;
    const int side = mPageRepeat == 1 ? -1 : 1;
    // Paging goes on only while the pointer is still on the side that was pressed, so the thumb
    // does not run back and forth around it.
    if (ThumbSide(mLastX, mLastY) != side) {
        mPageRepeat = 0;  // the thumb has reached the pointer
        Invalidate();
        return;
    }
    // The first repeat comes on the 25th tick. Setting the counter back to 20 makes the later ones
    // follow every 5 ticks.
    if (++mPageRepeatTicks > kRepeatDelay) {
        SetScrollPos(mPos + side * mVisibleAmount);
        mPageRepeatTicks = 20;
    }
}

void ScrollbarWidget::Step(int arrowId)
{
    SetScrollPos(arrowId == 0 ? mPos - 1.0 : mPos + 1.0);
}

void ScrollbarWidget::ButtonDown(int id)
{
    // The first step happens at the press itself; ButtonHeld adds more only after the delay.
    mArrowRepeatTicks = 0;
    Step(id);
}

void ScrollbarWidget::ButtonHeld(int id)
{
    if (++mArrowRepeatTicks > kRepeatDelay) {
        Step(id);
        // Unlike track paging, the counter returns to the full delay, so after the first repeat
        // every further call steps once.
        mArrowRepeatTicks = kRepeatDelay;
    }
}

void ScrollbarWidget::PaintThumb(Graphics* g, int x, int y, int width, int height)
{
    Fill(g, kScrollFace, x, y, width, height);
    RaisedEdges(g, x, y, width, height);
}

void ScrollbarWidget::Paint(Graphics* g)
{
    const int start = ThumbStart();
    const int length = ThumbLength();
    // The side of the track being paged is drawn dark until the button is released or the thumb
    // reaches the pointer.
    const Color before = mPageRepeat == 1 ? kTrackPaging : kTrack;
    const Color after = mPageRepeat == 2 ? kTrackPaging : kTrack;
    if (!mHorizontal) {
        Fill(g, before, 0, 0, mWidth, start);
        if (length > 0)
            PaintThumb(g, 0, start, mWidth, length);
        // The two track parts and the thumb cover the bar without gaps. With a length of 0 no
        // thumb is drawn, and this part begins where the first one ends.
        Fill(g, after, 0, start + length, mWidth, mHeight - start - length);
    } else {
        Fill(g, before, 0, 0, start, mHeight);
        if (length > 0)
            PaintThumb(g, start, 0, length, mHeight);
        Fill(g, after, start + length, 0, mWidth - start - length, mHeight);
    }
}

}  // namespace Tulo
