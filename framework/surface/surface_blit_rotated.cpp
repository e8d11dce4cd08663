// The rotated blit onto a locked surface (also every blit at a fractional position): an inverse
// mapping in 16.16 over the rows of the turned rectangle's bounding box, each row clipped once
// against the source rectangle, the source sampled bilinearly at each pixel's centre with weights
// premultiplied by the samples' alpha and clamped at the rectangle's edges, so that the whole
// turned rectangle is covered. One loop per draw mode, source form,
// destination depth, colour and layout, chosen once per call.

#include "framework/image/draw_mode.h"
#include "framework/surface/dd_image.h"

#include "framework/display/display_interface.h"
#include "framework/image/rotation_rows.h"
#include "framework/surface/surface_blit_loops.h"

#include <algorithm>
#include <cmath>

namespace Tulo {

using namespace surface_loops;

namespace {

// The four samples around a source point and their weights: each its alpha times its bilinear
// share. The fractions are made odd so that every share stays a little short of exact and every
// product fits 32 bits; the weights add up to at most 254.
struct Sample {
    std::uint32_t p[4];  // top-left, top-right, bottom-left, bottom-right
    std::uint32_t w[4];
    std::uint32_t total = 0;

    [[nodiscard]] std::uint32_t Sigma(std::uint32_t mask) const
    {
        return (p[0] & mask) * w[0] + (p[1] & mask) * w[1] + (p[2] & mask) * w[2] + (p[3] & mask) * w[3];
    }
};

template <class Words>
struct Sampler {
    Words words;
    std::size_t origin;  // the source rectangle's top-left pixel
    std::size_t pitch;   // the source image's width
    int width;           // the source rectangle's
    int height;

    // (u, v): 16.16 texel coordinates, texel centres on whole numbers, from -0.5 to just under
    // width - 0.5. Samples past the rectangle's edges repeat the edge.
    void operator()(std::int32_t u, std::int32_t v, Sample& s) const
    {
        const int iu = u >> 16;
        const int iv = v >> 16;
        const std::size_t left = static_cast<std::size_t>(std::max(iu, 0));
        const std::size_t right = static_cast<std::size_t>(std::min(iu + 1, width - 1));
        const std::size_t top = origin + static_cast<std::size_t>(std::max(iv, 0)) * pitch;
        const std::size_t bottom = origin + static_cast<std::size_t>(std::min(iv + 1, height - 1)) * pitch;
        s.p[0] = words[top + left];
        s.p[1] = words[top + right];
        s.p[2] = words[bottom + left];
        s.p[3] = words[bottom + right];
        const std::uint32_t fu = (static_cast<std::uint32_t>(u) & 0xFFFEu) + 1;
        const std::uint32_t fv = (static_cast<std::uint32_t>(v) & 0xFFFEu) + 1;
        s.w[0] = (s.p[0] >> 24) * (((0x10000u - fu) * (0x10000u - fv)) >> 16) >> 16;
        s.w[1] = (s.p[1] >> 24) * (((0x10000u - fv) * fu) >> 16) >> 16;
        s.w[2] = (s.p[2] >> 24) * (((0x10000u - fu) * fv) >> 16) >> 16;
        s.w[3] = (s.p[3] >> 24) * ((fu * fv) >> 16) >> 16;
        s.total = s.w[0] + s.w[1] + s.w[2] + s.w[3];
    }
};

// Where each channel's 8-bit sum sits in a Sigma: its source mask and the position of its top
// bit.
constexpr std::uint32_t kSourceMask[3] = {0xFF0000u, 0xFF00u, 0xFFu};
constexpr int kTopBit[3] = {32, 24, 16};

struct Blend565 {  // and 555: the filtered colour in spread form over the scaled destination
    bool is565;
    std::uint32_t operator()(std::uint32_t D, const Sample& s) const
    {
        const std::uint32_t k = is565 ? kSpread565 : kSpread555;
        const std::uint32_t keep = (0x100u - s.total) >> 3;
        const std::uint32_t c = ((s.Sigma(0xFF00FFu) & 0xFF00FF00u) | (s.Sigma(0xFF00u) & 0xFF0000u)) >> 8;
        const std::uint32_t spreadColor = is565 ? ((c & 0xFC00u) << 11) + ((c >> 8) & 0xF800u) + ((c >> 3) & 0x1Fu)
                                                : ((c & 0xF800u) << 10) + ((c >> 9) & 0x7C00u) + ((c >> 3) & 0x1Fu);
        const std::uint32_t r = (((Spread(D, k) * keep) >> 5) & k) + spreadColor;
        return (r | (r >> 16)) & 0xFFFFu;
    }
};

struct Blend8888 {
    std::uint32_t operator()(std::uint32_t D, const Sample& s) const
    {
        const std::uint32_t keep = 0x100u - s.total;
        return ((((D & 0xFF00FFu) * keep + (s.Sigma(0xFF00FFu) & 0xFF00FF00u)) >> 8) & 0xFF00FFu)
               | ((((D & 0xFF00u) * keep + (s.Sigma(0xFF00u) & 0xFF0000u)) >> 8) & 0xFF00u);
    }
};

struct BlendGeneric {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t D, const Sample& s) const
    {
        const std::uint32_t keep = 0x100u - s.total;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const ChannelFormat& c = channels[static_cast<std::size_t>(i)];
            out |= (((D & c.mask) * keep) >> 8 & c.mask) + ((s.Sigma(kSourceMask[i]) >> (kTopBit[i] - c.bits)) << c.shift);
        }
        return out;
    }
};

struct BlendGenericColour {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t values[3];  // the colour's red, green, blue
    std::uint32_t alpha;
    std::uint32_t operator()(std::uint32_t D, Sample s) const
    {
        s.total = 0;
        for (std::uint32_t& w : s.w) {
            w = (w * alpha) >> 8;
            s.total += w;
        }
        const std::uint32_t keep = 0x100u - s.total;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const ChannelFormat& c = channels[static_cast<std::size_t>(i)];
            const std::uint32_t tinted = ((s.Sigma(kSourceMask[i]) >> 8) * (values[i] + 1)) >> (kTopBit[i] - c.bits);
            out |= (((D & c.mask) * keep) >> 8 & c.mask) + (tinted << c.shift);
        }
        return out;
    }
};

struct BlendAdditive {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t factors[3];  // channel x alpha / 255
    std::uint32_t operator()(std::uint32_t D, const Sample& s) const
    {
        const ChannelFormat& r = channels[0];
        const ChannelFormat& g = channels[1];
        const ChannelFormat& b = channels[2];
        // Red is cut to its width before the colour factor, green and blue after it.
        const std::uint32_t red = r.saturate[((D & r.mask) >> r.shift) + (((s.Sigma(0xFF0000u) >> (32 - r.bits)) * factors[0]) >> 8)];
        const std::uint32_t green = g.saturate[((D & g.mask) >> g.shift) + ((s.Sigma(0xFF00u) * factors[1]) >> (24 - g.bits + 8))];
        const std::uint32_t blue = b.saturate[((D & b.mask) >> b.shift) + ((s.Sigma(0xFFu) * factors[2]) >> (16 - b.bits + 8))];
        return (red << r.shift) | (green << g.shift) | (blue << b.shift);
    }
};

// Each channel times the filtered (premultiplied) colour's, as the plain multiply blit does; a
// black sample leaves the pixel as it is.
struct BlendMultiply {
    std::array<ChannelFormat, 3> channels;
    std::uint32_t operator()(std::uint32_t D, const Sample& s) const
    {
        std::uint32_t source[3];
        for (int i = 0; i < 3; ++i)
            source[i] = s.Sigma(kSourceMask[i]) >> (kTopBit[i] - channels[static_cast<std::size_t>(i)].bits);
        if ((source[0] | source[1] | source[2]) == 0)
            return D;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const ChannelFormat& c = channels[static_cast<std::size_t>(i)];
            out |= ((((D & c.mask) >> c.shift) * source[i]) >> c.bits) << c.shift;
        }
        return out;
    }
};

// The rows of the bounding box B, from (x0, y0): where each row meets the source, and the loop.
struct RotationRows {
    int x0 = 0;
    int y0 = 0;
    int rows = 0;
    std::int64_t columns = 0;
    float x = 0, y = 0, cx = 0, cy = 0;
    double cosA = 1, sinA = 0;
    int du = 0x10000, dv = 0;
};

// Each destination pixel samples the source at its centre, turned back into the source
// rectangle; the pixels whose centres fall on the rectangle are drawn.
template <class P, class Words, class Blend>
void RotateRows(const SurfaceLock& lock, const RotationRows& g, const Sampler<Words>& sampler, const Blend& blend)
{
    Sample s;
    for (int r = 0; r < g.rows; ++r) {
        const int Y = g.y0 + r;
        const float dx = static_cast<float>(static_cast<double>(g.x0) + 0.5 - g.cx - g.x);
        const float dy = static_cast<float>(static_cast<double>(Y) + 0.5 - g.cy - g.y);
        // In texel coordinates: half a texel back from the point.
        const std::int64_t u = TruncToInt((dx * g.cosA - dy * g.sinA + g.cx - 0.5) * 65536.0);
        const std::int64_t v = TruncToInt((dy * g.cosA + dx * g.sinA + g.cy - 0.5) * 65536.0);
        int first = 0;
        int last = 0;
        if (!RotatedRowRange(u + 0x8000, g.du, v + 0x8000, g.dv, sampler.width, sampler.height, g.columns, first, last))
            continue;
        auto uu = static_cast<std::int32_t>(u + std::int64_t{first} * g.du);
        auto vv = static_cast<std::int32_t>(v + std::int64_t{first} * g.dv);
        P* d = SurfaceRow<P>(lock, Y) + g.x0 + first;
        for (int i = first; i <= last; ++i, ++d, uu += g.du, vv += g.dv) {
            sampler(uu, vv, s);
            *d = static_cast<P>(blend(*d, s));
        }
    }
}

template <class P, class Words>
void RotateWith(const SurfaceLock& lock, const SurfaceFormat& f, const RotationRows& g, const Sampler<Words>& sampler,
                DrawMode drawMode, const Color& color)
{
    const ColorFactors c = FactorsOf(color);
    const auto run = [&](const auto& blend) { RotateRows<P>(lock, g, sampler, blend); };
    if (drawMode == DrawMode::additive)
        return run(BlendAdditive{f.channels, {c.cr, c.cg, c.cb}});
    if (drawMode == DrawMode::multiply)
        return run(BlendMultiply{f.channels});
    if (color != Color::White)
        return run(BlendGenericColour{f.channels, {c.red, c.green, c.blue}, c.alpha});
    if (f.redHigh && f.layout == SurfaceLayout::rgb565)
        return run(Blend565{true});
    if (f.redHigh && f.layout == SurfaceLayout::rgb555)
        return run(Blend565{false});
    if (f.redHigh && f.layout == SurfaceLayout::rgb32)
        return run(Blend8888{});
    run(BlendGeneric{f.channels});
}

}  // namespace

bool DDImage::BlitRotatedSoftware(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                                  const Color& color, DrawMode drawMode, double angle, float centerX, float centerY)
{
    Rect inside = clip;
    if (drawMode < DrawMode::normal || drawMode > DrawMode::multiply || !ClipToSurface(inside, mWidth, mHeight))
        return false;
    RectD area;
    if (!RotatedBlitBounds(&x, &y, srcRect, inside, angle, &area, centerX, centerY))
        return false;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr)
        return false;
    source->UpdateAlphaFlags();
    // The source rectangle must lie on the source; a one-pixel one is fine (its edges repeat).
    const int W = srcRect.width;
    const int H = srcRect.height;
    if (srcRect.x < 0 || srcRect.y < 0 || W <= 0 || H <= 0 || W > kMaxRotatedSourceSide || H > kMaxRotatedSourceSide
        || srcRect.x > source->GetWidth() - W || srcRect.y > source->GetHeight() - H)
        return false;

    // Unturned at a whole position the sample points fall on the pixels: that is a plain blit.
    if (angle == 0.0 && x == std::floor(x) && y == std::floor(y)) {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        Rect dest{px, py, W, H};
        if (!ClipToSurface(dest, mWidth, mHeight))
            return false;
        const Rect within{inside.x, inside.y, inside.width, inside.height};
        const std::int64_t left = std::max(dest.x, within.x), top = std::max(dest.y, within.y);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t{dest.x} + dest.width, std::int64_t{within.x} + within.width);
        const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{dest.y} + dest.height, std::int64_t{within.y} + within.height);
        if (right <= left || bottom <= top)
            return false;
        const Rect part{static_cast<int>(srcRect.x + (left - px)), static_cast<int>(srcRect.y + (top - py)),
                        static_cast<int>(right - left), static_cast<int>(bottom - top)};
        if (drawMode == DrawMode::normal)
            return BlitNormal(src, static_cast<int>(left), static_cast<int>(top), part, color);
        if (drawMode == DrawMode::additive)
            return BlitAdditive(src, static_cast<int>(left), static_cast<int>(top), part, color);
        return BlitMultiply(src, static_cast<int>(left), static_cast<int>(top), part, color);
    }

    SurfaceLockScope scope(*this);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    const SurfaceFormat f = FormatOf(lock, *mDisplay);
    if (!scope.pixels() || f.layout == SurfaceLayout::none)
        return true;

    RotationRows g;
    g.x0 = TruncToInt(area.x);
    g.y0 = TruncToInt(area.y);
    // Every pixel whose centre may fall inside the box (and the clip) is looked at.
    g.rows = std::min(TruncToInt(std::ceil(area.y + area.height)), lock.height) - g.y0;
    g.columns = std::min(TruncToInt(std::ceil(area.x + area.width)), lock.width) - g.x0;
    g.x = x;
    g.y = y;
    g.cx = centerX;
    g.cy = centerY;
    g.cosA = std::cos(angle);
    g.sinA = std::sin(angle);
    g.du = TruncToInt(g.cosA * 65536.0);
    g.dv = TruncToInt(g.sinA * 65536.0);

    const std::size_t pitch = static_cast<std::size_t>(source->GetWidth());
    const std::size_t origin = static_cast<std::size_t>(srcRect.y) * pitch + static_cast<std::size_t>(srcRect.x);
    const auto rotate = [&](const auto& words) {
        const Sampler<std::decay_t<decltype(words)>> sampler{words, origin, pitch, W, H};
        if (f.layout == SurfaceLayout::rgb32)
            RotateWith<std::uint32_t>(lock, f, g, sampler, drawMode, color);
        else
            RotateWith<std::uint16_t>(lock, f, g, sampler, drawMode, color);
    };
    if (source->IsPalettized()) {
        rotate(PaletteWords{source->mPaletteIndices.get(), source->mPaletteColors.get()});
    } else if (const std::uint32_t* bits = source->GetBits()) {
        rotate(DirectWords{bits});
    }
    return true;
}

}  // namespace Tulo
