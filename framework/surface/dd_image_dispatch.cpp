// How each drawing operation reaches its road on a surface image: the display's 3D device when
// the image is the frame it draws, the software loops on the locked surface when the image may be
// drawn in software, else the memory image's own operation on the bits. A software road drops
// the memory forms once it has written into the surface; a memory road drops the surface.

#include "framework/image/draw_mode.h"
#include "framework/surface/dd_image.h"

#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/surface/surface_format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Tulo {

namespace {

// The result of Direct3D() is dereferenced unchecked, so every caller here asks IsDirect3DTarget()
// first.
D3DInterface& Device3D(DDInterface* display)
{
    return *display->Direct3D();
}

// The rasteriser's code for the locked surface's layout; 0 for one it has no loops for.
int RasterFormatCode(const SurfaceLock& lock)
{
    // The depth alone decides for 32 bits, while 16-bit layouts must match all three masks
    // exactly. A 16-bit surface with red and blue exchanged therefore gets 0, and
    // RasterizeIntoSurface draws nothing on it.
    if (lock.bitsPerPixel == 32)
        return 0x888;
    if (lock.bitsPerPixel == 16 && lock.redMask == 0xF800u && lock.greenMask == 0x07E0u && lock.blueMask == 0x001Fu)
        return 0x565;
    if (lock.bitsPerPixel == 16 && lock.redMask == 0x7C00u && lock.greenMask == 0x03E0u && lock.blueMask == 0x001Fu)
        return 0x555;
    return 0;
}

}  // namespace

bool DDImage::FillPolygon(const Point* vertices, int count, const Rect* clip, const Color& color, DrawMode drawMode,
                          int offsetX, int offsetY, int)
{
    // Noted before a road is chosen, here and in the other operations, so it happens even when the
    // call ends up drawing nothing.
    ContentChanged();
    // Polygons are filled only by the 3D device.
    if (!IsDirect3DTarget())
        return false;
    // The cast hands the points over as a flat run of ints, so Point must keep a layout that can
    // be read that way.
    Device3D(mDisplay).FillPoly(reinterpret_cast<const int*>(vertices), count, clip, color, drawMode, offsetX, offsetY);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    ContentChanged();
    if (IsDirect3DTarget()) {
        Device3D(mDisplay).FillRect(rect, color, drawMode);
        return;
    }
    // The draw test reads the alpha flags, so they have to be current before it is asked.
    UpdateAlphaFlags();
    if (PassesSurfaceDrawTest()) {
        // Modes other than normal and additive leave drew false: nothing is painted, the memory
        // forms stay valid, and the call still returns without trying the memory road.
        const bool drew = drawMode == DrawMode::normal
                              ? FillRectNormal(rect, color)
                              : drawMode == DrawMode::additive && FillRectAdditive(rect, color);
        if (drew)
            DropMemoryData();
        return;
    }
    if (GetBits() != nullptr)
        MemoryImage::FillRect(rect, color, drawMode);
}

void DDImage::ClearRect(const Rect& rect)
{
    ContentChanged();
    // Clearing takes the memory road whatever the image is, even when it is the 3D device's
    // target.
    if (GetBits() != nullptr)
        MemoryImage::ClearRect(rect);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    ContentChanged();
    if (IsDirect3DTarget()) {
        Device3D(mDisplay).DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // The flags as they stand decide (they are brought up to date only for slanted lines).
    if (!PassesSurfaceDrawTest()) {
        if (GetBits() != nullptr)
            MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (y1 == y2) {
        const int left = TruncToInt(std::min(x1, x2));
        // Both ends belong to the line: from x 7 to x 2 the rectangle starts at 2 and is 7 - 2 + 1
        // = 6 wide, and equal y values make it 0 + 1 = 1 high. FillRect then updates the flags,
        // picks the road again and drops the memory forms itself.
        FillRect({left, TruncToInt(y1), TruncToInt(std::max(x1, x2)) - left + 1, TruncToInt(y2 - y1 + 1.0)}, color,
                 drawMode);
        return;
    }
    if (x1 == x2) {
        const int top = TruncToInt(std::min(y1, y2));
        // The same rectangle turned upright. A single point never gets here, because its equal y
        // values already took the branch above as a 1 by 1 fill.
        FillRect({TruncToInt(x1), top, TruncToInt(x2 - x1 + 1.0), TruncToInt(std::max(y1, y2)) - top + 1}, color,
                 drawMode);
        return;
    }
    UpdateAlphaFlags();
    const bool drew = drawMode == DrawMode::normal
                          ? DrawLineNormal(x1, y1, x2, y2, color)
                          : drawMode == DrawMode::additive && DrawLineAdditive(x1, y1, x2, y2, color);
    if (drew)
        DropMemoryData();
}

void DDImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    ContentChanged();
    if (IsDirect3DTarget()) {
        Device3D(mDisplay).DrawLine(x1, y1, x2, y2, color, drawMode);  // the 3D device draws no smoothed lines
        return;
    }
    if (!PassesSurfaceDrawTest()) {
        if (GetBits() != nullptr)
            MemoryImage::DrawSmoothLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (y1 == y2 || x1 == x2) {
        DrawLine(x1, y1, x2, y2, color, drawMode);  // a one-pixel rectangle
        return;
    }
    UpdateAlphaFlags();
    // Additive smooth lines are not drawn.
    if (drawMode == DrawMode::normal && DrawSmoothLineNormal(x1, y1, x2, y2, color))
        DropMemoryData();
}

void DDImage::FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode drawMode,
                                const std::uint8_t* coverage, int originX, int originY, int pitch, int unused)
{
    ContentChanged();
    if (count <= 0 || spans == nullptr)
        return;
    if (!IsDirect3DTarget()) {
        // The memory forms go only if the loops report that they drew; otherwise they still match
        // the surface.
        if (FillSpansWeightedSoftware(spans, count, color, coverage, originX, originY, pitch))
            DropMemoryData();
        return;
    }
    // The 3D device: the spans are drawn into a temporary image over their bounding box (within
    // this image), which is then blitted. The caller's spans stay as they are.
    std::int64_t minX = std::numeric_limits<int>::max(), minY = minX;
    // The box starts inside out, so the first span that survives clipping sets all four bounds.
    // The 64-bit type keeps the width sums from overflowing an int.
    std::int64_t maxX = std::numeric_limits<int>::min(), maxY = maxX;
    std::vector<Span> inside;
    inside.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Rect r{spans[i].x, spans[i].y, spans[i].width, 1};
        if (!ClipToSurface(r, mWidth, mHeight))
            continue;
        // Span is filled row first, then column and width, unlike the Rect above. Spans wholly
        // outside the image never enter the list, so they cannot stretch the box.
        inside.push_back({r.y, r.x, r.width});
        minX = std::min<std::int64_t>(minX, r.x);
        maxX = std::max<std::int64_t>(maxX, std::int64_t{r.x} + r.width - 1);
        minY = std::min<std::int64_t>(minY, r.y);
        maxY = std::max<std::int64_t>(maxY, r.y);
    }
    if (inside.empty())
        return;
    // The spans move into the box's own coordinates. With spans at x 10 to 14 on row 5 and x 12 to
    // 20 on row 6, the box is 11 by 2 and the second span becomes x 2, row 1.
    for (Span& span : inside) {
        span.x -= static_cast<int>(minX);
        span.y -= static_cast<int>(minY);
    }
    MemoryImage box(mApp);
    box.SetSize(static_cast<int>(maxX - minX + 1), static_cast<int>(maxY - minY + 1));
    // The coverage origin moves by the same amount as the spans, so each pixel keeps its distance
    // from it: with originX 8 and minX 10, column 12 lay 4 from the origin, and column 2 lies 4
    // from -2.
    box.FillSpansWeighted(inside.data(), static_cast<int>(inside.size()), color, drawMode, coverage,
                          originX - static_cast<int>(minX), originY - static_cast<int>(minY), pitch, unused);
    // The colour is already in the box's pixels, so white is passed to keep it from being applied
    // twice.
    Blit(&box, static_cast<int>(minX), static_cast<int>(minY), {0, 0, box.GetWidth(), box.GetHeight()}, Color::White,
         drawMode);
}

void DDImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    ContentChanged();
    Rect part = srcRect;
    // Clipping adjusts x, y and part together, so everything below must use part and not srcRect.
    // A source clipped away entirely returns before it is marked as drawn.
    if (!ClipBlit(x, y, part, src->GetWidth(), src->GetHeight(), mWidth, mHeight, false))
        return;
    src->mDrawn = true;
    UpdateAlphaFlags();
    if (IsDirect3DTarget()) {
        auto* surfaceSource = dynamic_cast<DDImage*>(src);
        // A surface copy can neither tint, add nor blend by alpha, so each of these conditions
        // rules out a case where it would give a different picture from the device's own blit.
        if (surfaceSource != nullptr && surfaceSource->mSurface != nullptr && drawMode == DrawMode::normal
            && color == Color::White && !surfaceSource->mHasAlpha) {
            // An opaque or colour-keyed surface is copied by the display device, not drawn.
            SurfaceCopy(surfaceSource, {x, y, x + part.width, y + part.height},
                        {part.x, part.y, part.x + part.width, part.y + part.height});
            return;
        }
        // The device takes only memory images as sources; for another kind of image the cast gives
        // null and nothing is drawn.
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            Device3D(mDisplay).Blt(source, static_cast<float>(x), static_cast<float>(y), part, color, drawMode, false);
        return;
    }
    // The cursor areas are drawn in software also while the display draws with its 3D device.
    const bool cursorArea = !mHasAlpha && !mHasTrans && IsCursorArea();
    // A cursor area gets in even when the draw test refuses it, but only with both alpha flags
    // clear, which is why they were updated above.
    if (PassesSurfaceDrawTest() || cursorArea) {
        bool drew = false;
        if (drawMode == DrawMode::normal)
            drew = BlitNormal(src, x, y, part, color);
        else if (drawMode == DrawMode::additive)
            drew = BlitAdditive(src, x, y, part, color);
        else if (drawMode == DrawMode::multiply)
            drew = BlitMultiply(src, x, y, part, color);
        // A blit reports false when it is clipped away, the source is no memory image or the
        // surface cannot be locked. True can also mean that the source had no words to give, so it
        // does not prove that pixels changed.
        if (drew)
            DropMemoryData();
        return;
    }
    if (GetBits() != nullptr)
        MemoryImage::Blit(src, x, y, part, color, drawMode);
}

void DDImage::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                        DrawMode drawMode)
{
    ContentChanged();
    src->mDrawn = true;
    if (!IsDirect3DTarget()) {
        // A fractional position is a rotation by no angle.
        BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr)
        return;
    const RectD whole{x, y, static_cast<double>(srcRect.width), static_cast<double>(srcRect.height)};
    const RectD visible = Intersect(whole, RectD{static_cast<double>(clip.x), static_cast<double>(clip.y),
                                                 static_cast<double>(clip.width), static_cast<double>(clip.height)});
    // Clipping can only shrink the rectangle, so equal sizes mean it is wholly visible and the
    // plain blit will do. A source 20 wide at x 10.5 against a clip ending at x 20 keeps 9.5 and
    // needs the clipping call; an empty overlap draws nothing.
    if (visible.width == whole.width && visible.height == whole.height)
        Device3D(mDisplay).Blt(source, x, y, srcRect, color, drawMode, true);
    else if (visible.width != 0 && visible.height != 0)
        Device3D(mDisplay).BltClipF(source, x, y, srcRect, &clip, color, drawMode);
}

void DDImage::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          DrawMode drawMode, double angle, float centerX, float centerY)
{
    ContentChanged();
    src->mDrawn = true;
    // Tested ahead of both roads, so an image that may not be locked takes no rotated blit at all,
    // nor a BlitFloat that was passed on to here.
    if (mNoLock)
        return;
    UpdateAlphaFlags();
    if (IsDirect3DTarget()) {
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            Device3D(mDisplay).BltRotated(source, x, y, &clip, color, drawMode, angle, centerX, centerY, srcRect);
        return;
    }
    if (!PassesSurfaceDrawTest()) {
        if (GetBits() != nullptr)
            MemoryImage::BlitRotated(src, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
        return;
    }
    if (BlitRotatedSoftware(src, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY))
        DropMemoryData();
}

// Runs draw while the surface is locked, handing it the pixels, the pitch and the layout code. The
// lambdas capture by reference, which holds because draw is called before this returns and is not
// kept.
template <class Draw>
void DDImage::RasterizeIntoSurface(Draw draw)
{
    SurfaceLockScope scope(*this);
    // Without a lock nothing was written, so the memory forms are kept.
    if (!scope.locked())
        return;
    const SurfaceLock& lock = scope.lock();
    const int code = RasterFormatCode(lock);
    // A held lock may still have no pixels, as after SurfaceCopy fails to lock the surface again,
    // so the pointer is tested as well as the code. The cast is only for passing: on a 16-bit
    // surface the code tells the rasteriser how to read it.
    if (scope.pixels() && code != 0)
        draw(reinterpret_cast<std::uint32_t*>(lock.bits), lock.pitch, code);
    DropMemoryData();
}

void DDImage::BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                         DrawMode drawMode, const Rect& srcRect, bool bilinear)
{
    ContentChanged();
    src->mDrawn = true;
    if (IsDirect3DTarget()) {
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            Device3D(mDisplay).BltTransformed(source, &clip, color, drawMode, srcRect, matrix, bilinear, x, y, true);
        return;
    }
    // Neither the draw test nor the memory road is consulted here; off the 3D device, the locked
    // surface is the only place this is drawn.
    RasterizeIntoSurface([&](std::uint32_t* bits, int pitch, int code) {
        DrawMatrixQuad(src, x, y, matrix, clip, color, drawMode, srcRect, bilinear, bits, pitch, code);
    });
}

void DDImage::DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip, const Color& color,
                               DrawMode drawMode, float offsetX, float offsetY, bool bilinear)
{
    ContentChanged();
    if (src != nullptr)
        src->mDrawn = true;
    if (IsDirect3DTarget()) {
        // The flat vertex list is viewed as groups of three, so vertices 3, 4 and 5 form the
        // second triangle. A null source stays null through the cast.
        Device3D(mDisplay).DrawTrianglesTex(reinterpret_cast<const TriVertex(*)[3]>(triangles), count, color, drawMode,
                                            dynamic_cast<MemoryImage*>(src), offsetX, offsetY, bilinear);
        return;
    }
    RasterizeIntoSurface([&](std::uint32_t* bits, int pitch, int code) {
        DrawTriangleList(src, triangles, count, clip, color, drawMode, offsetX, offsetY, bilinear, bits, pitch, code);
    });
}

void DDImage::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode)
{
    ContentChanged();
    UpdateAlphaFlags();
    if (IsDirect3DTarget()) {
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            Device3D(mDisplay).BltMirror(source, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode,
                                         false);
        return;
    }
    // There is no memory road for mirroring. Both members clip for themselves and return false
    // when nothing is left, so srcRect goes in as given.
    const bool drew = drawMode == DrawMode::normal
                          ? BlitMirroredNormal(src, x, y, srcRect, color)
                          : drawMode == DrawMode::additive && BlitMirroredAdditive(src, x, y, srcRect, color);
    if (drew)
        DropMemoryData();
}

}  // namespace Tulo
