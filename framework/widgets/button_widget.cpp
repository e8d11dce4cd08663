/*
 * Draws push buttons and passes pointer events on to a listener. Enter and leave prepare
 * mHoverAlpha, Tick moves it towards 1 or 0 and asks for a repaint, and Paint uses it as the
 * strength of the hover picture. Paint picks a look from the pressed, hovered and inactive states,
 * falling back to a drawn bevel without a normal or down image. DialogButton shares the events and
 * the fade but paints from a frame image.
 */
#include "framework/widgets/button_widget.h"

#include "framework/fonts/sys_font.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>

namespace Tulo {

namespace {

// Rows follow the order of ButtonColour. Both label colours are equal here, so hovering alone does
// not repaint a button that has no hover visual.
constexpr int kButtonColours[][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
constexpr int kDialogButtonColours[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                           {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

enum ButtonColour { kLabel = 0, kLabelHovered = 1, kDarkEdge = 2, kLightEdge = 3, kShadowEdge = 4, kFace = 5 };

const char* const kLabelFace = "Arial Unicode MS";

}  // namespace

ButtonListener* NoButtonListener()
{
    // One object serves all buttons made without a listener. Since mListener is thus never null,
    // the event methods call it unchecked.
    static ButtonListener none;
    return &none;
}

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener ? listener : NoButtonListener())
{
    SetSeeThrough(true);
    LoadColours(kButtonColours, 6);
}

// Defined here because unique_ptr needs the complete Font type to delete it.
ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::SetFont(Font* font)
{
    // Null drops the font, and the next Paint with a label makes the default one again.
    mFont = font ? font->Clone() : nullptr;
}

void ButtonWidget::EnsureFont(int points, int charSet)
{
    // A font already present is kept whatever size is asked for, so points matters just for the
    // first one made.
    if (!mFont && !mLabel.empty()) {
        mFont = std::make_unique<SysFont>(kLabelFace, points, false, false, false);
    }
}

void ButtonWidget::DrawStateImage(Graphics* g, Image* image, const Rect& rect, int dx, int dy)
{
    // A rectangle with a width wins over the state's own image, which is then ignored.
    if (rect.width == 0) {
        if (image)
            g->DrawImage(image, dx, dy);
    } else if (mNormalImage) {
        g->DrawImage(mNormalImage, dx, dy, rect);
    }
}

void ButtonWidget::SetInactive(bool inactive)
{
    Widget::SetInactive(inactive);
    if (HasVisual(mInactiveImage, mInactiveRect))
        Invalidate();
}

void ButtonWidget::OnPress(int x, int y, int button, int clicks)
{
    // The listener must not delete the button inside this call, as Invalidate still runs on it
    // afterwards. The same holds for the release and hover events.
    mListener->ButtonDown(mId, clicks);
    Invalidate();
}

void ButtonWidget::OnRelease(int x, int y, int button, int clicks)
{
    // Dragging off the button before letting go cancels the click.
    if (mIsHovered && Manager() && Manager()->mWindowFocused)
        mListener->ButtonClicked(mId);
    Invalidate();
}

void ButtonWidget::OnPointerMove(int x, int y)
{
    mListener->ButtonHoverMove(mId, x, y);
}

void ButtonWidget::OnPointerEnter()
{
    // Without a fade-in, a strength left from an unfinished fade-out would show the hover picture
    // half faded; at 0 Paint draws it in full. With a fade-in the leftover is kept and the fade
    // goes on from there.
    if (mFadeInStep == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    // Repaints just when hovering can change the look.
    if (mIsPressed || HasVisual(mHoverImage, mHoverRect) || GetColourAt(kLabelHovered) != GetColourAt(kLabel))
        Invalidate();
    mListener->ButtonHoverBegin(mId);
}

void ButtonWidget::OnPointerLeave()
{
    if (mFadeOutStep == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    else if (mFadeOutStep > 0 && mHoverAlpha == 0)
        mHoverAlpha = 1;  // shown without fading in: fades out from full
    if (mIsPressed || HasVisual(mHoverImage, mHoverRect) || GetColourAt(kLabelHovered) != GetColourAt(kLabel))
        Invalidate();
    mListener->ButtonHoverEnd(mId);
}

void ButtonWidget::Tick()
{
    Widget::Tick();
    if (mIsPressed && mIsHovered)
        mListener->ButtonHeld(mId);
    // While the button is held with the pointer dragged off, the strength stays as it is. A step
    // of 0.25 takes a full hover picture to 0 in four ticks, and max and min keep the value within
    // 0 to 1.
    if (!mIsPressed && !mIsHovered && mHoverAlpha > 0) {
        mHoverAlpha = mFadeOutStep > 0 ? std::max(0.0, mHoverAlpha - mFadeOutStep) : 0.0;
        Invalidate();
    } else if (mIsHovered && mFadeInStep > 0 && mHoverAlpha < 1) {
        mHoverAlpha = std::min(1.0, mHoverAlpha + mFadeInStep);
        Invalidate();
    }
}

void ButtonWidget::DrawFadedHover(Graphics* g)
{
    g->SetTintImages(true);
    // The strength becomes the alpha of a white tint: 0.5 gives 127, cut down from 127.5.
    g->SetColor(Color(255, 255, 255, static_cast<int>(mHoverAlpha * 255)));
    DrawStateImage(g, mHoverImage, mHoverRect, 0, 0);
    // Switched off again so that pictures drawn later are not tinted.
    g->SetTintImages(false);
}

void ButtonWidget::Paint(Graphics* g)
{
    if (mNoPaint)
        return;
    EnsureFont(10, 0);
    // mInverted swaps the looks: such a button appears pressed at rest and raised while held.
    const bool pressedLook = IsShownPressed() != mInverted;
    int x = 0;
    int y = 0;
    if (mFont) {
        const int labelWidth = mFont->TextWidth(mLabel);
        // In a button 100 wide a label of 40 starts at 30 centred, 60 right and 0 left.
        x = mLabelJustify == 0 ? (mWidth - labelWidth) / 2 : mLabelJustify == 1 ? mWidth - labelWidth : 0;
        const int ascent = mFont->GetAscent();
        // Height 30 and ascent 12 give (30 + 12 - 2 - 1) / 2 = 19.
        y = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(mFont.get());
    const int labelColour = mIsHovered ? kLabelHovered : kLabel;

    // A hover or inactive image alone does not count: the button is still drawn as a bevel.
    if (!mNormalImage && !mDownImage) {
        const auto fill = [&](int colour, int fx, int fy, int fw, int fh) {
            g->SetColor(GetColourAt(colour));
            g->FillRect(fx, fy, fw, fh);
        };
        if (!mFrameless)
            fill(kFace, 0, 0, mWidth, mHeight);
        if (!pressedLook) {
            if (!mFrameless) {
                // The light edges stop one pixel short, leaving the top right and bottom left
                // corners to the dark ones.
                fill(kLightEdge, 0, 0, mWidth - 1, 1);
                fill(kLightEdge, 0, 0, 1, mHeight - 1);
                fill(kDarkEdge, 0, mHeight - 1, mWidth, 1);
                fill(kDarkEdge, mWidth - 1, 0, 1, mHeight);
                fill(kShadowEdge, 1, mHeight - 2, mWidth - 2, 1);
                fill(kShadowEdge, mWidth - 2, 1, 1, mHeight - 2);
            }
            g->SetColor(GetColourAt(labelColour));
            g->DrawString(mLabel, x, y);
        } else {
            if (!mFrameless) {
                // Light and dark change places and the shadow moves to the top left, so the face
                // looks sunken.
                fill(kDarkEdge, 0, 0, mWidth - 1, 1);
                fill(kDarkEdge, 0, 0, 1, mHeight - 1);
                fill(kLightEdge, 0, mHeight - 1, mWidth, 1);
                fill(kLightEdge, mWidth - 1, 0, 1, mHeight);
                fill(kShadowEdge, 1, 1, mWidth - 3, 1);
                fill(kShadowEdge, 1, 1, 1, mHeight - 3);
            }
            g->SetColor(GetColourAt(labelColour));
            g->DrawString(mLabel, x + 1, y + 1);
        }
        return;
    }

    if (!pressedLook) {
        const bool hoverVisual = HasVisual(mHoverImage, mHoverRect);
        const bool normalVisual = HasVisual(mNormalImage, mNormalRect);
        // Order matters: an inactive visual hides any hover, and a running fade comes before the
        // plain hover picture, which would otherwise show at full strength at once.
        if (IsInactive() && HasVisual(mInactiveImage, mInactiveRect)) {
            DrawStateImage(g, mInactiveImage, mInactiveRect, 0, 0);
        } else if (mHoverAlpha > 0 && hoverVisual) {
            // The normal picture lies beneath while the hover one is partly transparent; at full
            // strength it is not needed.
            if (normalVisual && mHoverAlpha < 1)
                DrawStateImage(g, mNormalImage, mNormalRect, 0, 0);
            DrawFadedHover(g);
        } else if ((mIsHovered || mIsPressed) && hoverVisual) {
            DrawStateImage(g, mHoverImage, mHoverRect, 0, 0);
        } else if (normalVisual) {
            DrawStateImage(g, mNormalImage, mNormalRect, 0, 0);
        }
        g->SetColor(GetColourAt(labelColour));
        g->DrawString(mLabel, x, y);
        return;
    }
    // Without a down visual the hover or normal one is shifted by a pixel, along with the label,
    // to suggest the press.
    if (HasVisual(mDownImage, mDownRect))
        DrawStateImage(g, mDownImage, mDownRect, 0, 0);
    else if (HasVisual(mHoverImage, mHoverRect))
        DrawStateImage(g, mHoverImage, mHoverRect, 1, 1);
    else
        DrawStateImage(g, mNormalImage, mNormalRect, 1, 1);
    g->SetColor(GetColourAt(kLabelHovered));
    g->DrawString(mLabel, x + 1, y + 1);
}

DialogButton::DialogButton(Image* frame, int id, ButtonListener* listener) : ButtonWidget(id, listener), mFrameImage(frame)
{
    ShowHandWhenHovered(true);
    // Replaces the colours the base constructor has just loaded, so it has to come after it.
    LoadColours(kDialogButtonColours, 6);
}

void DialogButton::Paint(Graphics* g)
{
    if (mNoPaint)
        return;
    if (!mFrameImage) {
        ButtonWidget::Paint(g);
        return;
    }
    EnsureFont(12, 1);
    // Kept for the whole method, so the shift at the end is undone exactly when it was made.
    // mInverted plays no part here.
    const bool pressedLook = IsShownPressed();
    const Rect whole{0, 0, mWidth, mHeight};
    // With no rectangles per state the whole frame serves for all of them, and a press moves frame
    // and label together. Otherwise mDownRect shows the press and just the label is shifted.
    if (mNormalRect.width == 0) {
        if (pressedLook)
            g->Translate(mPressOffsetX, mPressOffsetY);
        g->DrawImageBox(whole, mFrameImage);
    } else {
        const auto frame = [&](const Rect& part) { g->DrawImageBox(part, whole, mFrameImage); };
        if (IsInactive() && mInactiveRect.width > 0 && mInactiveRect.height > 0) {
            frame(mInactiveRect);
        } else if (pressedLook) {
            frame(mDownRect);
        } else if (mHoverAlpha > 0) {
            if (mHoverAlpha < 1)
                frame(mNormalRect);
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mHoverAlpha * 255)));
            frame(mHoverRect);
            g->SetTintImages(false);
        } else {
            frame(mIsHovered ? mHoverRect : mNormalRect);
        }
        if (pressedLook)
            g->Translate(mPressOffsetX, mPressOffsetY);
    }
    if (mFont) {
        g->SetFont(mFont.get());
        g->SetColor(GetColourAt(mIsHovered ? kLabelHovered : kLabel));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->TextWidth(mLabel)) / 2 + mLabelOffsetX;
        // Unlike the plain button, the font's ascent padding is taken off: height 40, ascent 18
        // and padding 2 give (40 + 18 - 2 - 3 - 1) / 2 = 26 before the offset.
        const int y = (mHeight + ascent - mFont->GetAscentPadding() - ascent / 6 - 1) / 2 + mLabelOffsetY;
        g->DrawString(mLabel, x, y);
    }
    if (pressedLook)
        g->Translate(-mPressOffsetX, -mPressOffsetY);
}

}  // namespace Tulo
