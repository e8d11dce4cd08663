#include "framework/widgets/changed_frame_painter.h"

#include "base/log/log.h"
#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/image/frame_recording.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"

#include "platform/display_result.h"
#include "platform/display_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tulo {

namespace {

// The rows of the frame the kept scene is laid back for before the layer is laid over them: the
// three rows' worth of pixels (the scene kept, the frame, the layer) stay within the processor's
// cache between the two.
constexpr int kBandRows = 32;

bool EnvironmentSays(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

ChangedFramePainter::ChangedFramePainter()
    : mEnabled(!EnvironmentSays("KOVRA_WHOLE_FRAMES")), mCheck(EnvironmentSays("KOVRA_CHECK_CHANGED_FRAMES"))
{
}

ChangedFramePainter::~ChangedFramePainter()
{
    if (mCheck)
        kovra::info_log << "frames drawn: " << mStraightFrames << " straight, " << mRepaintedFrames
                        << " painted again (a picture changed), " << mWholeFrames << " whole, " << mPartFrames
                        << " where they changed (" << mChecked << " checked against the whole frame), "
                        << mUnchangedFrames << " unchanged" << std::endl;
}

DDImage* ChangedFramePainter::UsableFrame(Image* screen)
{
    auto* frame = dynamic_cast<DDImage*>(screen);
    if (!mEnabled || frame == nullptr || !frame->IsDirect3DTarget() || !frame->SetDeviceScissor({}))
        return nullptr;
    return frame;
}

bool ChangedFramePainter::Paint(DDImage& frame, const std::function<void(Image&)>& pass)
{
    if (!mCurrent || mCurrent->GetWidth() != frame.GetWidth() || mCurrent->GetHeight() != frame.GetHeight() ||
        mCurrent->IsDirect3DTarget() != frame.IsDirect3DTarget()) {
        mCurrent = std::make_unique<RecordedFrame>(frame);
        mPrevious = std::make_unique<RecordedFrame>(frame);
        mHavePrevious = false;
        mBelowKept = false;
        const auto aroundDevice = [](const Image* src) { return DDImage::MayCopyAroundDevice(src); };
        mCurrent->SetDrawnAroundDevice(aroundDevice);
        mPrevious->SetDrawnAroundDevice(aroundDevice);
        for (RecordedFrame* list : {mCurrent.get(), mPrevious.get()}) {
            list->SetKeptSources(&mKeptSources);
            list->SetCheckPieces(mCheck);
        }
    }
    mCurrent->Start();
    pass(*mCurrent);
    mCurrent->Stop();
    if (mCurrent->SourceChanged()) {
        // A picture the pass drew from changed or went away before the frame could be drawn from
        // the list: the pass is drawn straight into the frame instead.
        pass(frame);
        mHavePrevious = false;
        mBelowKept = false;
        ++mRepaintedFrames;
        return true;
    }

    if (!mCurrent->CoversFrameOpaquely()) {
        // A pass over part of the frame (a button), or over what the frame showed: drawn whole,
        // and the next one too.
        mCurrent->DrawInto(frame, nullptr);
        mHavePrevious = false;
        mBelowKept = false;
        ++mStraightFrames;
        return true;
    }
    // Read while the list's pictures are surely alive.
    mCurrentSplit = mCurrent->LayerSplit();
    mTiles.Reset(frame.GetWidth(), frame.GetHeight());
    // Drawn into by something else since the last pass: that frame is not the list's picture.
    const bool sameFrame = mHavePrevious && mPreviousFrame == &frame && mVersionAfter == frame.GetContentVersion();
    // The kept scene stands for what both lists draw below their layers where those agree.
    const bool layered = sameFrame && mBelowKept && mCurrentSplit != 0 && mPreviousSplit != 0;
    if (layered) {
        mBelowTiles.Reset(frame.GetWidth(), frame.GetHeight());
        mCurrent->MarkChangesFrom(*mPrevious, mBelowTiles, 0, mCurrentSplit, 0, mPreviousSplit);
        // A changed layer shows only where nothing above it paints opaquely (the interface over
        // the level's light): its tiles hidden so are left as they are shown. Where an operation
        // above it changed (one that hides it among them), its tiles are marked again below.
        mLayerTiles.Reset(frame.GetWidth(), frame.GetHeight());
        mCurrent->MarkChangesFrom(*mPrevious, mLayerTiles, mCurrentSplit, mCurrentSplit + 1, mPreviousSplit,
                                  mPreviousSplit + 1);
        mCurrent->UnmarkHidden(mLayerTiles, mCurrentSplit + 1);
        mCurrent->MarkChangesFrom(*mPrevious, mTiles, mCurrentSplit + 1, mCurrent->OperationCount(), mPreviousSplit + 1,
                                  mPrevious->OperationCount());
        mTiles.Mark(mLayerTiles);
        // The scene where it changed below the layer is drawn and kept, hidden or not.
        mTiles.Mark(mBelowTiles);
    } else if (sameFrame) {
        mCurrent->MarkChangesFrom(*mPrevious, mTiles);
    } else {
        mTiles.MarkAll();
    }
    mCurrent->GrowOverUnscissored(mTiles);
    mPrevious.swap(mCurrent);
    mPreviousSplit = mCurrentSplit;
    mHavePrevious = true;
    mPreviousFrame = &frame;
    if (mTiles.Empty()) {
        ++mUnchangedFrames;
        return false;
    }
    const RecordedFrame& list = *mPrevious;
    // The present copies what is drawn here, instead of comparing the frame with the screen.
    DDInterface* display = frame.GetDisplay();
    if (display != nullptr && display->GetFrameImage() != &frame)
        display = nullptr;
    if (display != nullptr)
        display->BeginNotedDraw();
    if (layered && DrawOverKeptScene(frame, mBelowTiles)) {
        ++mPartFrames;
        if (display != nullptr)
            display->EndNotedDraw(mTiles.Rectangles());
        if (mCheck)
            CheckAgainstWholeFrame(frame);
    } else if (mTiles.All()) {
        DrawWholeKeepingScene(frame);
        ++mWholeFrames;
        if (display != nullptr)
            display->EndNotedDraw({{0, 0, frame.GetWidth(), frame.GetHeight()}});
    } else {
        // The scene is drawn again here without being kept: what was kept is out of date.
        mBelowKept = false;
        (void)frame.SetDeviceScissor(mTiles.Rectangles());
        list.DrawInto(frame, &mTiles);
        (void)frame.SetDeviceScissor({});
        ++mPartFrames;
        if (display != nullptr)
            display->EndNotedDraw(mTiles.Rectangles());
        if (mCheck)
            CheckAgainstWholeFrame(frame);
    }
    mVersionAfter = frame.GetContentVersion();
    return true;
}

namespace {

// The drawing the frame's device may still hold back, done now.
void FlushDevice(DDImage& frame)
{
    if (DDInterface* display = frame.GetDisplay(); display != nullptr && display->Direct3D())
        display->Direct3D()->Flush();
}

bool Copy(platform::Surface& to, const platform::Surface& from, const std::vector<Rect>& rects)
{
    for (const Rect& r : rects) {
        const platform::SurfaceRect area{r.x, r.y, r.x + r.width, r.y + r.height};
        if (platform::failed(to.blt(&area, &from, &area)))
            return false;
    }
    return true;
}

// The rectangles cut to the rows from top to bottom (exclusive).
std::vector<Rect> RowsOf(const std::vector<Rect>& rects, int top, int bottom)
{
    std::vector<Rect> cut;
    for (const Rect& r : rects) {
        const int y0 = std::max(r.y, top), y1 = std::min(r.y + r.height, bottom);
        if (y0 < y1)
            cut.push_back({r.x, y0, r.width, y1 - y0});
    }
    return cut;
}

}  // namespace

bool ChangedFramePainter::DrawOverKeptScene(DDImage& frame, const ChangedTiles& below)
{
    platform::Surface* surface = frame.GetSurface();
    if (surface == nullptr || mBelow == nullptr || mBelow->width() != surface->width() ||
        mBelow->height() != surface->height() || !(mBelow->format() == surface->format()))
        return false;
    FlushDevice(frame);
    const RecordedFrame& list = *mPrevious;
    // A copy that fails leaves no kept scene to build on: the frame is drawn whole.
    const auto give_up = [&] {
        mBelowKept = false;
        (void)frame.SetDeviceScissor({});
        return false;
    };
    // The scene drawn again where it changed below the layer, and kept: every pixel there is the
    // result of the operations below the layer, from the opaque start, whatever the frame held.
    if (!below.Empty()) {
        const std::vector<Rect> rects = below.Rectangles();
        (void)frame.SetDeviceScissor(rects);
        list.DrawInto(frame, &below, 0, mPreviousSplit);
        FlushDevice(frame);
        if (!Copy(*mBelow, *surface, rects))
            return give_up();
    }
    const std::vector<Rect> tiles = mTiles.Rectangles();
    const std::size_t layer = mPreviousSplit;
    // A light multiplied over the scene as it is goes in one pass: each pixel of the kept scene
    // read, multiplied and written into the frame.
    auto* light = dynamic_cast<MemoryImage*>(list.PlainMultiplyLayer(layer));
    DDInterface* display = frame.GetDisplay();
    if (light != nullptr && display != nullptr && display->Direct3D() != nullptr &&
        display->Direct3D()->MultiplyOverScene(*surface, *light, *mBelow, tiles)) {
        (void)frame.SetDeviceScissor(tiles);
        list.DrawInto(frame, &mTiles, layer + 1, list.OperationCount());
        (void)frame.SetDeviceScissor({});
        return true;
    }
    // Else the kept scene laid back and the layer over it a band of rows at a time, so that the
    // band laid back is still in the processor's cache when the layer is laid over it.
    for (int top = 0; top < frame.GetHeight(); top += kBandRows) {
        const std::vector<Rect> band = RowsOf(tiles, top, top + kBandRows);
        if (band.empty())
            continue;
        if (!Copy(*surface, *mBelow, band))
            return give_up();
        (void)frame.SetDeviceScissor(band);
        list.DrawInto(frame, &mTiles, layer, layer + 1);
        FlushDevice(frame);
    }
    (void)frame.SetDeviceScissor(tiles);
    list.DrawInto(frame, &mTiles, layer + 1, list.OperationCount());
    (void)frame.SetDeviceScissor({});
    return true;
}

void ChangedFramePainter::DrawWholeKeepingScene(DDImage& frame)
{
    const RecordedFrame& list = *mPrevious;
    mBelowKept = false;
    platform::Surface* surface = frame.GetSurface();
    if (mPreviousSplit == 0 || surface == nullptr) {
        list.DrawInto(frame, nullptr);
        return;
    }
    list.DrawInto(frame, nullptr, 0, mPreviousSplit);
    FlushDevice(frame);
    if (mBelow == nullptr || mBelow->width() != surface->width() || mBelow->height() != surface->height() ||
        !(mBelow->format() == surface->format()))
        mBelow = std::make_unique<platform::Surface>(surface->width(), surface->height(), surface->format(), 0);
    mBelowKept = !platform::failed(mBelow->blt(nullptr, surface, nullptr));
    list.DrawInto(frame, nullptr, mPreviousSplit, list.OperationCount());
}

void ChangedFramePainter::CheckAgainstWholeFrame(DDImage& frame)
{
    platform::Surface* surface = frame.GetSurface();
    if (surface == nullptr)
        return;
    const platform::SurfaceRect all{0, 0, frame.GetWidth(), frame.GetHeight()};
    surface->read_argb(all, mPartPixels);
    // The pass begins by painting the frame opaquely, so drawing it whole over anything gives
    // the frame drawn whole.
    mPrevious->DrawInto(frame, nullptr);
    surface->read_argb(all, mWholePixels);
    ++mChecked;
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < mWholePixels.size() && i < mPartPixels.size(); ++i)
        if (mWholePixels[i] != mPartPixels[i] && differing++ == 0)
            first = i;
    if (differing != 0) {
        const auto width = static_cast<std::size_t>(frame.GetWidth());
        kovra::error_log << "frame " << mChecked << " drawn where it changed differs from the frame drawn whole at "
                         << differing << " pixels, first at (" << first % width << ", " << first / width << ")"
                         << std::endl;
    }
}

}  // namespace Tulo
