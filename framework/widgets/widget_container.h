#pragma once
// The node of the framework's widget tree: bounds, z-ordered children that it does not own,
// repaint marking (spread to overlapping siblings at the root), and the tick and paint passes
// that run every frame. Widget and the root WidgetManager derive from it; a subclass extends a
// pass by overriding Tick or Paint and leaves the walks here.

#include "framework/image/draw_primitives.h"
#include "framework/image/rect.h"

#include <list>
#include <memory>

namespace Tulo {

class Graphics;
class Widget;
class WidgetManager;

// Adjusts a flags word: (word | set) & ~clear.
struct FlagAdjust {
    int set = 0;
    int clear = 0;
    [[nodiscard]] int Apply(int word) const { return (word | set) & ~clear; }
};

// The flags in force during a pass: flagsAtModal from the modal base on (in walk order),
// flagsBelowModal before it.
struct TreeFlags {
    int flagsAtModal = 0;
    int flagsBelowModal = 0;
    bool atOrAboveModal = false;
    [[nodiscard]] int InForce() const { return atOrAboveModal ? flagsAtModal : flagsBelowModal; }
};

enum TreeFlag : int {
    TREE_TICK = 1,
    TREE_REPAINT_EACH_TICK = 2,
    TREE_PAINT = 4,
    TREE_CLIP = 8,
    TREE_POINTER = 16,
    TREE_FOCUS = 32,
};

// Rectangle tests of the tree: rectangles that only touch do not intersect.
[[nodiscard]] bool Intersects(const Rect& a, const Rect& b);

class WidgetContainer {
public:
    using ChildList = std::list<Widget*>;

    WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Destroys the list only: children are neither detached nor deleted.
    virtual ~WidgetContainer();

    [[nodiscard]] virtual Rect GetBounds() const { return {mX, mY, mWidth, mHeight}; }
    // Whether the two nodes' bounds intersect (both in their parents' coordinates).
    [[nodiscard]] virtual bool Overlaps(const WidgetContainer& other) const;
    // Adds w at the top of its z-order group; nothing when it is a child already.
    virtual void InsertChild(Widget* w);
    // Removes w (it leaves the manager first); nothing when it is not a child.
    virtual void DetachChild(Widget* w);
    [[nodiscard]] virtual bool OwnsChild(Widget* w) const;
    // The manager drops every reference to w; nothing in other nodes.
    virtual void ForgetWidget(Widget* w) {}
    // Detaches every child, bottom first; recursive: their children too; destroy: deletes them.
    virtual void DropChildren(bool destroy, bool recursive);
    virtual void SetFocusTo(Widget* w) {}
    // Whether a comes before b in this subtree's paint order (false when neither is in it).
    [[nodiscard]] virtual bool PaintsBefore(Widget* a, Widget* b);
    virtual void InvalidateTree();
    virtual void RaiseToTop(Widget* w);
    virtual void LowerToBottom(Widget* w);
    virtual void PlaceBelow(Widget* w, Widget* ref);
    virtual void PlaceAbove(Widget* w, Widget* ref);
    // The node's origin in manager coordinates.
    [[nodiscard]] virtual Point GetScreenPosition() const;
    virtual void InvalidateChild(Widget* c);
    virtual void Invalidate();
    virtual void InvalidateChildFully(Widget* c);
    // Marks the node and whatever shows through or lies under it.
    virtual void InvalidateFully();
    virtual void AttachedToManager(WidgetManager* m);
    virtual void DetachedFromManager(WidgetManager* m);
    virtual void Tick() { ++mTickCount; }
    virtual void TickTree(TreeFlags& flags);
    virtual void TickSmooth(float fraction) {}
    virtual void TickSmoothTree(TreeFlags& flags, float fraction);
    // g is translated to the node's origin.
    virtual void Paint(Graphics* g) {}
    virtual void PaintTree(TreeFlags& flags, Graphics* g);
    virtual void SystemSettingsChangedTree();
    virtual void SystemSettingsChanged() {}

    [[nodiscard]] const ChildList& Children() const { return mChildren; }
    // The root this node is attached to; null while it is detached.
    [[nodiscard]] WidgetManager* Manager() const { return mManager; }
    // The node whose child list holds this one; null for a root or a detached widget.
    [[nodiscard]] WidgetContainer* Parent() const { return mParent; }
    // Children are kept sorted by it, bottom first. A node already inserted moves to the top of its
    // new group at once.
    [[nodiscard]] int ZOrder() const { return mZOrder; }
    void SetZOrder(int zOrder);
    // Applied to the tree flags of every pass through this node and its children.
    [[nodiscard]] const FlagAdjust& GetFlagAdjust() const { return mFlagAdjust; }
    void SetFlagAdjust(const FlagAdjust& adjust) { mFlagAdjust = adjust; }
    // A node with transparent parts: marking it marks what lies under it too.
    [[nodiscard]] bool SeesThrough() const { return mSeeThrough; }
    void SetSeeThrough(bool seeThrough) { mSeeThrough = seeThrough; }
    // Marked by the invalidation calls, cleared by the paint passes.
    [[nodiscard]] bool NeedsRepaint() const { return mNeedsRepaint; }
    void ClearRepaintMark() { mNeedsRepaint = false; }
    // A node whose own picture (what its Paint draws, its children apart) changes only when it
    // calls MarkPictureChanged, or with its size or the drawing state it is handed, and whose
    // Paint does nothing but draw: a recorded pass lays the picture it recorded last instead of
    // painting it again. Screens repaint every node every tick; this saves the painting.
    [[nodiscard]] virtual bool KeepsPicture() const { return false; }
    // What the node's Paint draws changed: its next paint records it again.
    void MarkPictureChanged() { mPictureChanged = true; }

    // The node's bounds in its parent's coordinates; a widget changes them by SetBounds, the
    // root by SetGameArea, so that what follows from them (the marks, the layout) follows.
    [[nodiscard]] int GetX() const { return mX; }
    [[nodiscard]] int GetY() const { return mY; }
    [[nodiscard]] int GetWidth() const { return mWidth; }
    [[nodiscard]] int GetHeight() const { return mHeight; }

protected:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    // For the root, which is its own manager, and for a widget leaving its manager.
    void SetManagerLink(WidgetManager* m) { mManager = m; }
    void MarkRepaint() { mNeedsRepaint = true; }

private:
    // Places w in the sorted list starting from the hint position.
    void PlaceWithHint(Widget* w, ChildList::iterator hint);
    // Erases w, moving the tick cursor past it first when it stands there.
    void EraseChild(ChildList::iterator it);
    void Restack(Widget* w, Widget* ref, int where);
    [[nodiscard]] ChildList::iterator Find(Widget* w);
    [[nodiscard]] bool WalkPaintOrder(Widget* a, Widget* b, bool& result);
    // Paint, or the picture kept from the last one where the node keeps its picture.
    void PaintOwnPicture(Graphics* g);

    // The manager's passes read and clear the marks, flags and tick counts of the whole tree.
    friend class WidgetManager;

    ChildList mChildren;                 // bottom first, sorted by zOrder; not owned
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mTickCursorMoved = false;
    ChildList::iterator mTickCursor = mChildren.end();
    int mLastTickSeen = 0;
    int mTickCount = 0;
    bool mNeedsRepaint = false;
    bool mSeeThrough = false;
    bool mClipChildren = true;
    FlagAdjust mFlagAdjust;
    int mZOrder = 0;
    struct KeptPicture;
    std::unique_ptr<KeptPicture> mKeptPicture;
    bool mPictureChanged = true;
};

}  // namespace Tulo
