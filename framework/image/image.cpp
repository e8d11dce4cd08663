/*
 * Supplies the behaviour shared by image kinds: outlines and spans are reduced to FillRect, so a
 * kind that overrides FillRect gets both, while the other drawing operations do nothing here. It
 * also tracks changes to pixels. ContentChanged tells the watcher first and then takes a new
 * version, and the destructor tells the watcher as well. The watcher pointer and its thread are
 * shared by all images.
 */
#include "framework/image/image.h"

#include <atomic>
#include <thread>
#include <utility>

namespace Tulo {

namespace {

// Versions are drawn from one counter, so an image made where another one was never shows the
// version the other had. The widget pass runs on the main thread; images loaded on other threads
// change versions too, hence the atomic.
std::atomic<std::uint64_t> gNextContentVersion{1};
std::atomic<ImageWatcher*> gImageWatcher{nullptr};
// The thread that set the watcher: images changed on other threads (decoded in the background)
// are never told, so the watcher is only ever called on its own thread.
std::atomic<std::thread::id> gWatcherThread{};

void TellWatcher(const Image* image)
{
    // The acquire pairs with the exchange in SetImageWatcher: a thread that sees a watcher also
    // sees the thread id stored before it, which is why that id can be read relaxed.
    ImageWatcher* watcher = gImageWatcher.load(std::memory_order_acquire);
    if (watcher && gWatcherThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
        watcher->ImageChanging(image);
}

std::uint64_t NewContentVersion()
{
    // Relaxed order is enough, because only the uniqueness of the number matters and no other data
    // is published through it.
    return gNextContentVersion.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// mDrawn is left out of the list and so starts false. The fresh version keeps the copy from being
// taken for its source.
Image::Image(const Image& other)
    : mAnimInfo(other.mAnimInfo ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mFilePath(other.mFilePath),
      mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mContentVersion(NewContentVersion())
{
}

ImageWatcher* SetImageWatcher(ImageWatcher* watcher)
{
    // The thread must be stored before the watcher is published. Putting an earlier watcher back
    // also records the calling thread, so do that on the thread the watcher belongs to.
    gWatcherThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return gImageWatcher.exchange(watcher, std::memory_order_acq_rel);
}

Image::Image() : mContentVersion(NewContentVersion()) {}

Image::~Image()
{
    // The derived parts are already destroyed here, so the watcher may use the address and base
    // members but must not keep the pointer.
    TellWatcher(this);
}

void Image::ContentChanged()
{
    TellWatcher(this);
    mContentVersion = NewContentVersion();
}

bool Image::FillPolygon(const Point*, int, const Rect*, const Color&, DrawMode, int, int, int)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, DrawMode) {}

void Image::DrawRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    const auto [x, y, w, h] = rect;
    // The sides start one row down and are h - 1 tall, so no corner is blended twice. For w 10 and
    // h 5, the rows are 11 wide at y and y + 5, and the sides 4 tall.
    FillRect({x, y, w + 1, 1}, color, drawMode);
    FillRect({x, y + h, w + 1, 1}, color, drawMode);
    FillRect({x, y + 1, 1, h - 1}, color, drawMode);
    FillRect({x + w, y + 1, 1, h - 1}, color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, DrawMode) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&, DrawMode) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, DrawMode drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect({spans[i].x, spans[i].y, spans[i].width, 1}, color, drawMode);
}

void Image::FillSpansWeighted(const Span*, int, const Color&, DrawMode, const std::uint8_t*, int, int, int, int) {}

void Image::Blit(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitFloat(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode) {}

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode, double, float, float) {}

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool) {}

void Image::BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, DrawMode, const Rect&, bool) {}

void Image::DrawTrianglesTex(Image*, const TriVertex*, int, const Rect&, const Color&, DrawMode, float, float, bool) {}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool) {}

Rect Image::GetCelRect(int n) const
{
    const int columns = mNumCols > 0 ? mNumCols : 1;
    // With 4 columns, cel 6 is column 2 of row 1. The index is not checked against the number of
    // cels.
    return GetCelRect(n % columns, n / columns);
}

Rect Image::GetCelRect(int column, int row) const
{
    // Cel sizes are rounded down: a width of 103 in 4 columns gives cels of 25, and the last 3
    // pixels belong to none.
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return {column * w, row * h, w, h};
}

void Image::CopyAttributes(const Image* other)
{
    mNumCols = other->mNumCols;
    mNumRows = other->mNumRows;
    mAnimInfo = other->mAnimInfo ? std::make_unique<AnimInfo>(*other->mAnimInfo) : nullptr;
}

}  // namespace Tulo
