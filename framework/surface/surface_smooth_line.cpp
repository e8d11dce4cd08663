// Anti-aliased lines written straight into the locked surface of a surface image: two pixels
// across the minor axis with complementary weights from a 16.16 error term.

#include "framework/surface/dd_image.h"

#include "framework/display/display_interface.h"
#include "framework/image/smooth_line_setup.h"
#include "framework/surface/surface_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tulo {

namespace {

// Weighted blends of the colour term C into a pixel; the weight w runs from 0 to 255. A colour
// alpha below 255 scales every weight first.
struct Blend32 {
    std::uint32_t color;
    std::uint32_t alpha;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t w) const
    {
        if (alpha != 255)
            w = (w * (alpha + 1)) >> 8;
        const std::uint32_t k = 256 - w;
        return ((((color & 0xFF00FFu) * w + (d & 0xFF00FFu) * k) >> 8) & 0xFF00FFu)
               | ((((color & 0xFF00u) * w + (d & 0xFF00u) * k) >> 8) & 0xFF00u);
    }
};

struct BlendMasks {
    std::uint32_t color;
    std::uint32_t alpha;
    std::uint32_t masks[3];
    std::uint32_t operator()(std::uint32_t d, std::uint32_t w) const
    {
        if (alpha != 255)
            w = (w * (alpha + 1)) >> 8;
        const std::uint32_t k = 256 - w;
        std::uint32_t out = 0;
        for (const std::uint32_t m : masks)
            out |= (((color & m) * w + (d & m) * k) >> 8) & m;
        return out;
    }
};

// 565 and 555: one multiply for all three channels through the spread form; the weights are cut
// to 5 bits.
struct BlendSpread {
    std::uint32_t spreadColor;
    std::uint32_t alpha;
    std::uint32_t k;
    std::uint32_t operator()(std::uint32_t d, std::uint32_t w) const
    {
        std::uint32_t source = w >> 3;
        std::uint32_t dest = (256 - w) >> 3;
        if (alpha != 255) {
            const std::uint32_t t = w * (alpha + 1);
            source = t >> 11;
            dest = (256 - (t >> 8)) >> 3;
        }
        const std::uint32_t a = ((spreadColor * source) >> 5) & k;
        const std::uint32_t b = ((Spread(d, k) * dest) >> 5) & k;
        return (Fold(a) + Fold(b)) & 0xFFFFu;
    }
};

template <class P, class BlendFn>
void WalkSmoothLine(const SurfaceLock& lock, double x1, double y1, double x2, double y2, const BlendFn& blend)
{
    // The far end comes as the walk reaches it, by its whole-pixel corner.
    [[maybe_unused]] const auto [sx1, sy1, sx2, sy2, xi1, yi1, xi2, yi2, DX, DY, dx, dy, columnStep] = SetUpSmoothLine(x1, y1, x2, y2);
    const auto put = [&](int x, int y, std::uint32_t w) {
        P* p = SurfaceRow<P>(lock, y) + x;
        *p = static_cast<P>(blend(*p, w));
    };
    const auto weight = [](std::uint32_t e) { return 255 - ((e >> 8) & 255); };
    // The walk only ever moves down or one column along columnStep: a line whose fraction runs
    // the other way inside one row or column keeps to it (its step would be negative).
    const auto stepOf = [](double along, double across) { return std::max(TruncToInt(along / across * 65536.0), 0); };

    std::uint32_t e = static_cast<std::uint32_t>(TruncToInt(std::fabs(sx1 - xi1) * std::fabs(sy1 - yi1) * 65536.0));
    int x = xi1;
    int y = yi1;
    put(x, y, weight(e));
    if (DX < DY) {
        const std::uint32_t step = static_cast<std::uint32_t>(stepOf(dx, dy));
        for (int i = 0; i < DY - 1; ++i) {
            e += step;
            if (e >= 0x10000u) {
                e &= 0xFFFFu;
                x += columnStep;
            }
            ++y;
            put(x, y, weight(e));
            const int neighbour = x + columnStep;
            if (neighbour >= 0 && neighbour < lock.width)
                put(neighbour, y, 255 - weight(e));
        }
    } else if (DX > 0) {
        const std::uint32_t step = static_cast<std::uint32_t>(stepOf(dy, dx));
        for (int i = 0; i < DX - 1; ++i) {
            e += step;
            if (e >= 0x10000u) {
                e &= 0xFFFFu;
                ++y;
            }
            x += columnStep;
            put(x, y, weight(e));
            if (y < lock.height - 1)
                put(x, y + 1, 255 - weight(e));
        }
    }
    put(xi2, yi2, weight(e));
}

}  // namespace

bool DDImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    SurfaceLockScope scope(*this);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    if (!scope.pixels() || !ClipLineToSurface(x1, y1, x2, y2, lock.width, lock.height))
        return true;
    const SurfaceFormat f = FormatOf(lock, *mDisplay);
    const ColorFactors c = FactorsOf(color);
    const std::uint32_t term = OpaqueTerm(f, c);
    switch (f.layout) {
    case SurfaceLayout::rgb32:
        WalkSmoothLine<std::uint32_t>(lock, x1, y1, x2, y2, Blend32{term, c.alpha});
        break;
    case SurfaceLayout::rgb565:
        WalkSmoothLine<std::uint16_t>(lock, x1, y1, x2, y2, BlendSpread{Spread(term, kSpread565), c.alpha, kSpread565});
        break;
    case SurfaceLayout::rgb555:
        WalkSmoothLine<std::uint16_t>(lock, x1, y1, x2, y2, BlendSpread{Spread(term, kSpread555), c.alpha, kSpread555});
        break;
    case SurfaceLayout::other16:
        WalkSmoothLine<std::uint16_t>(lock, x1, y1, x2, y2,
                                      BlendMasks{term, c.alpha, {f.red().mask, f.green().mask, f.blue().mask}});
        break;
    case SurfaceLayout::none:
        break;
    }
    return true;
}

}  // namespace Tulo
