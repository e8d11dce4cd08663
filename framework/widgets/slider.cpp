/*
 * Draws a slider from a three-part track image and a thumb image, and turns mouse input into a
 * fraction from 0 to 1. That fraction is the only stored position: painting and hit testing both
 * derive the thumb's place from it. A press on the thumb records where it was gripped, and drags
 * then work the fraction back from the pointer. The listener hears of changes during a drag and of
 * every release, but not of SetFraction.
 */
#include "framework/widgets/slider.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/widgets/widget_manager.h"

namespace Tulo {

namespace {

// One shared do-nothing listener stands in for null, so mListener can be called without a check.
SliderListener* NoSliderListener()
{
    static SliderListener none;
    return &none;
}

double Clamped(double f)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(f >= 0.0))
        return 0.0;
    return f > 1.0 ? 1.0 : f;
}

}  // namespace

Slider::Slider(Image* track, Image* thumb, int id, SliderListener* listener)
    : mListener(listener ? listener : NoSliderListener()), mId(id), mTrackImage(track), mThumbImage(thumb)
{
}

void Slider::SetFraction(double fraction)
{
    mFraction = Clamped(fraction);
    InvalidateFully();
}

void Slider::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    InvalidateFully();
}

Point Slider::ThumbPlace() const
{
    const int tw = mThumbImage ? mThumbImage->GetWidth() : 0;
    const int th = mThumbImage ? mThumbImage->GetHeight() : 0;
    if (mHorizontal)
        return {static_cast<int>((mWidth - tw) * mFraction), (mHeight - th) / 2};
    return {(mWidth - tw) / 2, static_cast<int>((mHeight - th) * mFraction)};
}

// Tests only along the slider's axis, so a press above or below a horizontal thumb still grips it.
bool Slider::OverThumb(int x, int y) const
{
    if (!mThumbImage)
        return false;
    const Point p = ThumbPlace();
    return mHorizontal ? x >= p.x && x < p.x + mThumbImage->GetWidth() : y >= p.y && y < p.y + mThumbImage->GetHeight();
}

void Slider::Paint(Graphics* g)
{
    if (mTrackImage) {
        if (mHorizontal) {
            const int cw = mTrackImage->GetWidth() / 3;
            const int ch = mTrackImage->GetHeight();
            const int t = (mHeight - ch) / 2;
            g->DrawImage(mTrackImage, 0, t, Rect{0, 0, cw, ch});
            // A track image under 3 pixels wide gives cw 0, which would divide by zero below.
            if (cw > 0) {
                Graphics middle(*g);
                middle.IntersectClip(cw, t, mWidth - 2 * cw, ch);
                // Rounds up so that the copies cover the middle: width 100 with cw 30 gives 69 /
                // 30 = 2 copies for 40 pixels, and the clip cuts off the excess.
                const int count = (mWidth - cw - 1) / cw;
                for (int i = 0; i < count; ++i)
                    middle.DrawImage(mTrackImage, cw * (i + 1), t, Rect{cw, 0, cw, ch});
            }
            g->DrawImage(mTrackImage, mWidth - cw, t, Rect{2 * cw, 0, cw, ch});
        } else {
            const int cw = mTrackImage->GetWidth();
            const int ch = mTrackImage->GetHeight() / 3;
            g->DrawImage(mTrackImage, 0, 0, Rect{0, 0, cw, ch});
            if (ch > 0) {
                Graphics middle(*g);
                middle.IntersectClip(0, ch, cw, mHeight - 2 * ch);
                const int count = (mHeight - ch - 1) / ch;
                for (int i = 0; i < count; ++i)
                    middle.DrawImage(mTrackImage, 0, ch * (i + 1), Rect{0, ch, cw, ch});
            }
            g->DrawImage(mTrackImage, 0, mHeight - ch, Rect{0, 2 * ch, cw, ch});
        }
    }
    if (mThumbImage) {
        const Point p = ThumbPlace();
        g->DrawImage(mThumbImage, p.x, p.y);
    }
}

void Slider::OnPress(int x, int y, int clickCode)
{
    if (OverThumb(x, y)) {
        SetCursorKind(2);
        mDragging = true;
        const Point p = ThumbPlace();
        if (mHorizontal)
            mGrabOffsetX = x - p.x;
        else
            mGrabOffsetY = y - p.y;
        return;
    }
    // A press beside the thumb leaves mDragging false, so later drags do nothing and the listener
    // first hears the new value at release.
    const int length = mHorizontal ? mWidth : mHeight;
    if (length > 0)
        SetFraction(static_cast<double>(mHorizontal ? x : y) / length);
}

void Slider::OnPointerMove(int x, int y)
{
    SetCursorKind(OverThumb(x, y) ? 2 : 0);
}

void Slider::OnPointerDrag(int x, int y)
{
    if (!mDragging || !mThumbImage)
        return;
    const double old = mFraction;
    const int free = mHorizontal ? mWidth - mThumbImage->GetWidth() : mHeight - mThumbImage->GetHeight();
    if (free <= 0)
        return;  // the thumb fills the track: it cannot move
    // Inverts ThumbPlace: with width 200, thumb 20 and a grip 5 pixels in, the pointer at 95 gives
    // 90 / 180 = 0.5.
    mFraction = Clamped(mHorizontal ? static_cast<double>(x - mGrabOffsetX) / free
                                    : static_cast<double>(y - mGrabOffsetY) / free);
    if (mFraction != old) {
        mListener->OnSliderMoved(mId, mFraction);
        InvalidateFully();
    }
}

void Slider::OnRelease(int x, int y)
{
    mDragging = false;
    SetCursorKind(0);
    mListener->OnSliderMoved(mId, mFraction);
}

void Slider::OnPointerLeave()
{
    // A held thumb keeps its cursor outside the widget until OnRelease resets it.
    if (!mDragging)
        SetCursorKind(0);
}

}  // namespace Tulo
