/*
 * Implements the state changes and helpers shared by widgets: visibility, bounds, colours,
 * activity, Tab movement, click decoding and text drawing. A setter stores the new value, marks
 * what must be repainted and, where the pointer may now be over something else, has the manager
 * look again. A widget may have no manager, so the code tests Manager() before using it.
 * LeaveManager undoes the link for a whole subtree.
 */
#include "framework/widgets/widget.h"

#include "framework/widgets/widget_host.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <cstdlib>

namespace Tulo {

namespace {

const Color kOpaqueBlack{0, 0, 0, 255};

// Keeps a context's colour-code switch across a call that turns it on.
class ColourCodesOn {
public:
    // The old setting is read in the initialiser list, before the body turns the switch on; the
    // destructor then puts it back.
    explicit ColourCodesOn(Graphics* g) : m_g(g), m_saved(g->GetColorCodes()) { g->SetColorCodes(true); }
    ~ColourCodesOn() { m_g->SetColorCodes(m_saved); }
    ColourCodesOn(const ColourCodesOn&) = delete;
    ColourCodesOn& operator=(const ColourCodesOn&) = delete;

private:
    Graphics* m_g;
    bool m_saved;
};

}  // namespace

void Widget::SetShown(bool shown)
{
    if (shown == mShown)
        return;
    mShown = shown;
    // Showing affects the widget and what lies above it, while hiding also bares what lay
    // underneath, which needs the wider InvalidateFully.
    if (shown)
        Invalidate();
    else
        InvalidateFully();
    if (Manager())
        Manager()->RecheckPointer();
}

void Widget::LoadColours(const int rows[][4], int count)
{
    // Clearing first keeps entries of a longer earlier table from surviving. The rows must hold at
    // least count entries.
    mColours.clear();
    for (int i = 0; i < count; ++i)
        SetColourAt(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    Invalidate();
}

void Widget::LoadColours(const int rows[][3], int count)
{
    mColours.clear();
    for (int i = 0; i < count; ++i)
        SetColourAt(i, Color(rows[i][0], rows[i][1], rows[i][2], 255));
    Invalidate();
}

void Widget::SetColourAt(int index, const Color& colour)
{
    if (index < 0)
        return;
    // The list only grows here, with gaps filled by opaque black; a negative index has already
    // been dropped.
    if (mColours.size() < static_cast<std::size_t>(index) + 1)
        mColours.resize(static_cast<std::size_t>(index) + 1, kOpaqueBlack);
    mColours[static_cast<std::size_t>(index)] = colour;
    Invalidate();
}

Color Widget::GetColourAt(int index, const Color& fallback) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mColours.size() ? mColours[static_cast<std::size_t>(index)]
                                                                              : fallback;
}

// Returns a reference into the list or to the constant, so a later SetColourAt that grows the list
// can leave it dangling.
const Color& Widget::GetColourAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mColours.size() ? mColours[static_cast<std::size_t>(index)]
                                                                              : kOpaqueBlack;
}

void Widget::SetInactive(bool inactive)
{
    if (inactive == mInactive)
        return;
    mInactive = inactive;
    if (inactive && Manager())
        Manager()->ForgetWidget(this);
    Invalidate();
    if (!inactive && Manager() && ContainsPoint(Manager()->mLastX, Manager()->mLastY))
        Manager()->TrackPointer(Manager()->mLastX, Manager()->mLastY);
}

void Widget::SetHandCursor(bool on) { SetCursorKind(on ? 1 : 0); }

void Widget::SetCursorKind(int kind)
{
    if (WidgetHost* host = Host())
        host->SetCursorKind(kind);
}

// Null without a manager or when the manager has no host, so callers must check.
WidgetHost* Widget::Host() const { return Manager() ? Manager()->mHost : nullptr; }

void Widget::SetBounds(int x, int y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    // The order matters: this marks the area being left while the old bounds still stand, and
    // Invalidate below marks the area taken. The pointer is rechecked last, against the new
    // bounds.
    InvalidateFully();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    Invalidate();
    if (Manager())
        Manager()->RecheckPointer();
}

void Widget::OnKeyPressed(int key)
{
    if (key != platform::vk_tab || !Manager())
        return;
    // With Shift held and no previous widget nothing happens; it does not fall back to the next
    // one.
    if (Manager()->IsKeyDown(platform::vk_shift)) {
        if (mTabPrevious)
            Manager()->SetFocusTo(mTabPrevious);
    } else if (mTabNext) {
        Manager()->SetFocusTo(mTabNext);
    }
}

void Widget::OnPress(int x, int y, int clickCode)
{
    // The middle code must be tested first, or the sign test would take it for a left or right
    // click. Otherwise the sign picks the button and the size is the click count: -2 is a right
    // double click.
    if (clickCode == kClickMiddle)
        OnPress(x, y, 2, 1);
    else if (clickCode < 0)
        OnPress(x, y, 1, -clickCode);
    else
        OnPress(x, y, 0, clickCode);
}

void Widget::OnRelease(int x, int y, int clickCode)
{
    // The two-argument hook runs on each release, before the one with button and count.
    OnRelease(x, y);
    if (clickCode == kClickMiddle)
        OnRelease(x, y, 2, 1);
    else if (clickCode < 0)
        OnRelease(x, y, 1, -clickCode);
    else
        OnRelease(x, y, 0, clickCode);
}

Rect Widget::DrawCentredText(Graphics* g, int y, const std::u16string& text)
{
    Font* font = g->GetFont();
    if (!font)
        return {};
    const int width = font->TextWidth(text);
    // A text 80 wide in a widget of 200 starts at 60; one wider than the widget starts at a
    // negative x. Since y is the baseline, the returned box begins one ascent above it.
    const int cx = (mWidth - width) / 2;
    g->DrawString(text, cx, y);
    return {cx, y - font->GetAscent(), width, font->GetHeight()};
}

int Widget::DrawWrappedText(Graphics* g, const Rect& area, const std::u16string& text, int lineSpacing,
                            int justification)
{
    ColourCodesOn codes(g);
    return g->WriteWordWrapped(area, text, lineSpacing, justification);
}

int Widget::MeasureWrappedText(Graphics* g, int width, const std::u16string& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing);
}

int Widget::CountDigits(int n) const
{
    int digits = 1;
    // The power is a long long because for the largest int it must pass 10^9 to end the loop. Zero
    // and negative numbers count as one digit.
    for (long long power = 10; power <= n; power *= 10)
        ++digits;
    return digits;
}

bool Widget::ContainsPoint(int x, int y) const
{
    // The right and bottom edges are exclusive, so widgets that touch never share a point.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::GetInnerBounds() const
{
    return {mX + mInsets.left, mY + mInsets.top, mWidth - mInsets.left - mInsets.right,
            mHeight - mInsets.top - mInsets.bottom};
}

void Widget::LeaveManager()
{
    WidgetManager* manager = Manager();
    if (!manager)
        return;
    // Children leave first, while this widget is still linked.
    for (Widget* child : Children())
        child->LeaveManager();
    manager->ForgetWidget(this);
    // Each modal record is checked, not just the last, so that ending a modal state later cannot
    // return the focus or base to a widget that has left.
    for (WidgetManager::ModalRecord& record : manager->mModalStack) {
        if (record.previousBase == this)
            record.previousBase = nullptr;
        if (record.previousFocus == this)
            record.previousFocus = nullptr;
    }
    DetachedFromManager(manager);
    InvalidateFully();
    MarkRepaint();
    // The link is cut last, so the hook and the invalidation above still run with the manager set.
    SetManagerLink(nullptr);
}

}  // namespace Tulo
