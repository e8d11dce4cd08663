// Presenting a finished frame: a flip or a blit in full screen; in a window either one blit, or
// two half blits timed against the beam so the frame does not tear.

#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/display/display_host.h"
#include "framework/image/rect_list.h"

#include "base/log/log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace Tulo {

namespace {

constexpr std::uint32_t kScanWaitBudgetMs = 200;
constexpr int kMaxScanLineFailures = 3;
// What a present copies: parts this close merge (each part costs a copy's set-up), and past
// this many the box around them all goes.
constexpr int kPartsNear = 16;
constexpr std::size_t kMaxParts = 8;

platform::SurfaceRect Offset(platform::SurfaceRect r, const platform::SurfaceRect& origin)
{
    return {r.left + origin.left, r.top + origin.top, r.right + origin.left, r.bottom + origin.top};
}

platform::SurfaceRect ToSurfaceRect(const Rect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// KOVRA_CHECK_CHANGED_FRAMES=1: after each present of what was drawn, the screen is compared with
// the frame, and a difference is an error line in the log.
bool CheckPresents()
{
    static const bool check = [] {
        const char* value = std::getenv("KOVRA_CHECK_CHANGED_FRAMES");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return check;
}

}  // namespace

std::uint32_t DDInterface::DrawnVersion()
{
    if (mIs3D && mD3DInterface)
        mD3DInterface->Flush();  // the same drawing, done now instead of at the present
    return mDrawSurface ? mDrawSurface->version() : 0;
}

void DDInterface::BeginNotedDraw()
{
    std::lock_guard lock(mCritSect);
    if (!mDrawnKnown || DrawnVersion() != mNotedVersion)
        mDrawnKnown = false;  // drawn into by something else since
}

void DDInterface::EndNotedDraw(const std::vector<Rect>& drawn)
{
    std::lock_guard lock(mCritSect);
    if (!mDrawnKnown)
        return;
    for (const Rect& r : drawn)
        AddToRectList(mDrawnSince, r, kPartsNear, kMaxParts);
    mNotedVersion = DrawnVersion();
}

bool DDInterface::Redraw(const Rect* clip)
{
    std::lock_guard lock(mCritSect);
    if (!mInitialized)
        return false;
    mInRedraw = true;
    mCursorMovePending = false;  // the frame shows the cursor where it was put last
    if (mIs3D) {
        if (!GetD3DErrorText().empty()) {
            // Direct3D failed during the frame: the application rebuilds the display without it.
            mInRedraw = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->Flush();
    }

    platform::SurfaceRect src{0, 0, mWidth, mHeight};
    platform::SurfaceRect dest = ToSurfaceRect(mPresentationRect);
    if (clip && !mIsAspectCorrected)
        src = dest = ToSurfaceRect(*clip);
    dest = Offset(dest, ClientOrigin());

    // Nothing but noted drawing went into the frame since the last present (the wait below
    // counts as a change of the surface).
    const bool drawnKnown = mDrawnKnown && mDrawSurface && mDrawSurface->version() == mNotedVersion;
    // Waits for any drawing still going on into the draw surface.
    platform::LockedArea waited;
    if (!platform::failed(mDrawSurface->lock(nullptr, waited)))
        mDrawSurface->unlock();

    platform::HResult hr = platform::dd_ok;
    bool windowedPresent = false;
    if (!mWindowed) {
        mDrawnKnown = false;  // only a window's present copies what was drawn
        if (mHost->PageFlip() && !mHost->InSystemPopup()) {
            if (!mVideoOnlyDraw)
                hr = mBackBuffer->blt(&dest, mDrawSurface.get(), &src);
            mCursorDrawnX = mCursorX;
            mCursorDrawnY = mCursorY;
            DrawCursor(mBackBuffer.get(), true);
            if (!platform::failed(hr))
                hr = mPrimarySurface->flip();
            const bool failed = CheckResult(hr, "Redraw FullScreen Flip");
            mInRedraw = false;
            return !failed;
        }
        BltChanged(src, dest, hr);
        const bool failed = CheckResult(hr, "Redraw FullScreen Blt");
        mInRedraw = false;
        return !failed;
    }

    windowedPresent = true;
    ClipPrimaryToWindow();
    if (!mVideoOnlyDraw) {
        // What changed since the last present is known when nothing but the noted drawing went
        // into the frame: that, and the cursor's box where the screen shows it and where it goes.
        const bool known = drawnKnown && clip == nullptr && mPresentationRect == Rect{0, 0, mWidth, mHeight};
        std::vector<Rect> parts = mDrawnSince;
        const auto addCursorBox = [&] {
            platform::SurfaceRect box;
            int offsetX = 0, offsetY = 0;
            if (CursorPart(mCursorDrawnX, mCursorDrawnY, false, box, offsetX, offsetY))
                AddToRectList(parts, {box.left, box.top, box.width(), box.height()}, kPartsNear, kMaxParts);
        };
        if (mHasOldCursorArea)
            addCursorBox();  // where the screen shows it (also when it was taken away since)
        mCursorDrawnX = mCursorX;
        mCursorDrawnY = mCursorY;
        DrawCursor(mDrawSurface.get(), false);
        if (mHasOldCursorArea)
            addCursorBox();
        if (known)
            mPresentParts = std::move(parts);
        PresentWindowed(src, dest, hr);
        mPresentParts.reset();
        if (known && CheckPresents() && !platform::failed(hr))
            CheckShownFrame(src, dest);
        if (mHasOldCursorArea) {
            RestoreCursorArea(mDrawSurface.get(), false);
            // The saved background now also stands for the cursor shown on the primary.
            mHasOldCursorArea = true;
        }
        // The cursor drawn into the frame is gone again: the screen shows the frame as it is now.
        mDrawnKnown = !platform::failed(hr) && !mShowWhole;
        mDrawnSince.clear();
        mNotedVersion = mDrawSurface->version();
    } else {
        mDrawnKnown = false;
        if (mHost->WaitForVSync() && !mHost->SoftVSyncWait())
            mDevice->wait_for_vertical_blank();
        mCursorDrawnX = mCursorX;
        mCursorDrawnY = mCursorY;
        DrawCursor(mBackBuffer.get(), true);
        hr = mPrimarySurface->blt(&dest, mBackBuffer.get(), &src);
    }
    mInRedraw = false;
    return !(windowedPresent && CheckResult(hr, "Redraw Windowed"));
}

void DDInterface::PresentWindowed(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr)
{
    if (!mHost->WaitForVSync() || mHost->SoftVSyncWait()) {
        BltChanged(src, dest, hr);
        return;
    }
    if (mScanLineFailCount < kMaxScanLineFailures && TearFreeBlt(src, dest, hr))
        return;
    mDevice->wait_for_vertical_blank();
    BltChanged(src, dest, hr);
}

void DDInterface::BltChanged(platform::SurfaceRect src, platform::SurfaceRect dest, platform::HResult& hr)
{
    const bool whole = std::exchange(mShowWhole, false);
    const platform::Surface& from = *mDrawSurface;
    const platform::Surface& to = *mPrimarySurface;
    // A window partly off the desktop shows only its part on it, all the primary holds of it: that
    // part alone is compared and copied, as the blit would cut it all the same.
    if (const platform::SurfaceRect onPrimary = platform::intersect(dest, to.rect());
        src.width() == dest.width() && src.height() == dest.height() && !platform::is_empty(onPrimary)) {
        src = {src.left + onPrimary.left - dest.left, src.top + onPrimary.top - dest.top,
               src.right + onPrimary.right - dest.right, src.bottom + onPrimary.bottom - dest.bottom};
        dest = onPrimary;
    }
    // A lost or locked surface is left to the blit, which reports it.
    const bool comparable = !whole && !from.is_lost() && !to.is_lost() && !from.is_locked() && !to.is_locked() && src.width() == dest.width() && src.height() == dest.height() &&
                            from.format() == to.format() && !from.palette() && !to.palette() &&
                            platform::intersect(src, from.rect()) == src && platform::intersect(dest, to.rect()) == dest;
    if (comparable && mPresentParts) {
        // Only the parts drawn since the last present, and the cursor's boxes, differ.
        if (!BltParts(src, dest, hr)) {
            mPrimarySurface->notify_unchanged();
            hr = platform::dd_ok;
        }
        if (platform::failed(hr))
            mShowWhole = true;
        return;
    }
    if (comparable) {
        // The primary holds what the screen shows, so rows equal on both need no copy: the
        // band from the first to the last differing row goes.
        const auto rowBytes = static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(from.format().bytes_per_pixel());
        const auto rowOf = [rowBytes](const platform::Surface& s, const platform::SurfaceRect& r, int y) {
            return s.bits() + static_cast<std::ptrdiff_t>(r.top + y) * s.pitch() +
                   static_cast<std::ptrdiff_t>(r.left) * s.format().bytes_per_pixel();
        };
        const auto same = [&](int y) { return std::memcmp(rowOf(from, src, y), rowOf(to, dest, y), rowBytes) == 0; };
        int top = 0;
        int bottom = src.height();
        while (top < bottom && same(top))
            ++top;
        while (bottom > top && same(bottom - 1))
            --bottom;
        if (top == bottom) {
            mPrimarySurface->notify_unchanged();
            hr = platform::dd_ok;
            return;
        }
        src = {src.left, src.top + top, src.right, src.top + bottom};
        dest = {dest.left, dest.top + top, dest.right, dest.top + bottom};
    }
    hr = mPrimarySurface->blt(&dest, mDrawSurface.get(), &src);
    if (platform::failed(hr))
        mShowWhole = true;
}

bool DDInterface::BltParts(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr)
{
    hr = platform::dd_ok;
    bool any = false;
    mPrimarySurface->hold_changes();
    for (const Rect& each : *mPresentParts) {
        const platform::SurfaceRect part = platform::intersect(ToSurfaceRect(each), src);
        if (platform::is_empty(part))
            continue;
        const platform::SurfaceRect to{dest.left + part.left - src.left, dest.top + part.top - src.top,
                                       dest.left + part.right - src.left, dest.top + part.bottom - src.top};
        any = true;
        hr = mPrimarySurface->blt(&to, mDrawSurface.get(), &part);
        if (platform::failed(hr))
            break;
    }
    mPrimarySurface->release_changes();
    return any;
}

platform::HResult DDInterface::CopyHalf(platform::SurfaceRect src, platform::SurfaceRect dest)
{
    // Of a half, only what changed since the last present, when that is known.
    if (mPresentParts && src.width() == dest.width() && src.height() == dest.height()) {
        platform::HResult hr = platform::dd_ok;
        (void)BltParts(src, dest, hr);
        return hr;
    }
    return mPrimarySurface->blt(&dest, mDrawSurface.get(), &src);
}

void DDInterface::CheckShownFrame(platform::SurfaceRect src, platform::SurfaceRect dest) const
{
    src = platform::intersect(src, mDrawSurface->rect());
    dest = platform::intersect(dest, mPrimarySurface->rect());
    if (src.width() != dest.width() || src.height() != dest.height())
        return;
    const std::vector<std::uint32_t> frame = mDrawSurface->read_argb(src);
    const std::vector<std::uint32_t> shown = mPrimarySurface->read_argb(dest);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < frame.size() && i < shown.size(); ++i)
        if (frame[i] != shown[i] && differing++ == 0)
            first = i;
    if (differing != 0) {
        const auto width = static_cast<std::size_t>(src.width());
        kovra::error_log << "the screen differs from the frame presented by its drawn part at " << differing
                         << " pixels, first at (" << first % width << ", " << first / width << ")" << std::endl;
    }
}

bool DDInterface::TearFreeBlt(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr)
{
    const int half = mHost->WindowHeight() / 2;
    const int mid = dest.top + half;
    const int bottom = dest.top + mHost->WindowHeight();
    const int screenHeight = mHost->Services().windows->screen_rect().height();
    platform::Clock& clock = *mHost->Services().clock;

    const std::uint32_t start = clock.now_ms();
    bool seenAbove = false;
    bool waited = false;
    int endLine = 0;
    for (;;) {
        int line = 0;
        const platform::HResult polled = mDevice->scan_line(line);
        if (!platform::failed(polled) && line < mid && line < screenHeight) {
            seenAbove = true;
        } else if (!platform::failed(polled) || polled == platform::dderr_verticalblankinprogress) {
            if (seenAbove) {
                waited = true;
                endLine = polled == platform::dderr_verticalblankinprogress ? screenHeight : line;
                break;
            }
        } else {
            break;
        }
        if (clock.now_ms() - start >= kScanWaitBudgetMs)
            break;
        clock.sleep_ms(1);  // lets a virtual clock move the beam
    }
    if (!waited) {
        ++mScanLineFailCount;
        return false;
    }
    mScanLineFailCount = 0;
    if (std::exchange(mShowWhole, false))
        mPresentParts.reset();  // the window lost its picture: all of it goes

    const platform::SurfaceRect upperSrc{src.left, src.top, src.right, half};
    const platform::SurfaceRect upperDest{dest.left, dest.top, dest.right, mid};
    hr = CopyHalf(upperSrc, upperDest);
    // The beam was seen moving, so this wait ends soon; it is bounded all the same.
    const std::uint32_t secondStart = clock.now_ms();
    while (clock.now_ms() - secondStart < kScanWaitBudgetMs) {
        int line = 0;
        if (!platform::failed(mDevice->scan_line(line)) && (line < endLine || line >= bottom))
            break;
        clock.sleep_ms(1);
    }
    const platform::SurfaceRect lowerSrc{src.left, half, src.right, src.bottom};
    const platform::SurfaceRect lowerDest{dest.left, mid, dest.right, dest.bottom};
    const platform::HResult lower = CopyHalf(lowerSrc, lowerDest);
    if (!platform::failed(hr))
        hr = lower;
    if (platform::failed(hr))
        mShowWhole = true;
    return true;
}

}  // namespace Tulo
