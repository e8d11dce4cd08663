/*
 * Keeps a node's children in z-order and runs the recursive walks over the tree: repaint marking,
 * ticking, painting and passing on the manager link. Marks climb through the parents to the root,
 * and only there do they spread to overlapping siblings. The tick walks hold their place in a
 * member iterator that erasing a child moves on, so a hook may detach or restack children in
 * mid-walk. Each pass carries one TreeFlags object, adjusted on entering a node and restored on
 * leaving it. A node that keeps its picture can have its recorded drawing laid again instead of
 * being painted.
 */
#include "framework/widgets/widget_container.h"

#include "base/log/log.h"
#include "framework/fonts/drawn_text.h"
#include "framework/image/frame_recording.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace Tulo {

namespace {

enum Where { kTop, kBottom, kBelow, kAbove };

// Restores the two flag words of a pass on every exit.
class FlagWordsGuard {
public:
    // Both words are adjusted because the walk can reach the modal base inside this node and
    // switch from one to the other. atOrAboveModal is not restored: once the base is met, the rest
    // of the walk stays at or above it.
    FlagWordsGuard(TreeFlags& flags, const FlagAdjust& adjust)
        : m_flags(flags), m_atModal(flags.flagsAtModal), m_belowModal(flags.flagsBelowModal)
    {
        flags.flagsAtModal = adjust.Apply(flags.flagsAtModal);
        flags.flagsBelowModal = adjust.Apply(flags.flagsBelowModal);
    }
    ~FlagWordsGuard()
    {
        m_flags.flagsAtModal = m_atModal;
        m_flags.flagsBelowModal = m_belowModal;
    }
    FlagWordsGuard(const FlagWordsGuard&) = delete;
    FlagWordsGuard& operator=(const FlagWordsGuard&) = delete;

private:
    TreeFlags& m_flags;
    int m_atModal;
    int m_belowModal;
};

}  // namespace

// The picture a node recorded last, with what it was recorded under.
struct WidgetContainer::KeptPicture {
    RecordedFrame::Piece piece;
    GraphicsState state;
    int width = 0;
    int height = 0;
    // The texts its painting drew, told again each time the picture is laid; kept only while
    // someone watches the drawn texts (none: recorded while nobody did).
    std::optional<std::vector<DrawnText>> texts;
};

WidgetContainer::WidgetContainer() = default;
WidgetContainer::~WidgetContainer() = default;

bool Intersects(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && a.y < b.y + b.height && b.x < a.x + a.width && b.y < a.y + a.height;
}

bool WidgetContainer::Overlaps(const WidgetContainer& other) const
{
    return Intersects(GetBounds(), other.GetBounds());
}

WidgetContainer::ChildList::iterator WidgetContainer::Find(Widget* w)
{
    return std::find(mChildren.begin(), mChildren.end(), w);
}

bool WidgetContainer::OwnsChild(Widget* w) const
{
    return std::find(mChildren.begin(), mChildren.end(), w) != mChildren.end();
}

// Keeps the list sorted whatever the hint; the hint only picks the place among equal z-orders.
// With z-orders 0, 0, 1, 2 and a new 1, the end as hint scans back to the old 1 and inserts after
// it (top of the group), while the beginning scans forward to it and inserts before it (bottom of
// the group).
void WidgetContainer::PlaceWithHint(Widget* w, ChildList::iterator h)
{
    while (h != mChildren.end()) {
        if (w->mZOrder <= (*h)->mZOrder) {
            if (h != mChildren.begin() && (*std::prev(h))->mZOrder > w->mZOrder)
                break;  // the sort needs it lower: scan backwards
            mChildren.insert(h, w);
            return;
        }
        ++h;
    }
    while (h != mChildren.begin()) {
        --h;
        if ((*h)->mZOrder <= w->mZOrder) {
            mChildren.insert(std::next(h), w);
            return;
        }
    }
    // Reached when the list is empty or every child before the place where the forward scan
    // stopped has a higher z-order.
    mChildren.push_front(w);
}

void WidgetContainer::EraseChild(ChildList::iterator it)
{
    // A list erase invalidates the iterator to the erased element, so the cursor must step off it
    // first; the flag tells the running tick walk not to advance again.
    if (it == mTickCursor) {
        ++mTickCursor;
        mTickCursorMoved = true;
    }
    mChildren.erase(it);
}

void WidgetContainer::InsertChild(Widget* w)
{
    if (!w || OwnsChild(w))
        return;
    PlaceWithHint(w, mChildren.end());
    w->mManager = mManager;
    w->mParent = this;
    // The links are set before the hooks run. The pointer is picked again because w may now lie
    // under a pointer that has not moved.
    if (mManager) {
        w->AttachedToManager(mManager);
        w->InvalidateFully();
        mManager->RecheckPointer();
    }
    Invalidate();
}

void WidgetContainer::DetachChild(Widget* w)
{
    const auto it = Find(w);
    if (it == mChildren.end())
        return;
    // Runs while mParent is still set, because the marks for the area it leaves climb through the
    // parent.
    w->LeaveManager();
    w->mParent = nullptr;
    // Leaving may have restacked the list, or a leave hook may have detached it already.
    if (const auto again = Find(w); again != mChildren.end())
        EraseChild(again);
}

// Takes w out and puts it back from a hint: the end for the top of its group, the beginning for
// the bottom, otherwise ref's place or the one after it. A ref that is not a child, or is w
// itself, is not found, and w goes to the top of its group.
void WidgetContainer::Restack(Widget* w, Widget* ref, int where)
{
    auto it = Find(w);
    if (it == mChildren.end())
        return;
    EraseChild(it);
    ChildList::iterator hint = mChildren.end();
    if (where == kBottom)
        hint = mChildren.begin();
    else if (where == kBelow || where == kAbove) {
        hint = Find(ref);
        if (where == kAbove && hint != mChildren.end())
            ++hint;
    }
    PlaceWithHint(w, hint);
    w->StackingChanged();
}

void WidgetContainer::SetZOrder(int zOrder)
{
    mZOrder = zOrder;
    if (mParent)
        mParent->Restack(static_cast<Widget*>(this), nullptr, kTop);
}

void WidgetContainer::RaiseToTop(Widget* w) { Restack(w, nullptr, kTop); }
void WidgetContainer::LowerToBottom(Widget* w) { Restack(w, nullptr, kBottom); }
void WidgetContainer::PlaceBelow(Widget* w, Widget* ref) { Restack(w, ref, kBelow); }
void WidgetContainer::PlaceAbove(Widget* w, Widget* ref) { Restack(w, ref, kAbove); }

void WidgetContainer::DropChildren(bool destroy, bool recursive)
{
    // The front is read afresh each round, since leave hooks may change the list. With recursive
    // set, grandchildren are dropped before the child is deleted, because its destructor does not
    // detach them.
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        DetachChild(child);
        if (recursive)
            child->DropChildren(destroy, recursive);
        if (destroy)
            delete child;
    }
}

// Visits a node before its children, as PaintTree paints them, and stops at whichever of the two
// it meets first; the return value says that one was met, result whether it was a. An ancestor
// therefore counts as before its descendants, and a widget as before itself.
bool WidgetContainer::WalkPaintOrder(Widget* a, Widget* b, bool& result)
{
    for (Widget* child : mChildren) {
        if (child == a) {
            result = true;
            return true;
        }
        if (child == b) {
            result = false;
            return true;
        }
        if (child->WalkPaintOrder(a, b, result))
            return true;
    }
    return false;
}

bool WidgetContainer::PaintsBefore(Widget* a, Widget* b)
{
    bool result = false;
    return WalkPaintOrder(a, b, result) && result;
}

void WidgetContainer::InvalidateTree()
{
    Invalidate();
    for (Widget* child : mChildren) {
        // Marked beforehand so that the child's own Invalidate returns at once in InvalidateChild
        // instead of climbing and spreading again.
        child->mNeedsRepaint = true;
        child->InvalidateTree();
    }
}

Point WidgetContainer::GetScreenPosition() const
{
    Point p{mX, mY};
    if (mParent) {
        const Point parent = mParent->GetScreenPosition();
        p.x += parent.x;
        p.y += parent.y;
    }
    return p;
}

void WidgetContainer::InvalidateChild(Widget* c)
{
    if (c->mNeedsRepaint)
        return;
    Invalidate();
    c->mNeedsRepaint = true;
    // Only the root spreads marks to siblings: its paint pass skips unmarked children, whereas
    // PaintTree further down paints every shown child anyway.
    if (mParent)
        return;
    if (c->mSeeThrough) {
        InvalidateChildFully(c);
        return;
    }
    auto it = Find(c);
    if (it == mChildren.end())
        return;
    // What overlaps c from above must be painted over it again, and each such sibling spreads on
    // in turn: if B overlaps A and C overlaps B, marking A marks C too. Marks already set end the
    // recursion.
    for (++it; it != mChildren.end(); ++it)
        if ((*it)->IsShown() && (*it)->Overlaps(*c))
            InvalidateChild(*it);
}

void WidgetContainer::Invalidate()
{
    if (mParent)
        mParent->InvalidateChild(static_cast<Widget*>(this));
    else
        mNeedsRepaint = true;
}

// Does not stop at a c that is marked already, because a plain mark spreads upward only and what
// lies under c may still be unmarked.
void WidgetContainer::InvalidateChildFully(Widget* c)
{
    InvalidateFully();
    c->mNeedsRepaint = true;
    if (mParent)
        return;
    const auto at = Find(c);
    if (at == mChildren.end())
        return;
    // Downward: what lies under c shows through it, down to an opaque sibling covering all of it.
    const Rect onScreen = Intersect(Rect{0, 0, mWidth, mHeight}, c->GetBounds());
    for (auto it = std::make_reverse_iterator(at); it != mChildren.rend(); ++it) {
        Widget* s = *it;
        if (!s->IsShown())
            continue;
        // Two opposite corners are enough for a rectangle. The last covered pixel is one less than
        // the sum, so x 10 with width 5 ends at 14.
        if (!s->mSeeThrough && !s->IsTranslucent() && s->ContainsPoint(onScreen.x, onScreen.y) &&
            s->ContainsPoint(onScreen.x + onScreen.width - 1, onScreen.y + onScreen.height - 1)) {
            s->Invalidate();
            break;
        }
        if (s->Overlaps(*c))
            InvalidateChild(s);
    }
    // Upward: everything above c that overlaps it.
    for (auto it = at; it != mChildren.end(); ++it)
        if ((*it)->IsShown() && (*it)->Overlaps(*c))
            InvalidateChild(*it);
}

void WidgetContainer::InvalidateFully()
{
    if (mParent)
        mParent->InvalidateChildFully(static_cast<Widget*>(this));
    else
        mNeedsRepaint = true;
}

void WidgetContainer::AttachedToManager(WidgetManager* m)
{
    for (Widget* child : mChildren) {
        child->mManager = m;
        child->AttachedToManager(m);
        Invalidate();
    }
}

void WidgetContainer::DetachedFromManager(WidgetManager* m)
{
    for (Widget* child : mChildren) {
        // The manager lets go of the child while the child's link is still set, so the leave,
        // release and focus hooks still find their manager.
        m->ForgetWidget(child);
        child->DetachedFromManager(m);
        child->mManager = nullptr;
    }
    if (m->mPopup == this)
        m->mPopup = nullptr;
}

void WidgetContainer::TickTree(TreeFlags& flags)
{
    FlagWordsGuard guard(flags, mFlagAdjust);
    if (flags.InForce() & TREE_REPAINT_EACH_TICK)
        Invalidate();
    if (!mManager)
        return;
    // A child restacked during the walk can be met twice; the tick number stops a second Tick.
    // TickAll gives the root the current number beforehand, so the walk does not call the root's
    // Tick.
    if ((flags.InForce() & TREE_TICK) && mLastTickSeen != mManager->mTickCount) {
        mLastTickSeen = mManager->mTickCount;
        Tick();
    }
    for (mTickCursor = mChildren.begin(); mTickCursor != mChildren.end();) {
        mTickCursorMoved = false;
        Widget* child = *mTickCursor;
        if (mManager && child == mManager->mModalBase)
            flags.atOrAboveModal = true;
        child->TickTree(flags);
        // If A of A, B, C detaches itself in its tick, EraseChild has already put the cursor on B,
        // and advancing again would skip B.
        if (!mTickCursorMoved)
            ++mTickCursor;
    }
    // A walk nested in a child's tick leaves the shared cursor at the end; with the flag set, the
    // outer walk does not advance past it and stops.
    mTickCursorMoved = true;
}

void WidgetContainer::TickSmoothTree(TreeFlags& flags, float fraction)
{
    FlagWordsGuard guard(flags, mFlagAdjust);
    if (!mManager)
        return;
    if (flags.InForce() & TREE_TICK)
        TickSmooth(fraction);
    for (mTickCursor = mChildren.begin(); mTickCursor != mChildren.end();) {
        mTickCursorMoved = false;
        Widget* child = *mTickCursor;
        if (mManager && child == mManager->mModalBase)
            flags.atOrAboveModal = true;
        child->TickSmoothTree(flags, fraction);
        if (!mTickCursorMoved)
            ++mTickCursor;
    }
    mTickCursorMoved = true;
}

void WidgetContainer::PaintTree(TreeFlags& flags, Graphics* g)
{
    FlagWordsGuard guard(flags, mFlagAdjust);
    if (mClipChildren && (flags.InForce() & TREE_CLIP))
        g->IntersectClip(0, 0, mWidth, mHeight);
    const bool paint = (flags.InForce() & TREE_PAINT) != 0;
    if (mChildren.empty()) {
        if (paint)
            PaintOwnPicture(g);
        return;
    }
    if (paint) {
        // Whatever Paint does to the drawing state must not reach the children, which copy g
        // below.
        g->PushState();
        PaintOwnPicture(g);
        g->PopState();
    }
    for (Widget* child : mChildren) {
        if (!child->IsShown())
            continue;
        if (mManager && child == mManager->mModalBase)
            flags.atOrAboveModal = true;
        Graphics copy(*g);
        copy.Translate(child->GetX(), child->GetY());
        child->PaintTree(flags, &copy);
        child->mNeedsRepaint = false;
    }
}

void WidgetContainer::PaintOwnPicture(Graphics* g)
{
    auto* list = dynamic_cast<RecordedFrame*>(g->GetDestination());
    if (list == nullptr || !list->KeepsPieces() || !KeepsPicture()) {
        // Painted straight into a frame: what was kept may no longer be what the frame shows.
        mKeptPicture.reset();
        Paint(g);
        return;
    }
    const bool unchanged = mKeptPicture && !mPictureChanged && mKeptPicture->width == mWidth &&
                           mKeptPicture->height == mHeight && mKeptPicture->state.DrawsAlike(*g) &&
                           list->CanLay(mKeptPicture->piece);
    // A picture recorded before the texts were watched has none to tell: it is painted again.
    const bool watched = GetDrawnTextWatcher() != nullptr;
    // A list that checks pieces has the node painted even when unchanged, so the comparison below
    // can catch a node that drew something else.
    if (unchanged && !list->ChecksPieces() && (!watched || mKeptPicture->texts)) {
        list->Lay(mKeptPicture->piece);
        if (watched)
            NoteDrawnTexts(*mKeptPicture->texts);
        return;
    }
    GraphicsState handed;
    handed.CopyFrom(*g);  // before Paint changes it
    const std::size_t from = list->OperationCount();
    std::optional<DrawnTextCapture> capture;
    if (watched)
        capture.emplace();
    Paint(g);
    if (unchanged && !list->SameSince(from, mKeptPicture->piece))
        kovra::error_log << "a widget that keeps its picture (" << typeid(*this).name()
                         << ") drew another one without saying it changed" << std::endl;
    if (!mKeptPicture)
        mKeptPicture = std::make_unique<KeptPicture>();
    list->KeepSince(from, mKeptPicture->piece);
    mKeptPicture->state.CopyFrom(handed);
    mKeptPicture->width = mWidth;
    mKeptPicture->height = mHeight;
    mKeptPicture->texts = capture ? std::optional(capture->Take()) : std::nullopt;
    mPictureChanged = false;
}

// This loop has no cursor for EraseChild to move, so a SystemSettingsChanged hook must not detach
// the child being visited.
void WidgetContainer::SystemSettingsChangedTree()
{
    SystemSettingsChanged();
    for (Widget* child : mChildren)
        child->SystemSettingsChangedTree();
}

}  // namespace Tulo
