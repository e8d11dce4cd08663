/*
 * Turns pointer and key input into hook calls on the widgets of its tree, and runs the tick and
 * paint passes over its children. A pointer event is resolved by picking from the top down, then
 * compared with the hovered and pressed widgets kept from earlier events; keys, characters and the
 * wheel go to the focused widget. Hover and press pointers are cleared before the hooks that
 * report their loss, because a hook can call back into the manager. While a modal base is set,
 * widgets under it run with adjusted flags. PaintDirty paints marked top-level children and clears
 * their marks after the pass.
 */
#include "framework/widgets/widget_manager.h"

#include "framework/widgets/widget_host.h"
#include "framework/widgets/changed_frame_painter.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "framework/surface/surface_format.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <optional>

namespace Tulo {

namespace {

int ButtonBitOf(int clickCode)
{
    if (clickCode < 0)
        return WidgetManager::kRightBit;
    if (clickCode == kClickMiddle)
        return WidgetManager::kMiddleBit;
    return WidgetManager::kLeftBit;
}

}  // namespace

WidgetManager::WidgetManager(WidgetHost* host) : mHost(host), mChangedFrames(std::make_unique<ChangedFramePainter>())
{
    // The root is its own manager, so InsertChild hands the link on to children, and the tick
    // walk, which stops at a null link, runs here.
    SetManagerLink(this);
}

// The hooks are still delivered to a widget that is leaving: a hovered one gets its leave, a
// pressed one a release for each button held on it, a focused one its focus loss.
void WidgetManager::ForgetWidget(Widget* w)
{
    if (mHovered == w) {
        mHovered = nullptr;
        LeaveWidget(w);
    }
    if (mPressed == w) {
        mPressed = nullptr;
        SendReleases(w, mPressedButtons);
        mPressedButtons = 0;
    }
    if (mFocus == w) {
        mFocus = nullptr;
        w->FocusLost();
    }
    if (mModalBase == w)
        mModalBase = nullptr;
}

void WidgetManager::SetFocusTo(Widget* w)
{
    if (w == mFocus)
        return;
    if (mFocus)
        mFocus->FocusLost();
    if (!w || w->mManager != this) {
        mFocus = nullptr;
        return;
    }
    mFocus = w;
    // Without window focus the widget is only remembered; WindowFocusGained calls its hook later.
    if (mWindowFocused)
        w->FocusGained();
}

int WidgetManager::GetBaseFlags() const
{
    return mWindowFocused ? mBaseFlags : mUnfocusedAdjust.Apply(mBaseFlags);
}

void WidgetManager::GetTreeFlags(TreeFlags& flags) const
{
    flags.flagsAtModal = GetBaseFlags();
    // The modal adjust comes on top of the base flags: with tick, paint and pointer set (1 + 4 +
    // 16 = 21) and the pointer cleared by the adjust, widgets under the base start from 5. Without
    // a base the whole tree uses flagsAtModal.
    flags.flagsBelowModal = mModalAdjust.Apply(flags.flagsAtModal);
    flags.atOrAboveModal = mModalBase == nullptr;
}

Widget* WidgetManager::PickIn(WidgetContainer* node, int flags, int x, int y, int* localX, int* localY)
{
    bool passedBase = false;
    // Goes from the last child to the first, the reverse of painting, so the topmost hit wins; a
    // child's own children are tried before it, as they are painted over it.
    for (auto it = node->mChildren.rbegin(); it != node->mChildren.rend(); ++it) {
        Widget* child = *it;
        int f = child->mFlagAdjust.Apply(node->mFlagAdjust.Apply(flags));
        if (passedBase)
            f = mModalAdjust.Apply(f);
        if ((f & TREE_POINTER) && child->mShown) {
            const int cx = x - child->GetX();
            const int cy = y - child->GetY();
            if (Widget* hit = PickIn(child, f, cx, cy, localX, localY))
                return hit;
            const Rect inner = child->GetInnerBounds();
            if (child->mPointerTarget && x >= inner.x && x < inner.x + inner.width && y >= inner.y &&
                y < inner.y + inner.height && child->HitsPoint(cx, cy)) {
                if (localX)
                    *localX = cx;
                if (localY)
                    *localY = cy;
                return child;
            }
        }
        // Set after the base itself was tried, so the modal adjust applies only to the siblings
        // under it.
        if (child == mModalBase)
            passedBase = true;
    }
    return nullptr;
}

Widget* WidgetManager::PickWidget(int x, int y, int* localX, int* localY)
{
    // The root's own adjust is applied once by PickIn, as at every node.
    return PickIn(this, GetBaseFlags(), x, y, localX, localY);
}

Widget* WidgetManager::PickActiveWidget(int x, int y, int* localX, int* localY)
{
    Widget* w = PickWidget(x, y, localX, localY);
    // An inactive widget still hides what lies under it: the result is null, not the next widget
    // down.
    return w && w->mInactive ? nullptr : w;
}

void WidgetManager::EnterWidget(Widget* w)
{
    w->mIsHovered = true;
    w->OnPointerEnter();
    if (w->mHandCursor)
        w->SetHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* w)
{
    w->mIsHovered = false;
    w->OnPointerLeave();
    if (w->mHandCursor)
        w->SetHandCursor(false);
}

void WidgetManager::TrackPointer(int x, int y)
{
    const int oldX = mLastX;
    const int oldY = mLastY;
    // Stored before any hook runs, as a hook that inserts a widget leads to RecheckPointer, which
    // reads them.
    mLastX = x;
    mLastY = y;
    int lx = 0, ly = 0;
    Widget* w = PickActiveWidget(x, y, &lx, &ly);
    if (w == mHovered) {
        // RecheckPointer comes here with an unchanged position, which is no movement to report.
        if ((oldX != x || oldY != y) && w)
            w->OnPointerMove(lx, ly);
        return;
    }
    if (Widget* old = mHovered) {
        mHovered = nullptr;
        LeaveWidget(old);
    }
    mHovered = w;
    if (w) {
        EnterWidget(w);
        w->OnPointerMove(lx, ly);
    }
}

void WidgetManager::RecheckPointer()
{
    if (!mPressed) {
        if (mPointerInside)
            TrackPointer(mLastX, mLastY);
        return;
    }
    // While a widget is pressed, hover can only be lost here, not passed to another widget.
    if (mHovered && PickActiveWidget(mLastX, mLastY, nullptr, nullptr) != mPressed) {
        Widget* old = mHovered;
        mHovered = nullptr;
        LeaveWidget(old);
    }
}

bool WidgetManager::PointerMoved(int x, int y)
{
    // The button mask decides, not mPressed: after a press that hit no widget, the moves count as
    // a drag without a target and hover nothing.
    if (mPressedButtons == 0) {
        mPointerInside = true;
        TrackPointer(x, y);
    } else {
        PointerDragged(x, y);
    }
    return true;
}

void WidgetManager::PointerDragged(int x, int y)
{
    mPointerInside = true;
    mLastX = x;
    mLastY = y;
    if (mHovered && mHovered != mPressed) {
        Widget* old = mHovered;
        mHovered = nullptr;
        LeaveWidget(old);
    }
    if (!mPressed)
        return;
    // Drag positions are relative to the pressed widget and may lie outside it: with its origin at
    // 100, 50 the pointer at 90, 60 gives -10, 10.
    const Point origin = mPressed->GetScreenPosition();
    mPressed->OnPointerDrag(x - origin.x, y - origin.y);
    if (!mPressed)
        return;  // the drag handler let go of it
    Widget* w = PickActiveWidget(x, y, nullptr, nullptr);
    if (w == mPressed) {
        if (!mHovered) {
            mHovered = mPressed;
            EnterWidget(mPressed);
        }
    } else if (mHovered) {
        Widget* old = mHovered;
        mHovered = nullptr;
        LeaveWidget(old);
    }
}

bool WidgetManager::PointerLeftWindow()
{
    // Keeps RecheckPointer from hovering a widget at the old position; a press in progress stays.
    mPointerInside = false;
    if (Widget* old = mHovered) {
        mHovered = nullptr;
        LeaveWidget(old);
    }
    return true;
}

bool WidgetManager::PointerPressed(int x, int y, int clickCode)
{
    const int bit = ButtonBitOf(clickCode);
    mHeldButtons |= bit;
    TrackPointer(x, y);
    if (mPopup && !mPopup->ContainsPoint(x, y))
        DismissPopup();
    int lx = 0, ly = 0;
    // Picked after the popup is dismissed, since another widget may now lie under the pointer.
    Widget* w = PickActiveWidget(x, y, &lx, &ly);
    if (mPressed) {
        // Another button is still down on a widget: it gets this press too.
        w = mPressed;
        const Point origin = w->GetScreenPosition();
        lx = x - origin.x;
        ly = y - origin.y;
    }
    mPressedButtons |= bit;
    mPressed = w;
    if (w) {
        if (w->AcceptsFocus())
            SetFocusTo(w);
        w->mIsPressed = true;
        w->OnPress(lx, ly, clickCode);
    }
    return true;
}

bool WidgetManager::PointerReleased(int x, int y, int clickCode)
{
    const int bit = ButtonBitOf(clickCode);
    mHeldButtons &= ~bit;
    if (mPressed && (mPressedButtons & bit)) {
        mPressedButtons &= ~bit;
        Widget* w = mPressed;
        // With left and right down, releasing one leaves the widget pressed for the other; only
        // the last one up lets go of it, before OnRelease runs.
        if (mPressedButtons == 0)
            mPressed = nullptr;
        w->mIsPressed = false;
        w->OnRelease(x - w->GetX(), y - w->GetY(), clickCode);
    } else {
        mPressedButtons &= ~bit;
    }
    // Hover was limited to the pressed widget during the drag, so it catches up here.
    TrackPointer(x, y);
    return true;
}

// Sends one release per bit in mask, in the order left, right, middle. The callers clear mPressed
// first, so the hooks find the press already over.
void WidgetManager::SendReleases(Widget* w, int mask)
{
    static constexpr struct {
        int bit;
        int code;
    } kButtons[] = {{kLeftBit, kClickLeft}, {kRightBit, kClickRight}, {kMiddleBit, kClickMiddle}};
    for (const auto& b : kButtons) {
        if (!(mask & b.bit))
            continue;
        w->mIsPressed = false;
        w->OnRelease(mLastX - w->GetX(), mLastY - w->GetY(), b.code);
    }
}

void WidgetManager::ReleasePressed()
{
    if (mPressed && mPressedButtons != 0) {
        Widget* w = mPressed;
        const int mask = mPressedButtons;
        mPressedButtons = 0;
        mPressed = nullptr;
        SendReleases(w, mask);
    }
}

void WidgetManager::WheelTurned(int notches)
{
    if (mFocus)
        mFocus->OnWheel(notches);
}

bool WidgetManager::FocusShown() const
{
    if (!mFocus)
        return false;
    // The focus shows only if the widget and every widget above it are shown; the root is no
    // Widget, so the cast gives null there and it is passed over.
    for (const WidgetContainer* node = mFocus; node; node = node->mParent) {
        const auto* w = dynamic_cast<const Widget*>(node);
        if (w && !w->mShown)
            return false;
    }
    return true;
}

void WidgetManager::TakeInput(InputEvent& input)
{
    switch (input.kind) {
    case InputKind::mouse_move: PointerMoved(input.x, input.y); break;
    case InputKind::button_down: PointerPressed(input.x, input.y, input.button); break;
    case InputKind::button_up: PointerReleased(input.x, input.y, input.button); break;
    case InputKind::mouse_leave:
        PointerMoved(input.x, input.y);
        PointerLeftWindow();
        break;
    // Whole notches only: a turn smaller than wheel_delta becomes 0 and is still delivered.
    case InputKind::wheel: WheelTurned(input.wheel / platform::wheel_delta); break;
    case InputKind::key_down:
        // By the focus the press meets (an edit ends on Escape); the function keys type nothing.
        if (!platform::is_function_key(input.key) && FocusShown())
            input.modifiers |= kTypedIntoField;
        KeyPressed(static_cast<int>(input.key));
        break;
    case InputKind::key_up: KeyReleased(static_cast<int>(input.key)); break;
    case InputKind::character: CharTyped(input.character); break;
    default: break;
    }
}

bool WidgetManager::KeyPressed(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeysDown[static_cast<std::size_t>(key)] = true;
    if (mFocus)
        mFocus->OnKeyPressed(key);
    return true;
}

bool WidgetManager::KeyReleased(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeysDown[static_cast<std::size_t>(key)] = false;
    if (key == platform::vk_tab && IsKeyDown(platform::vk_control))
        return true;  // Ctrl+Tab belongs to whoever switches pages, not the focus widget
    if (mFocus)
        mFocus->OnKeyReleased(key);
    return true;
}

bool WidgetManager::CharTyped(int ch)
{
    // Keeps the low 16 bits, so 0x10041 arrives as 0x0041.
    const char16_t c = static_cast<char16_t>(ch & 0xFFFF);
    if (c == platform::vk_tab && IsKeyDown(platform::vk_control))
        return true;
    if (mFocus)
        mFocus->OnChar(c);
    return true;
}

void WidgetManager::WindowFocusGained()
{
    if (mWindowFocused)
        return;
    mWindowFocused = true;
    if (mFocus)
        mFocus->FocusGained();
}

void WidgetManager::WindowFocusLost()
{
    if (!mWindowFocused)
        return;
    mHeldButtons = 0;
    // Once the window has lost the focus, later key releases go elsewhere, so held keys are
    // released now, before the focused widget hears FocusLost. mFocus is kept for
    // WindowFocusGained.
    for (int key = 0; key < kKeyCount; ++key)
        if (mKeysDown[static_cast<std::size_t>(key)])
            KeyReleased(key);
    mWindowFocused = false;
    if (mFocus)
        mFocus->FocusLost();
}

void WidgetManager::SetGameArea(const Rect& area)
{
    mDestRect = area;
    // The area's offset counts as a margin on both sides: x 80 and width 640 give a width of 800.
    mWidth = area.width + 2 * area.x;
    mHeight = area.height + 2 * area.y;
}

void WidgetManager::SetModalBase(Widget* w, const FlagAdjust& adjust)
{
    mModalBase = w;
    mModalAdjust = adjust;
    if (!w)
        return;
    // Widgets under the new base may not keep what the adjust takes from them: hover and press go
    // with the pointer flag, the focus with the focus flag. mModalBase is already set, so picks
    // made by the hooks follow the new modal state.
    if ((adjust.clear & TREE_POINTER) && mHovered && PaintsBefore(mHovered, w)) {
        Widget* old = mHovered;
        mHovered = nullptr;
        LeaveWidget(old);
    }
    if ((adjust.clear & TREE_POINTER) && mPressed && PaintsBefore(mPressed, w)) {
        Widget* old = mPressed;
        const int mask = mPressedButtons;
        mPressed = nullptr;
        mPressedButtons = 0;
        SendReleases(old, mask);
    }
    if ((adjust.clear & TREE_FOCUS) && mFocus && PaintsBefore(mFocus, w)) {
        Widget* old = mFocus;
        mFocus = nullptr;
        old->FocusLost();
    }
}

void WidgetManager::PushModalBase(Widget* w, const FlagAdjust& adjust)
{
    // Saved before SetModalBase, which overwrites the base and the adjust and may take the focus
    // away.
    mModalStack.push_back({w, mModalBase, mFocus, mModalAdjust});
    SetModalBase(w, adjust);
}

void WidgetManager::PopModalBase(Widget* w)
{
    // Only the base on top of the stack can be popped; a call for another widget does nothing.
    if (mModalStack.empty() || mModalStack.back().widget != w)
        return;
    for (;;) {
        const ModalRecord record = mModalStack.back();
        SetModalBase(record.previousBase, record.previousAdjust);
        if (!mFocus && record.previousFocus) {
            mFocus = record.previousFocus;
            mFocus->FocusGained();
        }
        mModalStack.pop_back();
        // A base that left the tree meanwhile: pop on down to one that is still there.
        if (record.previousBase || mModalStack.empty())
            break;
    }
}

void WidgetManager::ShowPopup(Widget* w)
{
    mPopup = w;
    InsertChild(w);
}

void WidgetManager::DismissPopup()
{
    if (Widget* popup = mPopup) {
        // Cleared first, so a hook that runs during the detaching finds no popup left to dismiss.
        // The widget is detached, not deleted.
        mPopup = nullptr;
        DetachChild(popup);
    }
}

bool WidgetManager::TickAll()
{
    TreeFlags flags;
    GetTreeFlags(flags);
    ++mTickCount;
    // Without this, TickTree could call the root's own Tick, whose default counts mTickCount up a
    // second time.
    mLastTickSeen = mTickCount;
    TickTree(flags);
    return mNeedsRepaint;
}

bool WidgetManager::TickAllSmooth(float fraction)
{
    TreeFlags flags;
    GetTreeFlags(flags);
    TickSmoothTree(flags, fraction);
    return mNeedsRepaint;
}

const Widget* WidgetManager::OpaqueScreenCover(TreeFlags flags)
{
    if (!mScreenImage)
        return nullptr;
    const Rect screen{mDestRect.x, mDestRect.y, mScreenImage->GetWidth(), mScreenImage->GetHeight()};
    const Widget* cover = nullptr;
    // Bottom first, so the topmost cover wins. Unmarked widgets are passed over because this pass
    // does not paint them.
    for (Widget* w : mChildren) {
        if (w == mModalBase)
            flags.atOrAboveModal = true;
        if (!w->mNeedsRepaint || !w->mShown)
            continue;
        const int inForce = w->mFlagAdjust.Apply(flags.InForce());
        // The screen lies at mDestRect in manager coordinates: with x 80 and an image 640 wide, a
        // cover must reach from 80 or less to 720 or more.
        const bool coversScreen = w->GetX() <= screen.x && w->GetY() <= screen.y &&
                                  w->GetX() + w->GetWidth() >= screen.x + screen.width &&
                                  w->GetY() + w->GetHeight() >= screen.y + screen.height;
        if ((inForce & TREE_PAINT) && coversScreen && w->PaintsOpaquely())
            cover = w;
    }
    return cover;
}

void WidgetManager::ClearRepaintMarks(Widget& w)
{
    w.mNeedsRepaint = false;
    for (Widget* child : w.mChildren)
        if (child->mShown)
            ClearRepaintMarks(*child);
}

bool WidgetManager::PaintDirty()
{
    TreeFlags flags;
    GetTreeFlags(flags);
    int marked = 0;
    for (Widget* w : mChildren)
        if (w->mNeedsRepaint)
            ++marked;
    if (marked == 0 || !mScreenImage)
        return false;
    const Widget* cover = OpaqueScreenCover(flags);
    // Drawn where it changed when the frame is one its device draws (the pass is recorded, then
    // drawn from the list); straight into the frame otherwise.
    if (DDImage* frame = mChangedFrames->UsableFrame(mScreenImage)) {
        bool painted = false;
        const bool drew = mChangedFrames->Paint(*frame, [&](Image& target) {
            painted = PaintMarked(target, flags, cover);
        });
        ClearPaintedMarks();
        return drew && painted;
    }
    // Drawing straight into the frame bypasses the changed-frame painter, so what it remembers no
    // longer holds.
    mChangedFrames->Forget();
    // One lock for the whole pass, so the widgets' draws do not each lock and unlock the surface.
    std::optional<SurfaceLockScope> lock;
    if (auto* surfaceImage = dynamic_cast<DDImage*>(mScreenImage))
        lock.emplace(*surfaceImage);
    const bool painted = PaintMarked(*mScreenImage, flags, cover);
    ClearPaintedMarks();
    return painted;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::InvalidateTree()
{
    mChangedFrames->Forget();
    WidgetContainer::InvalidateTree();
}

std::uint64_t WidgetManager::UnchangedFrames() const
{
    return mChangedFrames->FramesUnchanged();
}

// flags comes by value, so a second run of the pass starts with the same modal state as the first.
bool WidgetManager::PaintMarked(Image& target, TreeFlags flags, const Widget* cover)
{
    Graphics g(&target);
    Graphics translated(g);
    // Moves manager coordinates to the target's pixels: with mDestRect.x at 80, a widget at x 100
    // is drawn at 20.
    translated.Translate(-mDestRect.x, -mDestRect.y);
    const bool is3D = mHost && mHost->Uses3D();
    bool painted = false;
    bool covered = cover != nullptr;
    for (Widget* w : mChildren) {
        if (w == mModalBase)
            flags.atOrAboveModal = true;
        if (w == cover)
            covered = false;
        if (!w->mNeedsRepaint || !w->mShown)
            continue;
        if (covered) {
            // Painted over whole by the cover: its marks go as if it had been painted.
            painted = true;
            continue;
        }
        Graphics copy(translated);
        copy.SetQuickStretch(!is3D);
        copy.SetBilinearFiltering(is3D);
        copy.Translate(w->GetX(), w->GetY());
        // The top-level marks stay until the pass is over: a second run of it (the frame drawn
        // straight when its list could not be drawn) paints the same widgets.
        w->PaintTree(flags, &copy);
        painted = true;
    }
    if (painted && mDrawOverPass) {
        Graphics over(&target);
        mDrawOverPass(over);
    }
    return painted;
}

void WidgetManager::ClearPaintedMarks()
{
    // The same test as in PaintMarked, so widgets skipped under the cover lose their marks as well
    // and hidden ones keep theirs.
    for (Widget* w : mChildren)
        if (w->mNeedsRepaint && w->mShown)
            ClearRepaintMarks(*w);
}

// Paints every shown child, marked or not. The top-level marks stay, so a later PaintDirty still
// paints those widgets.
void WidgetManager::PaintAllTo(Graphics* g)
{
    TreeFlags flags;
    GetTreeFlags(flags);
    for (Widget* w : mChildren) {
        if (!w->mShown)
            continue;
        Graphics copy(*g);
        copy.SetQuickStretch(true);
        copy.Translate(w->GetX(), w->GetY());
        w->PaintTree(flags, &copy);
    }
}

}  // namespace Tulo
