#pragma once
// The framework's scroll bar: a track with a thumb between two arrow buttons, a position between
// 0 and (maximum - page size), and a listener told whenever the position changes. Driven by the
// mouse only: arrows step by 1 and repeat while held, the track beside the thumb pages and
// repeats, dragging the thumb sets the position in proportion. Drawn in fixed greys.

#include "framework/widgets/button_widget.h"

namespace Tulo {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void OnScrollPosChanged(int id, double pos) {}
};

// The arrow buttons of a scroll bar: a bevelled box with a four-row arrow.
class ScrollbuttonWidget : public ButtonWidget {
public:
    // arrowKind 3 and 4 select the horizontal shape; 1 points up, 3 left; otherwise id 0 points
    // up (left) and any other id down (right).
    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowKind = 0);
    void Paint(Graphics* g) override;

    bool mHorizontal = false;
    int mArrowKind;
};

class ScrollbarWidget : public Widget, public ButtonListener {
public:
    // A null listener stands for one that ignores everything.
    ScrollbarWidget(int id, ScrollListener* listener);
    // Detaches and deletes the arrows.
    ~ScrollbarWidget() override;

    void Tick() override;
    void Paint(Graphics* g) override;
    using Widget::OnPress;
    using Widget::OnRelease;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnRelease(int x, int y, int button, int clicks) override;
    void OnPointerDrag(int x, int y) override;

    virtual void SetAutoHide(bool autoHide);
    virtual void SetMaximum(double maximum);
    virtual void SetVisibleAmount(double amount);
    // Constrains and then always tells the listener.
    virtual void SetScrollPos(double pos);
    // Bounds of the bar, and the arrows as squares at its two ends.
    virtual void ArrangeParts(int x, int y, int width, int height);
    [[nodiscard]] virtual bool IsAtEnd() const;
    virtual void PaintThumb(Graphics* g, int x, int y, int width, int height);
    [[nodiscard]] virtual int TrackLength() const;
    [[nodiscard]] virtual int ThumbLength() const;
    // From the bar's start, arrows included.
    [[nodiscard]] virtual int ThumbStart() const;
    virtual void ConstrainPos();
    virtual void DragThumbTo(int offset);
    // -1 before the thumb, 0 on it, 1 after it.
    [[nodiscard]] virtual int ThumbSide(int x, int y) const;

    // The arrows at the bar's two ends, children of the bar and owned by it. ReplaceArrows puts
    // others in their place (inserted as children where they are not yet): the old ones are
    // detached and deleted, the new ones take the bar's inactive state.
    [[nodiscard]] ScrollbuttonWidget* StartArrow() const { return mStartArrow; }
    [[nodiscard]] ScrollbuttonWidget* EndArrow() const { return mEndArrow; }
    void ReplaceArrows(ScrollbuttonWidget* start, ScrollbuttonWidget* end);
    // The id the listener hears with every call, and the listener (null: one that hears nothing).
    [[nodiscard]] int Id() const { return mId; }
    [[nodiscard]] ScrollListener* Listener() const { return mListener; }
    void SetListener(ScrollListener* listener);
    // The pointer holds the thumb (pressed on it and not yet released).
    [[nodiscard]] bool ThumbGrabbed() const { return mThumbGrabbed; }

    // The arrows' press and held callbacks.
    void ButtonDown(int id) override;
    void ButtonHeld(int id) override;

    // The first unit in view: from 0 to the maximum less the visible amount (0 when all is in view).
    [[nodiscard]] double GetScrollPos() const { return mPos; }
    [[nodiscard]] double GetMaximum() const { return mMaximum; }
    [[nodiscard]] double GetVisibleAmount() const { return mVisibleAmount; }

    bool mAutoHide = false;
    bool mHorizontal = false;
    int mGrabThumbStart = 0;
    int mGrabX = 0;
    int mGrabY = 0;
    int mPageRepeat = 0;                 // 0 none, 1 toward the start, 2 toward the end
    int mPageRepeatTicks = 0;
    int mArrowRepeatTicks = 0;
    int mLastX = 0;
    int mLastY = 0;

private:
    int mId;
    ScrollListener* mListener;
    ScrollbuttonWidget* mStartArrow;
    ScrollbuttonWidget* mEndArrow;
    bool mThumbGrabbed = false;
    [[nodiscard]] int ArrowLength() const { return mStartArrow->GetWidth(); }
    void Step(int arrowId);

    double mPos = 0.0;
    double mMaximum = 0.0;
    double mVisibleAmount = 0.0;
};

}  // namespace Tulo
