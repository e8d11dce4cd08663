#pragma once
// The root of the widget tree. The application feeds it every pointer, wheel and key event of
// its window (in manager coordinates: the game's, as the window system maps them), ticks it once per update step and
// paints it once per frame. It decides which widget is hovered, which one is pressed and gets
// the drag and the release, which one holds the keyboard focus, and which widgets a modal base
// cuts off from input. Everything runs on the main thread.

#include "framework/input/input_event.h"
#include "framework/widgets/widget.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Tulo {

class ChangedFramePainter;
class Image;
class TuloAppBase;
class WidgetHost;

class WidgetManager : public WidgetContainer {
public:
    struct ModalRecord {
        Widget* widget = nullptr;
        Widget* previousBase = nullptr;
        Widget* previousFocus = nullptr;
        FlagAdjust previousAdjust;
    };
    static constexpr int kKeyCount = 255;
    enum ButtonBit : int { kLeftBit = 1, kRightBit = 2, kMiddleBit = 4 };

    // The host answers what the widgets ask of their application and outlives the manager; null
    // for a tree that runs in no application.
    explicit WidgetManager(WidgetHost* host);
    // Destroys its own lists only; the widgets are neither detached nor deleted.
    ~WidgetManager() override;

    void ForgetWidget(Widget* w) override;
    void SetFocusTo(Widget* w) override;

    // Passes; each answers the manager's own repaint mark, PaintDirty whether it painted.
    bool TickAll();
    bool TickAllSmooth(float fraction);
    bool PaintDirty();
    // Paints every shown top-level widget whether marked or not (screen captures).
    void PaintAllTo(Graphics* g);
    // Marks the whole tree, and the next pass is drawn whole (the frame may have lost its picture).
    void InvalidateTree() override;
    // How many passes found the frame as it was shown and drew nothing.
    [[nodiscard]] std::uint64_t UnchangedFrames() const;

    // One input event of the window (its point in manager coordinates): the pointer, the wheel,
    // keys and characters go where the tree says; a key press a shown focus widget (a text field)
    // types is marked kTypedIntoField in the event, so that the screens after the widgets leave it
    // alone. Other kinds change nothing.
    void TakeInput(InputEvent& input);
    // Input in manager coordinates; the pointer calls answer true.
    bool PointerMoved(int x, int y);
    bool PointerPressed(int x, int y, int clickCode);
    bool PointerReleased(int x, int y, int clickCode);
    bool PointerLeftWindow();
    void PointerDragged(int x, int y);
    void WheelTurned(int notches);
    bool KeyPressed(int key);
    bool KeyReleased(int key);
    bool CharTyped(int ch);
    void WindowFocusGained();
    void WindowFocusLost();
    void ReleasePressed();

    // The game's area: the manager covers it, centred (width and height with the margins).
    void SetGameArea(const Rect& area);

    void SetModalBase(Widget* w, const FlagAdjust& adjust);
    void PushModalBase(Widget* w, const FlagAdjust& adjust);
    void PushModalBase(Widget* w) { PushModalBase(w, mDefaultModalAdjust); }
    // Nothing unless w made the last record.
    void PopModalBase(Widget* w);

    void ShowPopup(Widget* w);
    void DismissPopup();

    [[nodiscard]] int GetBaseFlags() const;
    void GetTreeFlags(TreeFlags& flags) const;
    // The topmost widget that the pointer can hit at (x, y), with the point in its coordinates.
    Widget* PickWidget(int x, int y, int* localX, int* localY);
    // PickWidget's widget, or null when that one is inactive.
    Widget* PickActiveWidget(int x, int y, int* localX, int* localY);
    void TrackPointer(int x, int y);
    // After a widget was shown, hidden, moved, resized or inserted.
    void RecheckPointer();
    void EnterWidget(Widget* w);
    void LeaveWidget(Widget* w);
    // Releases the buttons of mask on w, left first.
    void SendReleases(Widget* w, int mask);
    [[nodiscard]] bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && mKeysDown[static_cast<std::size_t>(key)]; }
    // A shown widget (its parents shown too) has the focus: the keys go to it.
    [[nodiscard]] bool FocusShown() const;

    // What the widgets ask of their application; null for a tree that runs in no application.
    [[nodiscard]] WidgetHost* Host() const { return mHost; }
    // What PaintDirty draws into (null: nothing); set by the application.
    [[nodiscard]] Image* ScreenImage() const { return mScreenImage; }
    void SetScreenImage(Image* image) { mScreenImage = image; }
    // Drawn over every pass that paints, in frame coordinates (the program's own cursor); null: nothing.
    void SetDrawOverPass(std::function<void(Graphics&)> draw) { mDrawOverPass = std::move(draw); }
    // The widget ShowPopup put up, until DismissPopup or its leaving the tree.
    [[nodiscard]] Widget* Popup() const { return mPopup; }
    // The widget the keys go to (SetFocusTo moves it); it alone has HasFocus set.
    [[nodiscard]] Widget* Focus() const { return mFocus; }
    // The widget under the pointer, and the one a button went down on and that gets its release.
    [[nodiscard]] Widget* Hovered() const { return mHovered; }
    [[nodiscard]] Widget* Pressed() const { return mPressed; }
    // The widget from which on input reaches the tree (PushModalBase, PopModalBase); null: all of it.
    [[nodiscard]] Widget* ModalBase() const { return mModalBase; }

    bool mWindowFocused = true;
    FlagAdjust mUnfocusedAdjust;
    FlagAdjust mModalAdjust;
    FlagAdjust mDefaultModalAdjust{0, TREE_POINTER | TREE_FOCUS};
    std::vector<ModalRecord> mModalStack;
    Rect mDestRect;  // the game's area in the frame
    bool mPointerInside = false;
    int mLastX = 0;
    int mLastY = 0;
    int mPressedButtons = 0;
    int mHeldButtons = 0;
    std::array<bool, kKeyCount> mKeysDown{};
    int mBaseFlags = 0x3D;

private:
    Widget* PickIn(WidgetContainer* node, int flags, int x, int y, int* localX, int* localY);
    // The last widget this pass paints that paints the whole screen image opaquely; null if none.
    const Widget* OpaqueScreenCover(TreeFlags flags);
    static void ClearRepaintMarks(Widget& w);
    // Paints the marked top-level widgets into target (those under the cover only lose their
    // marks); true when any was painted. The marks stay.
    bool PaintMarked(Image& target, TreeFlags flags, const Widget* cover);
    void ClearPaintedMarks();

    // The nodes keep the manager's popup, focus and modal base in step as they leave the tree.
    friend class WidgetContainer;
    friend class Widget;

    WidgetHost* mHost;
    Image* mScreenImage = nullptr;
    std::function<void(Graphics&)> mDrawOverPass;
    Widget* mPopup = nullptr;
    Widget* mFocus = nullptr;
    Widget* mPressed = nullptr;
    Widget* mHovered = nullptr;
    Widget* mModalBase = nullptr;
    std::unique_ptr<ChangedFramePainter> mChangedFrames;
};

}  // namespace Tulo
