// The normal-mode blit onto a surface image: a surface copy for an opaque source that lives in a
// surface, an opaque copy of premultiplied words, the run blend of premultiplied words (also the
// mirrored blit's only path), and the uncached blend of straight pixels. One loop per path,
// destination layout and colour case, chosen once per call.

#include "framework/surface/dd_image.h"

#include "framework/display/display_interface.h"
#include "framework/surface/surface_blit_loops.h"
#include "framework/surface/surface_runs.h"

#include <cstring>
#include <type_traits>

namespace Tulo {

using namespace surface_loops;

namespace {

// --- run-blend members: what an opaque run writes and how a partial pixel is blended. The
// words are premultiplied and in the display's layout, so a white blend only scales the
// destination by what the source leaves and adds the source.

struct WhiteSpread {  // 565 and 555
    std::uint32_t k;
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const { return s & 0xFFFFu; }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t keep = (256 - (s >> 24)) >> 3;
        return Fold((Spread(d, k) * keep) >> 5 & k) + (s & 0xFFFFu);
    }
};

struct WhiteMasks16 {  // any other 16-bit layout
    std::uint32_t r, g, b;
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const { return s & 0xFFFFu; }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t keep = 256 - (s >> 24);
        return ((d & r) * keep >> 8 & r) + ((d & g) * keep >> 8 & g) + ((d & b) * keep >> 8 & b) + (s & 0xFFFFu);
    }
};

struct White32 {
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const { return s; }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const { return OverPremultiplied(d, s); }
};

struct GreySpread {  // 565 and 555, one factor for all three channels
    std::uint32_t k;
    std::uint32_t grey;   // c
    std::uint32_t alpha;  // ca
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255 && alpha == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const
    {
        return Fold(Spread(s, k) * (grey >> 3) >> 5 & k);
    }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t a = (s >> 24) * alpha / 255;
        const std::uint32_t keep = (256 - a) >> 3;
        return Fold((Spread(d, k) * keep + Spread(s, k) * (grey >> 3)) >> 5 & k);
    }
};

struct Grey32 {
    std::uint32_t grey;
    std::uint32_t alpha;
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255 && alpha == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const
    {
        return ((s & 0xFF00FFu) * grey >> 8 & 0xFF00FFu) + ((s & 0xFF00u) * grey >> 8 & 0xFF00u);
    }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t keep = 256 - (s >> 24) * alpha / 255;
        return (((d & 0xFF00FFu) * keep + (s & 0xFF00FFu) * grey) >> 8 & 0xFF00FFu)
               + (((d & 0xFF00u) * keep + (s & 0xFF00u) * grey) >> 8 & 0xFF00u);
    }
};

struct Coloured {  // a colour that is not grey, or grey on another 16-bit layout
    std::uint32_t masks[3];
    std::uint32_t factors[3];
    std::uint32_t alpha;
    [[nodiscard]] bool OpaqueRun(std::uint32_t a) const { return a == 255 && alpha == 255; }
    [[nodiscard]] std::uint32_t Opaque(std::uint32_t, std::uint32_t s) const
    {
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out += (s & masks[i]) * factors[i] >> 8 & masks[i];
        return out;
    }
    [[nodiscard]] std::uint32_t Partial(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t keep = 256 - (s >> 24) * alpha / 255;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out += ((d & masks[i]) * keep + (s & masks[i]) * factors[i]) >> 8 & masks[i];
        return out;
    }
};

template <class P, class Words, class Member>
void RunBlend(const SurfaceLock& lock, const BlitArea& area, bool mirrored, const Words& words,
              const std::uint8_t* runs, const Member& member)
{
    ForEachRun<P>(lock, area, mirrored, runs, [&](P* dest, std::size_t offset, int n, int dir) {
        const std::uint32_t a = words[offset] >> 24;
        if (a == 0)
            return;

        if (member.OpaqueRun(a)) {
            for (int i = 0; i < n; ++i)
                dest[dir * i] = static_cast<P>(member.Opaque(dest[dir * i], words[offset + static_cast<std::size_t>(i)]));
        } else {
            for (int i = 0; i < n; ++i)
                dest[dir * i] = static_cast<P>(member.Partial(dest[dir * i], words[offset + static_cast<std::size_t>(i)]));
        }
    });
}

// Picks the member for the layout and the colour, once per call.
template <class Words>
void RunBlendFor(const SurfaceLock& lock, const SurfaceFormat& f, const BlitArea& area, bool mirrored,
                 const Words& words, const std::uint8_t* runs, const Color& color)
{
    const bool is32 = f.layout == SurfaceLayout::rgb32;
    const bool spread = f.layout == SurfaceLayout::rgb565 || f.layout == SurfaceLayout::rgb555;
    const std::uint32_t k = f.layout == SurfaceLayout::rgb565 ? kSpread565 : kSpread555;
    const auto run16 = [&](const auto& member) { RunBlend<std::uint16_t>(lock, area, mirrored, words, runs, member); };
    const auto run32 = [&](const auto& member) { RunBlend<std::uint32_t>(lock, area, mirrored, words, runs, member); };
    if (color == Color::White) {
        if (is32)
            run32(White32{});
        else if (spread)
            run16(WhiteSpread{k});
        else
            run16(WhiteMasks16{f.red().mask, f.green().mask, f.blue().mask});
        return;
    }
    const ColorFactors c = FactorsOf(color);
    if (c.Grey() && is32)
        return run32(Grey32{c.cr, c.alpha});
    if (c.Grey() && spread)
        return run16(GreySpread{k, c.cr, c.alpha});
    const Coloured member{{f.red().mask, f.green().mask, f.blue().mask}, {c.cr, c.cg, c.cb}, c.alpha};
    if (is32)
        run32(member);
    else
        run16(member);
}

// --- uncached members: straight pixels blended by their own alpha, every pixel computed ---

template <class P, class Pixels, class Blend>
void UncachedBlend(const SurfaceLock& lock, const BlitArea& area, const Pixels& pixels, const Blend& blend)
{
    ForEachPixel<P>(lock, area, [&](P* d, std::size_t offset) { *d = static_cast<P>(blend(*d, pixels[offset])); });
}

struct UncachedSpread {  // 565 or 555 with red at the top: the source built in spread form
    bool is565;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t k = is565 ? kSpread565 : kSpread555;
        const std::uint32_t t = is565 ? ((s & 0xFC00u) << 11) + ((s >> 8) & 0xF800u) + ((s >> 3) & 0x1Fu)
                                      : ((s & 0xF800u) << 10) + ((s >> 9) & 0x7C00u) + ((s >> 3) & 0x1Fu);
        const std::uint32_t u = Spread(d, k);
        return Fold(((((t - u) * (s >> 27)) >> 5) + u) & k);
    }
};

struct Uncached8888 {  // 32 bits with red at the top
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t a = s >> 24;
        return ((((((s & 0xFF00FFu) - (d & 0xFF00FFu)) * a) >> 8) + (d & 0xFF00FFu)) & 0xFF00FFu)
               | ((((((s & 0xFF00u) - (d & 0xFF00u)) * a) >> 8) + (d & 0xFF00u)) & 0xFF00u);
    }
};

struct UncachedMasks {  // any layout through the masks
    std::uint32_t masks[3];
    bool is16;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        const std::uint32_t a = s >> 24;
        const std::uint32_t keep = 256 - a;
        const std::uint32_t values[3] = {(s >> 16) & 0xFFu, (s >> 8) & 0xFFu, s & 0xFFu};
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t m = masks[i];
            out += is16 ? ((((values[i] * a * m) >> 8) + (d & m) * keep + (m >> 1)) >> 8 & m)
                        : (((((values[i] * a) >> 8) * m + (d & m) * keep + (m >> 1)) >> 8) & m);
        }
        return out;
    }
};

template <class Pixels>
void UncachedFor(const SurfaceLock& lock, const SurfaceFormat& f, const BlitArea& area, const Pixels& pixels)
{
    const UncachedMasks masks{{f.red().mask, f.green().mask, f.blue().mask}, f.layout != SurfaceLayout::rgb32};
    if (f.layout == SurfaceLayout::rgb32) {
        if (f.redHigh)
            UncachedBlend<std::uint32_t>(lock, area, pixels, Uncached8888{});
        else
            UncachedBlend<std::uint32_t>(lock, area, pixels, masks);
    } else if (f.redHigh && (f.layout == SurfaceLayout::rgb565 || f.layout == SurfaceLayout::rgb555)) {
        UncachedBlend<std::uint16_t>(lock, area, pixels, UncachedSpread{f.layout == SurfaceLayout::rgb565});
    } else {
        UncachedBlend<std::uint16_t>(lock, area, pixels, masks);
    }
}

// --- the opaque copy: premultiplied words written as they are ---

template <class P, class Words>
void OpaqueCopy(const SurfaceLock& lock, const BlitArea& area, const Words& words, bool skipTransparent)
{
    if constexpr (sizeof(P) == 4 && std::is_same_v<Words, DirectWords>) {
        if (!skipTransparent) {
            // Whole rows: the words are the surface's pixels already.
            for (int row = 0; row < area.src.height; ++row)
                std::memcpy(SurfaceRow<P>(lock, area.y + row) + area.x,
                            words.words + static_cast<std::size_t>(area.src.y + row) * area.sourcePitch + area.src.x,
                            static_cast<std::size_t>(area.src.width) * sizeof(P));
            return;
        }
    }
    if (skipTransparent)
        ForEachPixel<P>(lock, area, [&](P* d, std::size_t offset) {
            const std::uint32_t s = words[offset];
            if ((s >> 24) != 0)
                *d = static_cast<P>(s);
        });
    else
        ForEachPixel<P>(lock, area, [&](P* d, std::size_t offset) { *d = static_cast<P>(words[offset]); });
}

// The source as a memory image, with its alpha flags brought up to date; null for other images.
MemoryImage* Prepared(Image* src)
{
    src->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source != nullptr)
        source->UpdateAlphaFlags();
    return source;
}

// The commonest blend, white onto 32 bits from words held one per pixel, goes row by row.
void OverRows(const SurfaceLock& lock, const BlitArea& area, const std::uint32_t* words)
{
    for (int row = 0; row < area.src.height; ++row)
        OverPremultipliedRow(SurfaceRow<std::uint32_t>(lock, area.y + row) + area.x,
                             words + static_cast<std::size_t>(area.src.y + row) * area.sourcePitch + area.src.x,
                             area.src.width);
}

// The run blend shared by the normal and the mirrored blit.
bool RunBlendBlit(DDImage& dest, MemoryImage& source, const BlitArea& area, bool mirrored, const Color& color)
{
    const BlitTarget target(dest, source);
    if (!target.scope.locked())
        return false;
    if (!target.Ready())
        return true;
    const SurfaceLock& lock = target.scope.lock();
    if (!mirrored && target.format.layout == SurfaceLayout::rgb32 && color == Color::White && !source.IsPalettized()) {
        OverRows(lock, area, target.words);
        return true;
    }
    const std::uint8_t* runs = source.GetRLAlpha();
    if (runs == nullptr)
        return true;
    WithNativeWords(source, target.words,
                    [&](const auto& w) { RunBlendFor(lock, target.format, area, mirrored, w, runs, color); });
    return true;
}

}  // namespace

bool DDImage::BlitNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* source = Prepared(src);
    if (source == nullptr)
        return false;
    auto* surfaceSource = dynamic_cast<DDImage*>(source);
    const bool sourceInSurface = surfaceSource != nullptr && surfaceSource->mSurface != nullptr;
    const bool white = color == Color::White;

    BlitArea area{x, y, srcRect, static_cast<std::size_t>(source->GetWidth())};
    if (!ClipBlit(area.x, area.y, area.src, source->GetWidth(), source->GetHeight(), mWidth, mHeight, false))
        return false;

    if (source->mVolatile && !sourceInSurface && white) {
        SurfaceLockScope scope(*this);
        if (!scope.locked())
            return false;
        const SurfaceFormat f = FormatOf(scope.lock(), *mDisplay);
        if (!scope.pixels() || f.layout == SurfaceLayout::none)
            return true;
        if (source->IsPalettized()) {
            UncachedFor(scope.lock(), f, area, PaletteWords{source->mPaletteIndices.get(), source->mPaletteColors.get()});
        } else if (const std::uint32_t* bits = source->GetBits()) {
            UncachedFor(scope.lock(), f, area, DirectWords{bits});
        }
        return true;
    }
    if (!source->mHasAlpha && white) {
        // An opaque source held in a surface is copied by the display device, unless it would
        // come from video memory into a surface in system memory.
        if (sourceInSurface && !(!mVideoMemory && surfaceSource->mVideoMemory)) {
            if (GetSurface() == nullptr)
                return false;
            SurfaceCopy(surfaceSource, {area.x, area.y, area.x + area.src.width, area.y + area.src.height},
                        {area.src.x, area.src.y, area.src.x + area.src.width, area.src.y + area.src.height});
            return true;
        }
        SurfaceLockScope scope(*this);
        if (!scope.locked())
            return false;
        const SurfaceFormat f = FormatOf(scope.lock(), *mDisplay);
        const NativePixelFormat native = NativeFormatOf(*mDisplay);
        const std::uint32_t* words = scope.pixels() ? source->GetNativeAlpha(&native) : nullptr;
        if (words == nullptr || f.layout == SurfaceLayout::none)
            return true;
        const bool skip = source->mHasTrans;
        WithNativeWords(*source, words, [&](const auto& w) {
            if (f.layout == SurfaceLayout::rgb32)
                OpaqueCopy<std::uint32_t>(scope.lock(), area, w, skip);
            else
                OpaqueCopy<std::uint16_t>(scope.lock(), area, w, skip);
        });
        return true;
    }
    return RunBlendBlit(*this, *source, area, false, color);
}

bool DDImage::BlitMirroredNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color)
{
    MemoryImage* source = Prepared(src);
    if (source == nullptr)
        return false;
    BlitArea area{x, y, srcRect, static_cast<std::size_t>(source->GetWidth())};
    if (!ClipBlit(area.x, area.y, area.src, source->GetWidth(), source->GetHeight(), mWidth, mHeight, true))
        return false;
    return RunBlendBlit(*this, *source, area, true, color);
}

void DDImage::SurfaceCopy(DDImage* source, const platform::SurfaceRect& dest, const platform::SurfaceRect& src)
{
    platform::Surface* from = source->GetSurface();
    if (mSurface == nullptr || from == nullptr)
        return;
    const bool relock = mLockCount > 0 && !mLockBroken;
    if (relock)
        mSurface->unlock();
    platform::BltOptions options;
    // The source's transparent pixels carry its colour key.
    options.source_color_key = source->mHasTrans && from->color_key().has_value();
    (void)mSurface->blt(&dest, from, &src, options);
    if (relock) {
        platform::LockedArea area;
        if (platform::failed(mSurface->lock(nullptr, area))) {
            // Nothing may write through the old pointer: every loop draws nothing until the
            // count returns to 0.
            mLock.bits = nullptr;
            mLockBroken = true;
        } else {
            mLock.bits = area.bits;
            mLock.pitch = area.pitch;
        }
    }
}

}  // namespace Tulo
