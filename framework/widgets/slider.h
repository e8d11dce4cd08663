#pragma once
// The framework's slider: a track image in three parts and a thumb image, a value fraction from
// 0 to 1 reported to a listener while the thumb is dragged and at every release. A press on the
// track beside the thumb moves the thumb's edge to the pressed point.

#include "framework/widgets/widget.h"

namespace Tulo {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void OnSliderMoved(int id, double fraction) {}
};

class Slider : public Widget {
public:
    // Images are not owned and may be null; a null listener stands for one that ignores all.
    Slider(Image* track, Image* thumb, int id, SliderListener* listener);

    void Paint(Graphics* g) override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    using Widget::OnPress;
    using Widget::OnRelease;
    void OnPress(int x, int y, int clickCode) override;
    void OnRelease(int x, int y) override;
    void OnPointerDrag(int x, int y) override;

    // Clamped to 0..1 (anything not >= 0 becomes 0); the listener is not told.
    virtual void SetFraction(double fraction);
    // The value, always 0..1; the thumb stands at it.
    [[nodiscard]] double Fraction() const { return mFraction; }
    // Top-left corner of the thumb.
    [[nodiscard]] Point ThumbPlace() const;
    // The thumb is held (pressed and not yet let go).
    [[nodiscard]] bool Dragging() const { return mDragging; }
    // Across (true, as made) or up and down.
    void SetHorizontal(bool horizontal);

    [[nodiscard]] int Id() const { return mId; }
    [[nodiscard]] SliderListener* Listener() const { return mListener; }
    [[nodiscard]] Image* TrackImage() const { return mTrackImage; }
    [[nodiscard]] Image* ThumbImage() const { return mThumbImage; }

private:
    SliderListener* mListener;
    double mFraction = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mGrabOffsetX = 0;
    int mGrabOffsetY = 0;
    bool mHorizontal = true;

    [[nodiscard]] bool OverThumb(int x, int y) const;
};

}  // namespace Tulo
