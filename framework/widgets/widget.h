#pragma once
// The visible node of the widget tree: shown or hidden, hit by the pointer, inactive, focused,
// hovered and pressed, with a colour table and insets, receiving input through the hooks the
// widget manager calls. Subclasses override the hooks they need; the defaults do nothing (Tab
// moves the focus). Owners detach a widget before deleting it.

#include "framework/image/color.h"
#include "framework/input/input_event.h"
#include "framework/widgets/widget_container.h"

#include <string>
#include <vector>

namespace Tulo {

class Font;
class TuloAppBase;
class WidgetHost;
class Image;

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override = default;

    virtual void StackingChanged() {}
    virtual void SetShown(bool shown);
    virtual void LoadColours(const int rows[][4], int count);
    virtual void LoadColours(const int rows[][3], int count);
    // Grows the table with opaque black entries as needed.
    virtual void SetColourAt(int index, const Color& colour);
    [[nodiscard]] virtual Color GetColourAt(int index, const Color& fallback) const;
    // Opaque black when the table is too short.
    [[nodiscard]] virtual const Color& GetColourAt(int index) const;
    virtual void SetInactive(bool inactive);
    // Asks the application for the hand (on) or the arrow (off) while attached.
    virtual void SetHandCursor(bool on);
    // Asks the application for the cursor of the kind (0 arrow, 1 hand, 2 drag, 3 text) while attached.
    void SetCursorKind(int kind);
    // What the widgets ask of the application the widget's manager runs in; none while it is
    // detached or its manager runs in no application.
    [[nodiscard]] WidgetHost* Host() const;
    virtual void SetBounds(const Rect& r) { SetBounds(r.x, r.y, r.width, r.height); }
    virtual void SetBounds(int x, int y, int width, int height);
    virtual void MoveTo(int x, int y) { SetBounds(x, y, mWidth, mHeight); }
    [[nodiscard]] virtual bool AcceptsFocus() const { return mFocusable; }
    // True when the next Paint puts an opaque pixel on every pixel of the bounds, whatever lies
    // under it: a manager then paints nothing under a widget that covers its whole screen.
    [[nodiscard]] virtual bool PaintsOpaquely() { return false; }
    virtual void PaintLayer(Graphics* g, int layer) { PaintLayer(g); }
    virtual void PaintLayer(Graphics* g) {}
    virtual void FocusGained() { mHasFocus = true; }
    virtual void FocusLost() { mHasFocus = false; }
    virtual void OnChar(char16_t ch) {}
    virtual void OnKeyPressed(int key);
    virtual void OnKeyReleased(int key) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerLeave() {}
    virtual void OnPointerMove(int x, int y) {}
    virtual void OnPress(int x, int y, int button, int clicks) {}
    virtual void OnPress(int x, int y, int clickCode);
    virtual void OnRelease(int x, int y, int button, int clicks) {}
    virtual void OnRelease(int x, int y, int clickCode);
    virtual void OnRelease(int x, int y) {}
    virtual void OnPointerDrag(int x, int y) {}
    virtual void OnWheel(int notches) {}
    // Local coordinates; a subclass can refuse hits on parts of its bounds.
    [[nodiscard]] virtual bool HitsPoint(int x, int y) const { return true; }
    // Text through g's font; y is the baseline. The rectangles cover what was drawn.
    virtual Rect DrawCentredText(Graphics* g, int y, const std::u16string& text);
    // The height used.
    virtual int DrawWrappedText(Graphics* g, const Rect& area, const std::u16string& text, int lineSpacing,
                                int justification);
    virtual int MeasureWrappedText(Graphics* g, int width, const std::u16string& text, int lineSpacing);
    [[nodiscard]] virtual int CountDigits(int n) const;
    // In the parent's coordinates.
    [[nodiscard]] virtual bool ContainsPoint(int x, int y) const;
    [[nodiscard]] virtual Rect GetInnerBounds() const;

    // Leaves the manager: children first, then the manager forgets this widget and the area under
    // it is marked. Nothing without a manager.
    void LeaveManager();

    [[nodiscard]] bool IsShown() const { return mShown; }
    [[nodiscard]] bool IsInactive() const { return mInactive; }
    // Kept by FocusGained and FocusLost, as the manager moves the focus.
    [[nodiscard]] bool HasFocus() const { return mHasFocus; }
    // Whether the pointer can pick the widget at all (its children are picked all the same).
    [[nodiscard]] bool IsPointerTarget() const { return mPointerTarget; }
    void SetPointerTarget(bool on) { mPointerTarget = on; }
    // Never an opaque cover in full repaint marking.
    [[nodiscard]] bool IsTranslucent() const { return mTranslucent; }
    void SetTranslucent(bool on) { mTranslucent = on; }
    // Whether the manager shows the hand while the pointer is over the widget.
    [[nodiscard]] bool ShowsHandWhenHovered() const { return mHandCursor; }
    void ShowHandWhenHovered(bool on) { mHandCursor = on; }
    void SetFocusable(bool focusable) { mFocusable = focusable; }

    bool mIsPressed = false;
    bool mIsHovered = false;
    std::vector<Color> mColours;
    Insets mInsets;
    Widget* mTabPrevious = nullptr;
    Widget* mTabNext = nullptr;

private:
    // The manager's passes and pickers read the flags of every widget in the tree.
    friend class WidgetManager;

    bool mShown = true;
    bool mPointerTarget = true;
    bool mInactive = false;
    bool mHasFocus = false;
    bool mTranslucent = false;
    bool mHandCursor = false;
    bool mFocusable = false;
};

}  // namespace Tulo
