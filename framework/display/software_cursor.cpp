// The software cursor of the display: the background under a 64 x 64 box around the cursor is
// saved in a small surface, the cursor image is drawn, and the background is put back before
// the cursor is drawn elsewhere. Between frames the main loop moves it on the primary to where the
// cursor thread last put it.

#include "framework/display/display_interface.h"
#include "framework/display/display_host.h"
#include "framework/image/graphics.h"

#include <mutex>

namespace Tulo {

namespace {

platform::SurfaceRect Box(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

platform::SurfaceRect Shifted(const platform::SurfaceRect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

bool DDInterface::SetCursorImage(Image* image)
{
    std::lock_guard lock(mCritSect);
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

// Records the target and leaves the drawing to ShowCursorMove. Calls that arrive before it runs
// overwrite one another, so the cursor goes straight to the last position.
void DDInterface::SetCursorPos(int x, int y)
{
    std::lock_guard lock(mCritSect);
    mCursorX = x;
    mCursorY = y;
    mCursorMovePending = true;
}

bool DDInterface::ShowCursorMove()
{
    // DrawCursor and MoveCursor lock mCritSect again on the same thread, so it must be a recursive
    // mutex.
    std::lock_guard lock(mCritSect);
    // During a redraw or before initialisation the pending flag stays set, so a later call carries
    // out the move and it is not lost.
    if (!mCursorMovePending || mInRedraw || !mInitialized)
        return false;
    mCursorMovePending = false;
    ClipPrimaryToWindow();
    // Without a saved background there is nothing to put back: the drawn position is set first
    // because DrawCursor reads it. MoveCursor needs the old drawn position and updates it itself.
    if (!mHasOldCursorArea) {
        mCursorDrawnX = mCursorX;
        mCursorDrawnY = mCursorY;
        DrawCursor(mPrimarySurface.get(), true);
    } else {
        MoveCursor(mPrimarySurface.get(), true, mCursorX, mCursorY);
    }
    return true;
}

void DDInterface::DrawCursorImage(platform::Surface& surface, int x, int y, const platform::SurfaceRect& clip) const
{
    // The frame and the two cursor areas each have a surface image to draw through.
    DDImage* target = nullptr;
    DisplayImages& images = mHost->SurfaceImages();
    if (mScreenImage && images.PeekSurface(*mScreenImage) == &surface)
        target = mScreenImage.get();
    else if (mOldCursorAreaImage && images.PeekSurface(*mOldCursorAreaImage) == &surface)
        target = mOldCursorAreaImage.get();
    else if (mNewCursorAreaImage && images.PeekSurface(*mNewCursorAreaImage) == &surface)
        target = mNewCursorAreaImage.get();
    if (!target || !mCursorImage)
        return;
    Graphics g(images.AsImage(target));
    g.SetClipRect(clip.left, clip.top, clip.width(), clip.height());
    g.DrawImage(mCursorImage, x, y);
}

// Clips the cursor box to the presentation rectangle and reports how far the visible part lies
// inside the box. With a 64-wide box, px = 10 and a presentation starting at 0, the box runs from
// -22 to 42, so part.left is 0 and offsetX is 22. The offsets are taken before the shift to the
// screen. False means nothing is visible.
bool DDInterface::CursorPart(int px, int py, bool screen, platform::SurfaceRect& part, int& offsetX, int& offsetY) const
{
    const platform::SurfaceRect box = Box(px - mCursorWidth / 2, py - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    const platform::SurfaceRect presentation{mPresentationRect.x, mPresentationRect.y, mPresentationRect.x + mPresentationRect.width,
                                             mPresentationRect.y + mPresentationRect.height};
    part = platform::intersect(box, presentation);
    offsetX = part.left - box.left;
    offsetY = part.top - box.top;
    if (screen) {
        const platform::SurfaceRect origin = ClientOrigin();
        part = Shifted(part, origin.left, origin.top);
    }
    return !platform::is_empty(part);
}

// Copies part of the surface into area at the given offsets. When that fails, it tries again with
// what lies on the primary surface, and changes part and the offsets for the caller, who must draw
// with the new values. If part.left goes from -10 to 0, offsetX grows by 10.
bool DDInterface::SaveUnder(platform::Surface& surface, platform::Surface& area, platform::SurfaceRect& part, int& offsetX,
                            int& offsetY)
{
    platform::SurfaceRect into = Box(offsetX, offsetY, part.width(), part.height());
    if (!platform::failed(area.blt(&into, &surface, &part)))
        return true;
    const platform::SurfaceRect inside = platform::intersect(part, mPrimarySurface->rect());
    offsetX += inside.left - part.left;
    offsetY += inside.top - part.top;
    part = inside;
    if (platform::is_empty(part))
        return false;
    into = Box(offsetX, offsetY, part.width(), part.height());
    return !platform::failed(area.blt(&into, &surface, &part));
}

// Saves the background at the drawn position, then draws. Every exit without a saved background
// clears mHasOldCursorArea, so RestoreCursorArea will not copy stale pixels back.
void DDInterface::DrawCursor(platform::Surface* surface, bool screen)
{
    std::lock_guard lock(mCritSect);
    if (!mCursorImage || !mPrimarySurface || !surface || !mOldCursorArea) {
        mHasOldCursorArea = false;
        return;
    }
    platform::SurfaceRect part;
    int offsetX = 0;
    int offsetY = 0;
    if (!CursorPart(mCursorDrawnX, mCursorDrawnY, screen, part, offsetX, offsetY)) {
        mHasOldCursorArea = false;
        return;
    }
    mHasOldCursorArea = SaveUnder(*surface, *mOldCursorArea, part, offsetX, offsetY);
    if (!mHasOldCursorArea)
        return;

    // Centres the image in the box: a 32-wide image in a 64-wide box starts at 16.
    const int imageX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int imageY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    if (surface == mDrawSurface.get() && !mIs3D) {
        const int boxLeft = part.left - offsetX;
        const int boxTop = part.top - offsetY;
        DrawCursorImage(*surface, boxLeft + imageX, boxTop + imageY, part);
        return;
    }
    // The cursor is laid over a copy of the background off screen and arrives in one copy, so the
    // surface does not show the steps in between.
    const platform::SurfaceRect inArea = Box(offsetX, offsetY, part.width(), part.height());
    mNewCursorArea->blt(&inArea, mOldCursorArea.get(), &inArea);
    DrawCursorImage(*mNewCursorArea, imageX, imageY, inArea);
    surface->blt(&part, mNewCursorArea.get(), &inArea);
}

// Must run before the drawn position changes, since the place to restore is worked out from it. A
// second call does nothing until a background is saved again.
void DDInterface::RestoreCursorArea(platform::Surface* surface, bool screen)
{
    std::lock_guard lock(mCritSect);
    if (!mHasOldCursorArea || !mPrimarySurface || !surface)
        return;
    const platform::SurfaceRect box = Box(mCursorDrawnX - mCursorWidth / 2, mCursorDrawnY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    platform::SurfaceRect part = platform::intersect(box, {0, 0, mWidth, mHeight});
    const platform::SurfaceRect inArea = Shifted(part, -box.left, -box.top);
    if (screen) {
        const platform::SurfaceRect origin = ClientOrigin();
        part = Shifted(part, origin.left, origin.top);
    }
    if (!platform::is_empty(part))
        surface->blt(&part, mOldCursorArea.get(), &inArea);
    mHasOldCursorArea = false;
}

// Reaches the surface in two copies. The first puts the old box back with the new cursor already
// drawn in where the boxes overlap, the second brings the new box, so the shared area does not go
// blank in between.
void DDInterface::MoveCursor(platform::Surface* surface, bool screen, int x, int y)
{
    std::lock_guard lock(mCritSect);
    if (!mCursorImage || !mPrimarySurface || !surface || !mOldCursorArea)
        return;
    const int ox = mCursorDrawnX;
    const int oy = mCursorDrawnY;
    platform::SurfaceRect oldPart;
    int oldOffsetX = 0;
    int oldOffsetY = 0;
    const bool oldVisible = CursorPart(ox, oy, screen, oldPart, oldOffsetX, oldOffsetY);
    platform::SurfaceRect newPart;
    int newOffsetX = 0;
    int newOffsetY = 0;
    const bool newVisible = CursorPart(x, y, screen, newPart, newOffsetX, newOffsetY)
                            && SaveUnder(*surface, *mNewCursorArea, newPart, newOffsetX, newOffsetY);

    const int imageX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int imageY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    const platform::SurfaceRect whole{0, 0, mCursorWidth, mCursorHeight};
    // The new box seen from the old one.
    const platform::SurfaceRect overlap = platform::intersect(Box(x - ox, y - oy, mCursorWidth, mCursorHeight), whole);
    // For a move from x = 100 to 110 with a 64-wide box, the overlap is 10 to 64 in the old box
    // and 0 to 54 in the new one. What SaveUnder took there still contains the old cursor.
    if (!platform::is_empty(overlap)) {
        // The old area holds the true background where the boxes overlap.
        const platform::SurfaceRect inNew = Shifted(overlap, ox - x, oy - y);
        mNewCursorArea->blt(&inNew, mOldCursorArea.get(), &overlap);
        DrawCursorImage(*mOldCursorArea, x - ox + imageX, y - oy + imageY, whole);
    }
    if (oldVisible) {
        const platform::SurfaceRect inOld = Box(oldOffsetX, oldOffsetY, oldPart.width(), oldPart.height());
        surface->blt(&oldPart, mOldCursorArea.get(), &inOld);
    }
    // Must come before the cursor is drawn into the new area; otherwise the cursor would be kept
    // as background and left behind by the next move.
    mOldCursorArea->blt(&whole, mNewCursorArea.get(), &whole);
    if (newVisible) {
        DrawCursorImage(*mNewCursorArea, imageX, imageY, whole);
        const platform::SurfaceRect inNew = Box(newOffsetX, newOffsetY, newPart.width(), newPart.height());
        surface->blt(&newPart, mNewCursorArea.get(), &inNew);
    }
    mHasOldCursorArea = newVisible;
    mCursorDrawnX = x;
    mCursorDrawnY = y;
}

}  // namespace Tulo
