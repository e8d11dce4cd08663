#pragma once
// Draws the widget pass into the frame where it changed. The pass is recorded first (nothing is
// drawn); its operations are compared with the last frame's, and only the tiles where they differ
// are drawn, the frame's device held to them by its scissor. A frame where nothing moved draws
// nothing. The frame must be one its device draws (a scissor it keeps) and the pass must paint
// the whole frame opaquely somewhere (a screen's background), so a pixel depends on the
// operations over it alone; other passes are drawn whole from the list, and anything else that
// draws into the frame between passes makes the next one whole.
// A pass that lays a layer over the whole scene (the level's light) keeps the scene below it in a
// surface of its own: where only the layer changed, the scene is copied back from there instead
// of drawn again, and the layer is laid over it, a band of rows at a time. A tile that an
// unchanged operation above the layer paints opaquely (the interface's band) shows the same
// whatever the layer does there: the layer's change alone leaves it as it is shown.
// Widgets that keep their pictures lay what they recorded last into the list instead of painting
// again, until they say they changed (WidgetContainer::KeepsPicture).
// KOVRA_WHOLE_FRAMES=1 draws every frame whole; KOVRA_CHECK_CHANGED_FRAMES=1 draws each frame both
// ways and logs an error where the two differ, and has every widget that keeps its picture paint
// again and logs an error where that differs from the picture it kept.

#include "framework/image/changed_tiles.h"
#include "framework/image/kept_sources.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Surface;
}

namespace Tulo {

class DDImage;
class Image;
class RecordedFrame;

class ChangedFramePainter {
public:
    ChangedFramePainter();
    ~ChangedFramePainter();
    ChangedFramePainter(const ChangedFramePainter&) = delete;
    ChangedFramePainter& operator=(const ChangedFramePainter&) = delete;

    // The frame image when it can be drawn where it changed; null otherwise.
    [[nodiscard]] DDImage* UsableFrame(Image* screen);
    // Runs the pass (which paints into the image it is given) and draws what changed; true when
    // anything was drawn.
    bool Paint(DDImage& frame, const std::function<void(Image&)>& pass);
    // The next pass is drawn whole.
    void Forget() { mHavePrevious = false; }
    // How many passes found the frame as it was shown.
    [[nodiscard]] std::uint64_t FramesUnchanged() const { return mUnchangedFrames; }

private:
    void CheckAgainstWholeFrame(DDImage& frame);
    // Draws the list where the tiles are marked (all of it: every tile marked) through the scene
    // kept below its layer; false (nothing drawn) when there is no such scene to use.
    bool DrawOverKeptScene(DDImage& frame, const ChangedTiles& below);
    // Draws the list whole, keeping the scene below its layer on the way.
    void DrawWholeKeepingScene(DDImage& frame);

    bool mEnabled = true;
    bool mCheck = false;
    // Watches the pictures the widgets' kept pieces draw from, between the passes too.
    KeptSources mKeptSources;
    std::unique_ptr<RecordedFrame> mCurrent, mPrevious;
    bool mHavePrevious = false;
    const Image* mPreviousFrame = nullptr;
    std::uint64_t mVersionAfter = 0;
    ChangedTiles mTiles, mBelowTiles, mLayerTiles;
    // The split of each list (RecordedFrame::LayerSplit), and the scene below the layer as the
    // previous list drew it, when mBelowKept.
    std::size_t mCurrentSplit = 0, mPreviousSplit = 0;
    std::unique_ptr<platform::Surface> mBelow;
    bool mBelowKept = false;
    std::vector<std::uint32_t> mPartPixels, mWholePixels;
    std::uint64_t mStraightFrames = 0, mRepaintedFrames = 0, mWholeFrames = 0, mPartFrames = 0, mUnchangedFrames = 0, mChecked = 0;
};

}  // namespace Tulo
