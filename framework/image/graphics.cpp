/*
 * Turns drawing calls made in local coordinates into pixel operations on a destination image. A
 * call adds the translation to its position, picks the colour or tint, and either cuts the shape
 * to the clip here or hands the clip on with the operation. Integer positions are truncated after
 * translation, while the float, matrix and line calls keep the fraction. The clip is held in
 * destination coordinates, so a later translation leaves it where it is. Composite calls such as
 * the nine-slice box work on copies of the context, so their narrower clips end with them.
 */
#include "framework/image/graphics.h"

#include "framework/image/font.h"
#include "framework/image/image.h"
#include "framework/image/transform.h"

#include <cmath>
#include <utility>

namespace Tulo {

Image* DefaultImage()
{
    // One sink is built at the first call and shared by the contexts that have no destination, so
    // the pointer stays valid for them without anyone owning it.
    static Image sink;
    return &sink;
}

// The destination is left out on purpose of the comparison: two contexts on different images can
// still draw alike. Fonts are compared by pointer, and the clip and translation exactly, without
// tolerance.
bool GraphicsState::DrawsAlike(const GraphicsState& other) const
{
    return mTransX == other.mTransX && mTransY == other.mTransY && mScaleX == other.mScaleX &&
           mScaleY == other.mScaleY && mScaleOrigX == other.mScaleOrigX && mScaleOrigY == other.mScaleOrigY &&
           mClipRect == other.mClipRect && mColor == other.mColor && mFont == other.mFont &&
           mDrawMode == other.mDrawMode && mTintImages == other.mTintImages && mQuickStretch == other.mQuickStretch &&
           mColorCodes == other.mColorCodes && mBilinearFiltering == other.mBilinearFiltering;
}

Graphics::Graphics(Image* destination)
{
    // The destination must be set before the clip, because DestinationBounds reads its size. With
    // the 0 by 0 sink the clip starts out empty.
    mDestImage = destination != nullptr ? destination : DefaultImage();
    mClipRect = DestinationBounds();
}

// Only the GraphicsState part is taken over. The copy's stack starts empty, so PopState on it
// cannot reach a state the source had pushed.
Graphics::Graphics(const Graphics& other) : GraphicsState()
{
    CopyFrom(other);
}

Graphics::~Graphics() = default;

std::unique_ptr<Graphics> Graphics::Create() const
{
    return std::make_unique<Graphics>(*this);
}

void Graphics::PushState()
{
    // The cast slices off the stack itself, so a saved entry holds the drawing state alone and
    // entries do not nest.
    mStateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // Copy before removing: back() refers into the stack and would dangle after pop_back. The
    // destination pointer is restored along with the rest.
    CopyFrom(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

Rect Graphics::DestinationBounds() const
{
    return {0, 0, mDestImage->GetWidth(), mDestImage->GetHeight()};
}

void Graphics::ClearClipRect()
{
    mClipRect = DestinationBounds();
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // Replaces the clip, so it can widen it again, but never beyond the destination. Operations
    // that receive an already clipped rectangle rely on that bound.
    mClipRect = Intersect({TX(x), TY(y), width, height}, DestinationBounds());
}

void Graphics::IntersectClip(int x, int y, int width, int height)
{
    // No bounds test is needed here, since intersecting can only shrink a clip that already lies
    // within the destination.
    mClipRect = Intersect(mClipRect, {TX(x), TY(y), width, height});
}

const Color& Graphics::Modulation() const
{
    // The colour's alpha matters to images only while tinting is on; otherwise they are drawn with
    // opaque white whatever the current colour is.
    return mTintImages ? mColor : Color::White;
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.GetAlpha() == 0)
        return;
    const Rect r = Intersect({TX(x), TY(y), width, height}, mClipRect);
    mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.GetAlpha() == 0)
        return;
    // The outline covers one pixel more than the size each way: width 4 and height 3 touch 5 by 4
    // pixels. Only when all of it lies inside the clip can it go out as one operation, because the
    // image's DrawRect is given no clip.
    const Rect outline{TX(x), TY(y), width + 1, height + 1};
    if (Intersect(outline, mClipRect) == outline) {
        mDestImage->DrawRect({outline.x, outline.y, width, height}, mColor, mDrawMode);
        return;
    }
    // A partly hidden outline is drawn as four strips, each clipped by FillRect, which also adds
    // the translation, so local coordinates are passed. The side strips leave out the top and
    // bottom rows: for 4 by 3 they are 2 pixels high, giving 5 + 5 + 2 + 2 = 14 pixels with no
    // corner blended twice.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The translation is added without truncation, so a fractional offset still affects the slope
    // and the clipping. ClipLine has to run first, as the image's DrawLine takes no clip.
    double ax = static_cast<double>(x1) + mTransX;
    double ay = static_cast<double>(y1) + mTransY;
    double bx = static_cast<double>(x2) + mTransX;
    double by = static_cast<double>(y2) + mTransY;
    if (!ClipLine(&ax, &ay, &bx, &by))
        return;
    mDestImage->DrawLine(ax, ay, bx, by, mColor, mDrawMode);
}

bool Graphics::ClipLine(double* x1, double* y1, double* x2, double* y2) const
{
    const double cx = mClipRect.x;
    const double cy = mClipRect.y;
    const double right = cx + mClipRect.width;
    const double bottom = cy + mClipRect.height;

    // Ordering the ends by x lets one test per side decide. A line wholly left or right of the
    // clip is rejected, and a clip of width 0 rejects every line.
    if (*x2 < *x1) {
        std::swap(*x1, *x2);
        std::swap(*y1, *y2);
    }
    // The other coordinate is moved before x1 is overwritten, since the slope needs the old end.
    // With the clip starting at 0, a line from (-10, 0) to (10, 20) gets y1 = 0 + 10 * 20 / 20 =
    // 10 and starts at (0, 10). The divisor cannot be 0 here, because x1 < cx <= x2.
    if (*x1 < cx) {
        if (*x2 < cx)
            return false;
        *y1 += (cx - *x1) * (*y2 - *y1) / (*x2 - *x1);
        *x1 = cx;
    }
    // The right edge is exclusive, so the end is pulled back to the last column inside: a clip
    // from 0 with width 100 ends the line at x = 99.
    if (right <= *x2) {
        if (right <= *x1)
            return false;
        *y2 += ((right - 1) - *x2) * (*y2 - *y1) / (*x2 - *x1);
        *x2 = right - 1;
    }
    // The same steps for the vertical direction, on the ends already cut in x. They are sorted
    // again by y, and x and y are swapped together so each end stays a point on the line.
    if (*y2 < *y1) {
        std::swap(*x1, *x2);
        std::swap(*y1, *y2);
    }
    if (*y1 < cy) {
        if (*y2 < cy)
            return false;
        *x1 += (cy - *y1) * (*x2 - *x1) / (*y2 - *y1);
        *y1 = cy;
    }
    if (bottom <= *y2) {
        if (bottom <= *y1)
            return false;
        *x2 += ((bottom - 1) - *y2) * (*x2 - *x1) / (*y2 - *y1);
        *y2 = bottom - 1;
    }
    return true;
}

void Graphics::DrawString(const std::u16string& text, int x, int y)
{
    if (mFont == nullptr)
        return;
    // The font receives this context along with the untranslated position, while the clip passed
    // beside it is already in destination coordinates.
    mFont->DrawText(this, x, y, text, mColor, mClipRect);
}

void Graphics::BlitClipped(Image* image, int x, int y, const Rect& src, bool mirror)
{
    const int px = TX(x);
    const int py = TY(y);
    // The visible part is worked out on the destination side, then carried back into the source.
    // The early return keeps empty blits from reaching the image.
    const Rect c = Intersect({px, py, src.width, src.height}, mClipRect);
    if (c.width <= 0 || c.height <= 0)
        return;
    if (mirror) {
        // The part cut on the left of the destination is the right of the source.
        const Rect cut{src.x + (src.width - c.width) - (c.x - px), src.y + c.y - py, c.width, c.height};
        mDestImage->BlitMirrored(image, c.x, c.y, cut, Modulation(), mDrawMode);
    } else {
        // Columns hidden on the left are skipped in the source too. A source 10 wide placed at -3
        // with the clip starting at 0 leaves 7 columns, read from source column 3; mirrored, the
        // same case reads from 10 - 7 - 3 = 0.
        const Rect cut{src.x + c.x - px, src.y + c.y - py, c.width, c.height};
        mDestImage->Blit(image, c.x, c.y, cut, Modulation(), mDrawMode);
    }
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    DrawImage(image, x, y, Rect{0, 0, image->GetWidth(), image->GetHeight()});
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& src)
{
    if (src.x + src.width > image->GetWidth() || src.y + src.height > image->GetHeight())
        return;
    // Exact comparison is enough: the scale is 1 unless SetScale changed it, and the unscaled case
    // then goes out as a plain blit instead of a stretch.
    if (mScaleX == 1.0f && mScaleY == 1.0f) {
        BlitClipped(image, x, y, src, false);
        return;
    }
    const float X = static_cast<float>(TX(x));
    const float Y = static_cast<float>(TY(y));
    // Sizes round up and positions round down, so pieces that touch before scaling leave no gap
    // after it. With scale 1.5 and origin 100, a piece 5 wide at 110 lands at 115 with width 8
    // (7.5 rounded up) and covers up to 122, where its neighbour from 115 begins.
    const float h = std::ceil(mScaleY * static_cast<float>(src.height));
    const float w = std::ceil(mScaleX * static_cast<float>(src.width));
    const float fy = std::floor((Y - mScaleOrigY) * mScaleY);
    const float fx = std::floor((X - mScaleOrigX) * mScaleX);
    const Rect dest{static_cast<int>(fx + mScaleOrigX), static_cast<int>(fy + mScaleOrigY), static_cast<int>(w),
                    static_cast<int>(h)};
    mDestImage->BlitStretched(image, dest, src, mClipRect, Modulation(), mDrawMode, mQuickStretch);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& src, bool mirror)
{
    if (!mirror) {
        DrawImage(image, x, y, src);
        return;
    }
    if (src.x + src.width > image->GetWidth() || src.y + src.height > image->GetHeight())
        return;
    // The mirrored blit skips the scaled path: scale and scale origin affect this call only when
    // mirror is false and it goes through DrawImage.
    BlitClipped(image, x, y, src, true);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    // Only the position is translated; width and height are taken as given. The clip travels with
    // the operation instead of cutting the rectangles here, which would change the stretch ratio.
    mDestImage->BlitStretched(image, {TX(x), TY(y), width, height}, {0, 0, image->GetWidth(), image->GetHeight()},
                              mClipRect, Modulation(), mDrawMode, mQuickStretch);
}

void Graphics::DrawImage(Image* image, const Rect& dest, const Rect& src)
{
    mDestImage->BlitStretched(image, {TX(dest.x), TY(dest.y), dest.width, dest.height}, src, mClipRect, Modulation(),
                              mDrawMode, mQuickStretch);
}

void Graphics::DrawImageMirror(Image* image, const Rect& dest, const Rect& src, bool mirror)
{
    if (!mirror) {
        DrawImage(image, dest, src);
        return;
    }
    mDestImage->BlitStretchedMirrored(image, {TX(dest.x), TY(dest.y), dest.width, dest.height}, src, mClipRect,
                                      Modulation(), mDrawMode, mQuickStretch);
}

void Graphics::DrawImageFloat(Image* image, float x, float y)
{
    DrawImageFloat(image, x, y, Rect{0, 0, image->GetWidth(), image->GetHeight()});
}

void Graphics::DrawImageFloat(Image* image, float x, float y, const Rect& src)
{
    // Keeps the fraction of both position and translation, unlike the integer DrawImage, and does
    // not apply the scale.
    mDestImage->BlitFloat(image, x + mTransX, y + mTransY, src, mClipRect, Modulation(), mDrawMode);
}

void Graphics::DrawImageRotatedFloat(Image* image, float x, float y, double angle, float centerX, float centerY,
                                     const Rect* src)
{
    const Rect whole{0, 0, image->GetWidth(), image->GetHeight()};
    mDestImage->BlitRotated(image, x + mTransX, y + mTransY, src != nullptr ? *src : whole, mClipRect, Modulation(),
                            mDrawMode, angle, centerX, centerY);
}

void Graphics::DrawImageRotatedFloat(Image* image, float x, float y, double angle, const Rect* src)
{
    // Halving as float keeps the true centre of odd sizes: a width of 5 gives 2.5, not 2.
    const float w = static_cast<float>(src != nullptr ? src->width : image->GetWidth());
    const float h = static_cast<float>(src != nullptr ? src->height : image->GetHeight());
    DrawImageRotatedFloat(image, x, y, angle, w / 2, h / 2, src);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY, const Rect* src)
{
    DrawImageRotatedFloat(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
                          static_cast<float>(centerY), src);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& src, float x, float y)
{
    mDestImage->BlitMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, Modulation(), mDrawMode, src,
                           mBilinearFiltering);
}

void Graphics::DrawImageTransformed(Image* image, const Transform& transform, const Rect& src, float x, float y,
                                    bool subPixel)
{
    // The source rectangle's half size turns the given centre position into the top-left corner
    // the other drawing calls expect.
    const float hw = static_cast<float>(src.width) / 2;
    const float hh = static_cast<float>(src.height) / 2;
    const float a = transform.GetPreTranslateX();
    const float b = transform.GetPreTranslateY();
    const float c = transform.GetPostTranslateX();
    const float d = transform.GetPostTranslateY();

    // Cases run from the most general to the simplest, and the first match wins. Sub-pixel drawing
    // on a Direct3D target takes the matrix path even for a plain translation.
    if (transform.IsGeneral() || (subPixel && mDestImage && mDestImage->IsDirect3DTarget())) {
        Transform copy = transform;  // the matrix is built on demand
        DrawImageMatrix(image, copy.GetMatrix(), src, x, y);
    } else if (transform.HasRotation()) {
        // The pre-translation shifts the pivot inside the source: with a width of 20 and a = 4 the
        // pivot is at 6, and for x = 100 and c = 0 the corner is 94.5. Without subPixel the cast
        // makes that 94; the added half turns truncation into rounding for positions that are not
        // negative.
        const float cx = hw - a;
        const float cy = hh - b;
        const float px = x + c - cx + 0.5f;
        const float py = y + d - cy + 0.5f;
        if (subPixel)
            DrawImageRotatedFloat(image, px, py, transform.GetRotation(), cx, cy, &src);
        else
            DrawImageRotated(image, static_cast<int>(px), static_cast<int>(py), transform.GetRotation(),
                             static_cast<int>(cx), static_cast<int>(cy), &src);
    } else if (transform.HasScale()) {
        const float sx = transform.GetScaleX();
        const float sy = transform.GetScaleY();
        // An exact horizontal flip at full size needs no stretch, so it goes out as a mirrored
        // blit.
        if (sx == -1.0f && sy == 1.0f) {
            DrawImageMirror(image, static_cast<int>(x + a + c - hw + 0.5f), static_cast<int>(y + b + d - hh + 0.5f),
                            src, true);
            return;
        }
        // Another negative horizontal scale is a mirrored stretch to the scale's magnitude.
        const float hx = hw * std::fabs(sx);
        // The destination is built around the centre from half sizes: a source 20 wide with sx =
        // -1.5 gives hx = 15 and a destination 30 wide. The magnitude sets the size and the sign
        // only selects mirroring.
        const float hy = hh * sy;
        const Rect dest{static_cast<int>(x + c - hx), static_cast<int>(y + d - hy), static_cast<int>(2 * hx),
                        static_cast<int>(2 * hy)};
        DrawImageMirror(image, dest, src, sx < 0);
    } else {
        const float px = x + a + c - hw + 0.5f;
        const float py = y + b + d - hh + 0.5f;
        if (subPixel)
            DrawImageFloat(image, px, py, src);
        else
            DrawImage(image, static_cast<int>(px), static_cast<int>(py), src);
    }
}

void Graphics::DrawImageTransformFloat(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransformed(image, transform, {0, 0, image->GetWidth(), image->GetHeight()}, x, y, true);
}

void Graphics::DrawTrianglesTex(Image* image, const TriVertex* triangles, int count)
{
    // The vertices are passed on untouched with the translation beside them; the clip needs no
    // shift, being in destination coordinates already.
    mDestImage->DrawTrianglesTex(image, triangles, count, mClipRect, Modulation(), mDrawMode, mTransX, mTransY,
                                 mBilinearFiltering);
}

void Graphics::DrawImageBox(const Rect& dest, Image* image)
{
    DrawImageBox({0, 0, image->GetWidth(), image->GetHeight()}, dest, image);
}

void Graphics::DrawImageBox(const Rect& src, const Rect& dest, Image* image)
{
    if (src.width <= 0 || src.height <= 0)
        return;
    // The remainder of the division goes to the middle slice: a width of 10 splits into 3, 4 and
    // 3, a width of 2 into 0, 2 and 0. The middle is therefore at least 1 for any source that
    // passed the test above, which the tile counts below divide by.
    const int cw = src.width / 3;
    const int ch = src.height / 3;
    const int mw = src.width - 2 * cw;
    const int mh = src.height - 2 * ch;
    const int right = dest.x + dest.width - cw;
    const int bottom = dest.y + dest.height - ch;
    const int srcRight = src.x + cw + mw;
    const int srcBottom = src.y + ch + mh;

    DrawImage(image, dest.x, dest.y, {src.x, src.y, cw, ch});
    DrawImage(image, right, dest.y, {srcRight, src.y, cw, ch});
    DrawImage(image, dest.x, bottom, {src.x, srcBottom, cw, ch});
    DrawImage(image, right, bottom, {srcRight, srcBottom, cw, ch});

    // Rounds up so the tiles reach the far corner: a destination 25 wide with corners of 3 leaves
    // 19, and (19 + 3) / 4 = 5 tiles of 4, the last cut by the clip. When the corners already fill
    // the destination, the count is 0 or less and the loops do not run.
    const int columns = (dest.width - 2 * cw + mw - 1) / mw;
    const int rows = (dest.height - 2 * ch + mh - 1) / mh;

    // Each band gets its own copy because IntersectClip can only narrow. The copy starts from the
    // caller's clip, cuts overhanging tiles off before they run into the far corner, and leaves
    // this context unchanged.
    Graphics horizontal(*this);
    horizontal.IntersectClip(dest.x + cw, dest.y, dest.width - 2 * cw, dest.height);
    for (int i = 0; i < columns; ++i) {
        horizontal.DrawImage(image, dest.x + cw + i * mw, dest.y, {src.x + cw, src.y, mw, ch});
        horizontal.DrawImage(image, dest.x + cw + i * mw, bottom, {src.x + cw, srcBottom, mw, ch});
    }

    Graphics vertical(*this);
    vertical.IntersectClip(dest.x, dest.y + ch, dest.width, dest.height - 2 * ch);
    for (int j = 0; j < rows; ++j) {
        vertical.DrawImage(image, dest.x, dest.y + ch + j * mh, {src.x, src.y + ch, cw, mh});
        vertical.DrawImage(image, right, dest.y + ch + j * mh, {srcRight, src.y + ch, cw, mh});
    }

    // Clipped in both directions, so surplus from the last column and row cannot paint over the
    // edges drawn before.
    Graphics centre(*this);
    centre.IntersectClip(dest.x + cw, dest.y + ch, dest.width - 2 * cw, dest.height - 2 * ch);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(image, dest.x + cw + i * mw, dest.y + ch + j * mh, {src.x + cw, src.y + ch, mw, mh});
}

}  // namespace Tulo
