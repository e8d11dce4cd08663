// The stretched blits of a surface image: the plain stretch, filtered through a temporary memory
// image, copied by the display device, or sampled nearest; the mirrored stretch, always nearest.
// The nearest loops step through the source in 16.16 from the clipped part's corner, with no
// half-pixel offset, one loop per draw mode, colour, source form and destination depth.

#include "framework/image/draw_mode.h"
#include "framework/surface/dd_image.h"

#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/image/rotation_rows.h"
#include "framework/surface/surface_blit_loops.h"
#include "framework/surface/surface_runs.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Tulo {

using namespace surface_loops;

namespace {

// The clipped destination C (inside the clip and the image) and the matching source part F, in
// doubles; what the clip cuts off on the right of a mirrored destination comes off the left of
// the source. False when nothing is left.
bool StretchArea(const Rect& src, const Rect& clip, const Rect& dest, int width, int height, bool mirrored, Rect& C,
                 RectD& F)
{
    if (dest.width <= 0 || dest.height <= 0)
        return false;
    Rect inside = clip;
    if (!ClipToSurface(inside, width, height))
        return false;
    const std::int64_t left = std::max<std::int64_t>(dest.x, inside.x);
    const std::int64_t top = std::max<std::int64_t>(dest.y, inside.y);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{dest.x} + dest.width, std::int64_t{inside.x} + inside.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{dest.y} + dest.height, std::int64_t{inside.y} + inside.height);
    if (right <= left || bottom <= top)
        return false;
    C = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
    const double sx = static_cast<double>(src.width) / dest.width;
    const double sy = static_cast<double>(src.height) / dest.height;
    const double cutLeft = static_cast<double>(C.x) - dest.x;
    F.x = (mirrored ? (static_cast<double>(dest.width) - C.width) - cutLeft : cutLeft) * sx + src.x;
    F.y = (static_cast<double>(C.y) - dest.y) * sy + src.y;
    F.width = (static_cast<double>(C.width) - dest.width) * sx + src.width;
    F.height = (static_cast<double>(C.height) - dest.height) * sy + src.height;
    // A part far beyond any source is a caller's mistake: nothing is drawn.
    constexpr double kFar = 1 << 24;
    if (!(std::fabs(F.x) < kFar && std::fabs(F.y) < kFar && F.width < kFar && F.height < kFar))
        return false;
    return F.width > 0 && F.height > 0;
}

// The steps i of a walk start + i * step (16.16) that land on [0, size): [lo, hi] narrowed.
void NarrowToSource(std::int64_t start, std::int64_t step, int size, std::int64_t& lo, std::int64_t& hi)
{
    if (!rotation_detail::NarrowAxis(start, step, size, lo, hi))
        hi = lo - 1;
}

struct StretchWalk {
    int destX0 = 0;  // the first destination column written (mirrored: the rightmost)
    int destY = 0;
    std::int64_t firstColumn = 0, lastColumn = -1;  // along the walk
    std::int64_t firstRow = 0, lastRow = -1;
    std::int32_t x0 = 0, y0 = 0, stepX = 0, stepY = 0;
    std::size_t pitch = 0;
    int dir = 1;
};

// 32 bits: red and blue scaled together, green alone.
struct OverWhite32 {
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const { return (S >> 24) == 0 ? D : OverPremultiplied(D, S); }
};

template <class P, class Words, class Op>
void StretchRows(const SurfaceLock& lock, const StretchWalk& w, const Words& words, const Op& op)
{
    if constexpr (sizeof(P) == 4 && std::is_same_v<Op, OverWhite32>) {
        if (w.dir == 1) {
            // The commonest stretch: the samples of the row are gathered (once for the rows that
            // sample the same source row), then blended by the row loop of the plain blit, which
            // gives the same pixels.
            thread_local std::vector<std::uint32_t> samples;
            samples.resize(static_cast<std::size_t>(w.lastColumn - w.firstColumn + 1));
            const int n = static_cast<int>(samples.size());
            std::int64_t sampledRow = -1;
            for (std::int64_t j = w.firstRow; j <= w.lastRow; ++j) {
                const std::int64_t sy = (std::int64_t{w.y0} + j * w.stepY) >> 16;
                if (sy != sampledRow) {
                    sampledRow = sy;
                    const std::size_t rowStart = static_cast<std::size_t>(sy) * w.pitch;
                    const std::int64_t x = std::int64_t{w.x0} + w.firstColumn * w.stepX;
                    if constexpr (std::is_same_v<Words, DirectWords>) {
                        // Every sample lies inside the row, so the walk fits 32 bits.
                        GatherSamples(samples.data(), words.words + rowStart, static_cast<std::uint32_t>(x),
                                      static_cast<std::uint32_t>(w.stepX), n);
                    } else {
                        for (int k = 0; k < n; ++k)
                            samples[static_cast<std::size_t>(k)] = words[rowStart + static_cast<std::size_t>((x + k * std::int64_t{w.stepX}) >> 16)];
                    }
                }
                OverPremultipliedRow(SurfaceRow<std::uint32_t>(lock, w.destY + static_cast<int>(j)) + w.destX0 + w.firstColumn,
                                     samples.data(), n);
            }
            return;
        }
    }
    for (std::int64_t j = w.firstRow; j <= w.lastRow; ++j) {
        const std::int64_t sy = (std::int64_t{w.y0} + j * w.stepY) >> 16;
        const std::size_t rowStart = static_cast<std::size_t>(sy) * w.pitch;
        P* d = SurfaceRow<P>(lock, w.destY + static_cast<int>(j)) + w.destX0 + w.dir * w.firstColumn;
        std::int64_t x = std::int64_t{w.x0} + w.firstColumn * w.stepX;
        for (std::int64_t i = w.firstColumn; i <= w.lastColumn; ++i, d += w.dir, x += w.stepX) {
            const std::uint32_t s = words[rowStart + static_cast<std::size_t>(x >> 16)];
            *d = static_cast<P>(op(*d, s));
        }
    }
}

struct OverWhite {
    std::uint32_t masks[3];
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const
    {
        const std::uint32_t A = S >> 24;
        if (A == 0)
            return D;
        std::uint32_t out = 0;
        for (const std::uint32_t m : masks)
            out += ((D & m) * (256 - A)) >> 8 & m;
        return out + S;
    }
};

struct OverColour {
    std::uint32_t masks[3];
    std::uint32_t factors[3];
    std::uint32_t alpha;
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const
    {
        const std::uint32_t A = (S >> 24) * alpha / 255;
        if (A == 0)
            return D;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out += ((D & masks[i]) * (256 - A) + (S & masks[i]) * factors[i]) >> 8 & masks[i];
        return out;
    }
};

struct StretchAddWhite {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const
    {
        if (S == 0)
            return D;
        std::uint32_t out = 0;
        for (const ChannelFormat& c : channels)
            out |= static_cast<std::uint32_t>(c.saturate[((D & c.mask) + (S & c.mask)) >> c.shift]) << c.shift;
        return out;
    }
};

struct AddColour {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t factors[3];
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const
    {
        if (S == 0)
            return D;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const ChannelFormat& c = channels[static_cast<std::size_t>(i)];
            out |= static_cast<std::uint32_t>(c.saturate[((D & c.mask) >> c.shift) + ((((S & c.mask) >> c.shift) * factors[i]) >> 8)])
                   << c.shift;
        }
        return out;
    }
};

// As the plain multiply blit: black samples are skipped, the colour does not modulate.
struct Multiply {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t D, std::uint32_t S) const
    {
        if ((S & 0xFFFFFFu) == 0)
            return D;
        std::uint32_t out = 0;
        for (const ChannelFormat& c : channels)
            out |= ((((D & c.mask) >> c.shift) * ((S & c.mask) >> c.shift)) >> c.bits) << c.shift;
        return out;
    }
};

}  // namespace

bool DDImage::StretchNearest(Image* src, const Rect& C, const RectD& F, const Color& color, DrawMode drawMode, bool mirrored)
{
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr || drawMode < DrawMode::normal || drawMode > DrawMode::multiply
        || source->GetWidth() > kMaxRotatedSourceSide || source->GetHeight() > kMaxRotatedSourceSide)
        return false;
    source->UpdateAlphaFlags();
    SurfaceLockScope scope(*this);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    const SurfaceFormat f = FormatOf(lock, *mDisplay);
    const NativePixelFormat native = NativeFormatOf(*mDisplay);
    const std::uint32_t* words = scope.pixels() ? source->GetNativeAlpha(&native) : nullptr;
    Rect dest = C;
    if (words == nullptr || f.layout == SurfaceLayout::none || !ClipToSurface(dest, lock.width, lock.height) || dest != C)
        return true;

    StretchWalk w;
    w.x0 = TruncToInt(F.x * 65536.0);
    w.y0 = TruncToInt(F.y * 65536.0);
    w.stepX = TruncToInt(F.width * 65536.0 / C.width);
    w.stepY = TruncToInt(F.height * 65536.0 / C.height);
    w.pitch = static_cast<std::size_t>(source->GetWidth());
    w.dir = mirrored ? -1 : 1;
    w.destX0 = mirrored ? C.x + C.width - 1 : C.x;
    w.destY = C.y;
    // Only the steps that sample inside the source are drawn.
    w.firstColumn = 0;
    w.lastColumn = C.width - 1;
    NarrowToSource(w.x0, w.stepX, source->GetWidth(), w.firstColumn, w.lastColumn);
    w.firstRow = 0;
    w.lastRow = C.height - 1;
    NarrowToSource(w.y0, w.stepY, source->GetHeight(), w.firstRow, w.lastRow);
    if (w.firstColumn > w.lastColumn || w.firstRow > w.lastRow)
        return true;

    const ColorFactors c = FactorsOf(color);
    const bool white = color == Color::White;
    const std::uint32_t masks[3] = {f.red().mask, f.green().mask, f.blue().mask};
    WithNativeWords(*source, words, [&](const auto& words) {
        const auto run = [&](const auto& op) {
            if (f.layout == SurfaceLayout::rgb32)
                StretchRows<std::uint32_t>(lock, w, words, op);
            else
                StretchRows<std::uint16_t>(lock, w, words, op);
        };
        if (drawMode == DrawMode::multiply)
            run(Multiply{f.channels});
        else if (drawMode == DrawMode::additive && white)
            run(StretchAddWhite{f.channels});
        else if (drawMode == DrawMode::additive)
            run(AddColour{f.channels, {c.cr, c.cg, c.cb}});
        else if (white && f.eightBitChannels())
            run(OverWhite32{});
        else if (white)
            run(OverWhite{{masks[0], masks[1], masks[2]}});
        else
            run(OverColour{{masks[0], masks[1], masks[2]}, {c.cr, c.cg, c.cb}, c.alpha});
    });
    return true;
}

void DDImage::BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                            DrawMode drawMode, bool quick)
{
    ContentChanged();
    src->mDrawn = true;
    UpdateAlphaFlags();
    if (IsDirect3DTarget()) {
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            mDisplay->Direct3D()->StretchBlt(source, destRect, srcRect, &clip, color, drawMode, quick, false);
        return;
    }
    Rect C;
    RectD F;
    if (!StretchArea(srcRect, clip, destRect, mWidth, mHeight, false, C, F))
        return;
    if (!quick) {
        if (!PassesSurfaceDrawTest()) {
            // Into the bits (read back from the surface first), which drops the surface.
            if (GetBits() != nullptr)
                StretchSmooth(src, C, F, color, drawMode);
            return;
        }
        MemoryImage filtered(mApp);
        filtered.SetSize(C.width, C.height);
        filtered.StretchSmooth(src, {0, 0, C.width, C.height}, F, color, DrawMode::normal);
        // Colour and draw mode take effect here; the blit drops the memory forms when it draws.
        Blit(&filtered, C.x, C.y, {0, 0, C.width, C.height}, color, drawMode);
        return;
    }
    auto* surfaceSource = dynamic_cast<DDImage*>(src);
    if (surfaceSource != nullptr && color == Color::White && drawMode == DrawMode::normal) {
        surfaceSource->UpdateAlphaFlags();
        if (!surfaceSource->mHasAlpha && surfaceSource->GetSurface() != nullptr && GetSurface() != nullptr) {
            const platform::SurfaceRect to{C.x, C.y, C.x + C.width, C.y + C.height};
            const platform::SurfaceRect from{TruncToInt(F.x), TruncToInt(F.y), TruncToInt(F.x + F.width),
                                             TruncToInt(F.y + F.height)};
            SurfaceCopy(surfaceSource, to, from);
            if (!mLockBroken)
                DropMemoryData();
            return;
        }
    }
    if (StretchNearest(src, C, F, color, drawMode, false))
        DropMemoryData();
}

void DDImage::BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                    const Color& color, DrawMode drawMode, bool quick)
{
    ContentChanged();
    src->mDrawn = true;
    UpdateAlphaFlags();
    if (IsDirect3DTarget()) {
        if (auto* source = dynamic_cast<MemoryImage*>(src))
            mDisplay->Direct3D()->StretchBlt(source, destRect, srcRect, &clip, color, drawMode, quick, true);
        return;
    }
    Rect C;
    RectD F;
    if (StretchArea(srcRect, clip, destRect, mWidth, mHeight, true, C, F) && StretchNearest(src, C, F, color, drawMode, true))
        DropMemoryData();
}

}  // namespace Tulo
