// The additive and multiply blits onto a surface image, plain and (additive) mirrored: runs of
// black source words are skipped whole, the others added (saturating through the display's
// tables) or multiplied channel by channel, in any RGB layout through the channel masks.

#include "framework/surface/dd_image.h"

#include "framework/display/display_interface.h"
#include "framework/surface/surface_blit_loops.h"
#include "framework/surface/surface_runs.h"

#include <type_traits>

namespace Tulo {

using namespace surface_loops;

namespace {

struct AddWhite {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        std::uint32_t out = 0;
        for (const ChannelFormat& c : channels)
            out |= static_cast<std::uint32_t>(c.saturate[((d & c.mask) + (s & c.mask)) >> c.shift]) << c.shift;
        return out;
    }
};

struct AddColoured {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t factors[3];
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const ChannelFormat& c = channels[static_cast<std::size_t>(i)];
            const std::uint32_t add = (((s & c.mask) >> c.shift) * factors[i]) >> 8;
            out |= static_cast<std::uint32_t>(c.saturate[((d & c.mask) >> c.shift) + add]) << c.shift;
        }
        return out;
    }
};

// Each channel times the source's, scaled back to the channel's width. The source is taken as it
// is premultiplied, and the caller's colour does not modulate it.
struct MultiplyWhite {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const
    {
        std::uint32_t out = 0;
        for (const ChannelFormat& c : channels)
            out |= ((((d & c.mask) >> c.shift) * ((s & c.mask) >> c.shift)) >> c.bits) << c.shift;
        return out;
    }
};

// Additive white on a 32-bit surface of 8-bit channels: a saturating add of whole runs.
struct AddBytes {};

template <class P, class Words, class Op>
void BlackSkippingBlend(const SurfaceLock& lock, const BlitArea& area, bool mirrored, const Words& words,
                        const std::uint8_t* runs, const Op& op)
{
    if constexpr (std::is_same_v<Op, AddBytes> && std::is_same_v<Words, DirectWords> && sizeof(P) == 4) {
        if (!mirrored) {
            // Whole rows, black pixels kept within the loop: the runs' walk costs more than it saves.
            for (int row = 0; row < area.src.height; ++row)
                AddSaturatedRow(SurfaceRow<P>(lock, area.y + row) + area.x,
                                words.words + static_cast<std::size_t>(area.src.y + row) * area.sourcePitch +
                                    static_cast<std::size_t>(area.src.x),
                                area.src.width);
            return;
        }
    }
    ForEachRun<P>(lock, area, mirrored, runs, [&](P* dest, std::size_t offset, int n, int dir) {
        // A black run leaves the destination as it is: transparent pixels are black once
        // premultiplied, and so (in the multiply blit too) are opaque black ones. The lighting
        // images were made for this look.
        if ((words[offset] & 0xFFFFFFu) == 0)
            return;
        if constexpr (std::is_same_v<Op, AddBytes>) {
            if constexpr (std::is_same_v<Words, DirectWords> && sizeof(P) == 4) {
                if (dir == 1) {
                    AddSaturatedRun(dest, words.words + offset, n);
                    return;
                }
            }
            for (int i = 0; i < n; ++i)
                dest[dir * i] = static_cast<P>(AddSaturated(dest[dir * i], words[offset + static_cast<std::size_t>(i)]));
            return;
        } else {
            for (int i = 0; i < n; ++i)
                dest[dir * i] = static_cast<P>(op(dest[dir * i], words[offset + static_cast<std::size_t>(i)]));
        }
    });
}

enum class Combine { add, multiply };

bool CombineBlit(DDImage& dest, Image* src, int x, int y, const Rect& srcRect, const Color& color, Combine combine,
                 bool mirrored)
{
    src->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr)
        return false;
    BlitArea area{x, y, srcRect, static_cast<std::size_t>(source->GetWidth())};
    if (!ClipBlit(area.x, area.y, area.src, source->GetWidth(), source->GetHeight(), dest.GetWidth(), dest.GetHeight(),
                  mirrored))
        return false;
    BlitTarget target(dest, *source);
    if (!target.scope.locked())
        return false;
    if (!target.Ready())
        return true;
    source->UpdateAlphaFlags();
    const std::uint8_t* runs = source->GetRLAdditive(&target.native);
    if (runs == nullptr)
        return true;
    const SurfaceFormat& f = target.format;
    const std::uint32_t* words = target.words;
    const SurfaceLock& lock = target.scope.lock();
    const ColorFactors c = FactorsOf(color);
    const auto blend = [&](const auto& op) {
        WithNativeWords(*source, words, [&](const auto& w) {
            if (f.layout == SurfaceLayout::rgb32)
                BlackSkippingBlend<std::uint32_t>(lock, area, mirrored, w, runs, op);
            else
                BlackSkippingBlend<std::uint16_t>(lock, area, mirrored, w, runs, op);
        });
    };
    if (combine == Combine::multiply)
        blend(MultiplyWhite{f.channels});
    else if (color == Color::White && f.eightBitChannels())
        blend(AddBytes{});
    else if (color == Color::White)
        blend(AddWhite{f.channels});
    else
        blend(AddColoured{f.channels, {c.cr, c.cg, c.cb}});
    return true;
}

}  // namespace

bool DDImage::BlitAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color)
{
    return CombineBlit(*this, src, x, y, srcRect, color, Combine::add, false);
}

bool DDImage::BlitMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color)
{
    return CombineBlit(*this, src, x, y, srcRect, color, Combine::multiply, false);
}

bool DDImage::BlitMirroredAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color)
{
    return CombineBlit(*this, src, x, y, srcRect, color, Combine::add, true);
}

}  // namespace Tulo
