// The blit loops against a plain per-pixel reference of the same formulas, over seeded random
// images, positions, sizes, colours and alphas: the fast loops must not change a single pixel.

#include "framework/image/blit_rows.h"
#include "framework/image/memory_image.h"
#include "framework/image/pixel_blend.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using Tulo::Color;
using Tulo::MemoryImage;
using Tulo::Rect;
using Words = std::vector<std::uint32_t>;

namespace {

class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
    bool OneIn(int n) { return Next() % static_cast<std::uint32_t>(n) == 0; }

private:
    std::uint32_t m_state;
};

// Alpha in runs of the three classes (0, 255, between), as sprites have them, changing one pixel in
// runLength on average (long runs are cut into several of 255); colours either free or from a few
// entries so that the image can be made palettised.
Words RandomPixels(Random& random, int count, bool fewColours, int runLength = 4)
{
    Words pixels(static_cast<std::size_t>(count));
    std::uint32_t alpha = 255;
    Words colours;
    for (int i = 0; i < 12; ++i)
        colours.push_back(random.Next() << 8 | random.Next() >> 16);
    for (auto& p : pixels) {
        if (random.OneIn(runLength)) {
            const int kind = random.Between(0, 2);
            alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint32_t>(random.Between(1, 254));
        }
        p = fewColours ? colours[random.Next() % colours.size()] : (alpha << 24 | (random.Next() & 0xFFFFFF));
    }
    return pixels;
}

std::uint32_t Channel(const Color& c, int shift)
{
    const int v = shift == 16 ? c.GetRed() : shift == 8 ? c.GetGreen() : c.GetBlue();
    return static_cast<std::uint32_t>(v) & 0xFF;
}

// One pixel of each loop, as the formulas read.
std::uint32_t RunBlend(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t a = s >> 24;
    return 0xFF000000u | ((((d & 0x00FF00FFu) * (256 - a) >> 8) + ((s & 0x00FF00FFu) * a >> 8)) & 0x00FF00FFu) |
           ((((d & 0x0000FF00u) * (256 - a) >> 8) + ((s & 0x0000FF00u) * a >> 8)) & 0x0000FF00u);
}

std::uint32_t Over(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 0)
        return d;
    const std::uint32_t na = (255 - da) * sa / 255 + da;
    const std::uint32_t sw = sa * 255 / na;
    return na << 24 | ((((d & 0x00FF00FFu) * (256 - sw) >> 8) + ((s & 0x00FF00FFu) * sw >> 8)) & 0x00FF00FFu) |
           ((((d & 0x0000FF00u) * (256 - sw) >> 8) + ((s & 0x0000FF00u) * sw >> 8)) & 0x0000FF00u);
}

std::uint32_t Modulated(std::uint32_t d, std::uint32_t s, const Color& color)
{
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    const std::uint32_t cr = Channel(color, 16), cg = Channel(color, 8), cb = Channel(color, 0);
    const std::uint32_t a = (s >> 24) * ca / 255, da = d >> 24;
    if (a == 0)
        return d;
    const std::uint32_t na = (255 - da) * a / 255 + da;
    const std::uint32_t sw = a * 255 / na, dw = 256 - sw;
    std::uint32_t out = na << 24;
    if (cr == cg && cg == cb) {
        out |= (((d & 0x00FF00FFu) * dw >> 8) + ((((s & 0x00FF00FFu) * cr >> 8) & 0x00FF00FFu) * sw >> 8)) & 0x00FF00FFu;
        out |= (((d & 0x0000FF00u) * dw >> 8) + ((s & 0x0000FF00u) * cr * sw >> 16)) & 0x0000FF00u;
    } else {
        out |= (((d & 0xFFu) * dw >> 8) + ((s & 0xFFu) * sw * cb >> 16)) & 0xFFu;
        out |= (((d & 0xFF00u) * dw >> 8) + ((s & 0xFF00u) * sw * cg >> 16)) & 0xFF00u;
        out |= (((d & 0xFF0000u) * dw >> 8) + ((((s & 0xFF0000u) * sw) >> 8) * cr >> 8)) & 0xFF0000u;
    }
    return out;
}

// Each channel's field in its place: weighted, shifted down, added through the clamp table.
std::uint32_t Additive(std::uint32_t d, std::uint32_t s, const Color& color, bool useAlpha)
{
    const bool white = color == Color::White;
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    const auto& clamp = Tulo::pixel::AddClampTable();
    std::uint32_t out = d & 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        std::uint32_t field = s & (0xFFu << shift);
        if (!white)
            field = field * (Channel(color, shift) * ca / 255) >> 8;
        if (useAlpha)
            field = field * (s >> 24) >> 8;
        out |= static_cast<std::uint32_t>(clamp[((d >> shift) & 0xFF) + ((field >> shift) & 0xFF)]) << shift;
    }
    return out;
}

// The blit in the plain order: the clipped rectangle row by row, left to right, reading the
// source as it stands when the pixel is drawn (the same buffer when an image is drawn onto itself).
void ReferenceBlit(Words& dest, int destW, int destH, const Words* source, int srcW, int srcH, const Words& runs,
                   int x, int y, Rect s, const Color& color, int mode, bool destOpaque, bool srcHasAlpha)
{
    const Words& src = source != nullptr ? *source : dest;
    const int x0 = std::max({s.x, 0, s.x - x}), y0 = std::max({s.y, 0, s.y - y});
    const int x1 = std::min({s.x + s.width, srcW, s.x + destW - x}), y1 = std::min({s.y + s.height, srcH, s.y + destH - y});
    const bool white = color == Color::White;
    for (int sy = y0; sy < y1; ++sy) {
        const auto at = [&](int sx) { return static_cast<std::size_t>(sy) * srcW + static_cast<std::size_t>(sx); };
        const auto out = [&](int sx) -> std::uint32_t& {
            return dest[static_cast<std::size_t>(sy - s.y + y) * destW + static_cast<std::size_t>(sx - s.x + x)];
        };
        if (mode == 0 && white && destOpaque) {
            for (int sx = x0; sx < x1;) {
                const int n = std::min<int>(runs[at(sx)], x1 - sx);
                const std::uint32_t a = src[at(sx)] >> 24;
                for (int k = sx; k < sx + n; ++k)
                    if (a == 255)
                        out(k) = src[at(k)];
                    else if (a != 0)
                        out(k) = RunBlend(out(k), src[at(k)]);
                sx += n;
            }
            continue;
        }
        for (int sx = x0; sx < x1; ++sx) {
            std::uint32_t& d = out(sx);
            const std::uint32_t p = src[at(sx)];
            if (mode == 1)
                d = Additive(d, p, color, srcHasAlpha);
            else if (mode == 0)
                d = white ? Over(d, p) : Modulated(d, p, color);
        }
    }
}

Color RandomColor(Random& random)
{
    switch (random.Between(0, 3)) {
    case 0:
        return Color::White;
    case 1: {
        const int v = random.Between(0, 255);
        return Color(v, v, v, random.Between(0, 255));
    }
    default:
        return Color(random.Between(0, 255), random.Between(0, 255), random.Between(0, 255), random.Between(0, 255));
    }
}

}  // namespace

TEST(BlitReference, RandomBlitsGiveTheReferencePixels)
{
    const std::uint32_t seeds[] = {1, 2, 3, 17, 99, 1234, 40503, 777777, 0xDEADBEEF, 0x5EED5EED};
    for (const std::uint32_t seed : seeds) {
        Random random(seed);
        for (int trial = 0; trial < 60; ++trial) {
            const bool self = random.OneIn(8);
            const bool palettised = !self && random.OneIn(4);
            const bool longRuns = random.OneIn(3);
            const int srcW = random.Between(1, longRuns ? 800 : 300), srcH = random.Between(1, 12);
            const bool fullRows = random.OneIn(4);  // whole rows of images of one width
            const int destW = self || fullRows ? srcW : random.Between(1, longRuns ? 800 : 300);
            const int destH = self ? srcH : random.Between(1, 12);
            Words srcPixels = RandomPixels(random, srcW * srcH, palettised, longRuns ? 500 : 4);
            const bool opaqueSource = !palettised && random.OneIn(4);  // copied whole by the run-length loop
            if (opaqueSource)
                for (auto& p : srcPixels)
                    p |= 0xFF000000u;
            Words destPixels = RandomPixels(random, destW * destH, false);
            Rect s{random.Between(-5, srcW), random.Between(-2, srcH), random.Between(0, srcW + 5),
                   random.Between(0, srcH + 2)};
            int x = random.Between(-20, destW);
            const int y = random.Between(-3, destH);
            if (fullRows) {
                s.x = 0;
                s.width = srcW;
                x = 0;
            }
            // Each loop as often as the others: run lengths, alpha-over, modulated, additive.
            const int loop = trial % 4;
            Color color = RandomColor(random);
            if (loop < 2)
                color = Color::White;
            else if (loop == 2 && color == Color::White)
                color = Color(255, 255, 255, 254);
            const int mode = loop == 3 ? 1 : 0;
            const bool destOpaque = loop == 0 || (loop > 1 && random.OneIn(2));
            // An image drawn onto itself that is opaque throughout, by its computed flags.
            const bool opaqueSelf = self && loop == 0 && opaqueSource;
            if (opaqueSelf)
                for (auto& p : destPixels)
                    p |= 0xFF000000u;
            const bool srcHasAlpha = random.OneIn(2);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << (self ? " self" : "")
                                            << (palettised ? " palettised" : "") << " mode " << mode << " at " << x
                                            << ',' << y << " from " << s.x << ',' << s.y << ' ' << s.width << 'x'
                                            << s.height);

            MemoryImage dest(nullptr);
            dest.AssignBits(destPixels.data(), destW, destH, random.OneIn(2));  // flags computed or stale, then forced
            if (!opaqueSelf)
                dest.ForceAlphaFlags(false, !destOpaque);
            MemoryImage other(nullptr);
            MemoryImage& src = self ? dest : other;
            if (!self) {
                other.AssignBits(srcPixels.data(), srcW, srcH, false);
                if (palettised) {
                    ASSERT_TRUE(other.Palletize());
                }
            }
            const std::uint8_t* runBytes = src.GetRLAlpha();
            const Words runs(runBytes, runBytes + static_cast<std::size_t>(srcW) * srcH);
            if (mode == 1)  // the additive loop weighs by the flag as it stands
                src.ForceAlphaFlags(false, self ? !destOpaque : srcHasAlpha);

            Words expect = destPixels;
            ReferenceBlit(expect, destW, destH, self ? nullptr : &srcPixels, srcW, srcH, runs, x, y, s, color, mode,
                          destOpaque, src.mHasAlpha);
            dest.Blit(&src, x, y, s, color, static_cast<Tulo::DrawMode>(mode));
            ASSERT_EQ(Tulo::testing::Pixels(dest), expect);
        }
    }
}

// Every pair of source and destination alpha through the two blending loops, channels random.
TEST(BlitReference, EveryAlphaPairBlendsAsTheFormulas)
{
    Random random(4242);
    Words src(256 * 256), dest(256 * 256);
    for (std::uint32_t sa = 0; sa < 256; ++sa)
        for (std::uint32_t da = 0; da < 256; ++da) {
            src[sa * 256 + da] = sa << 24 | (random.Next() & 0xFFFFFF);
            dest[sa * 256 + da] = da << 24 | (random.Next() & 0xFFFFFF);
        }
    Words over = dest, blended = dest;
    Tulo::pixel::BlitOverRow(over.data(), src.data(), static_cast<int>(src.size()));
    std::vector<std::uint8_t> oneRun(src.size(), 1);
    Tulo::pixel::BlitRunsRow(blended.data(), src.data(), oneRun.data(), static_cast<int>(src.size()));
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint32_t a = src[i] >> 24;
        ASSERT_EQ(over[i], Over(dest[i], src[i])) << i;
        ASSERT_EQ(blended[i], a == 255 ? src[i] : a == 0 ? dest[i] : RunBlend(dest[i], src[i])) << i;
    }
}

// Every tint weight with every source alpha through the four variants of the additive loop: the
// alphas mixed pixel by pixel, and in runs of 8 opaque, clear or mixed pixels (whole vectors of one
// kind), with channels of 0 and 1 among the opaque ones.
TEST(BlitReference, EveryTintAndAlphaAddsAsTheFormulas)
{
    Random random(99);
    Words mixed(256 * 256), runs(256 * 256), dest(256 * 256);
    for (std::uint32_t i = 0; i < mixed.size(); ++i) {
        mixed[i] = (i & 0xFF) << 24 | (random.Next() & 0xFFFFFF);
        const std::uint32_t run = i / 8 % 4;
        const std::uint32_t alpha = run == 0 || run == 3 ? 0xFF : run == 1 ? 0 : i & 0xFF;
        const std::uint32_t rgb = i % 3 == 0 ? 0x000100 | (random.Next() & 0xFF0000) : random.Next() & 0xFFFFFF;
        runs[i] = alpha << 24 | rgb;
        dest[i] = random.Next() << 8 | (random.Next() & 0xFF);
    }
    for (const Words* source : {&mixed, &runs}) {
        for (const bool useAlpha : {false, true})
            for (int k = 0; k < 256; k += 5) {
                const Color color = k == 255 ? Color::White : Color(k, 255 - k, (k * 7) & 0xFF, 255 - k / 2);
                const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha());
                Tulo::pixel::AddWeights weights;
                weights.tinted = !(color == Color::White);
                weights.useAlpha = useAlpha;
                weights.kr = Channel(color, 16) * ca / 255;
                weights.kg = Channel(color, 8) * ca / 255;
                weights.kb = Channel(color, 0) * ca / 255;
                const Words& src = *source;
                Words got = dest;
                Tulo::pixel::BlitAddRow(got.data(), src.data(), static_cast<int>(src.size()), weights);
                for (std::size_t i = 0; i < src.size(); ++i)
                    ASSERT_EQ(got[i], Additive(dest[i], src[i], color, useAlpha))
                        << (source == &runs ? "runs" : "mixed") << " k " << k << " pixel " << i;
            }
    }
}

// Every pair of source and destination alpha through the tinted loop, for grey and coloured
// tints of several alphas, and every pair of fill and destination alpha through the fill loop.
TEST(BlitReference, EveryAlphaPairTintsAndFillsAsTheFormulas)
{
    Random random(977);
    Words src(256 * 256), dest(256 * 256);
    for (std::uint32_t sa = 0; sa < 256; ++sa)
        for (std::uint32_t da = 0; da < 256; ++da) {
            src[sa * 256 + da] = sa << 24 | (random.Next() & 0xFFFFFF);
            dest[sa * 256 + da] = da << 24 | (random.Next() & 0xFFFFFF);
        }
    for (const Color& color : {Color(200, 100, 50, 200), Color(90, 90, 90, 255), Color(255, 255, 255, 1), Color(0, 255, 7, 128)}) {
        SCOPED_TRACE(testing::Message() << "tint " << std::hex << color.ToInt());
        const Tulo::pixel::TintWeights tint{static_cast<std::uint32_t>(color.GetAlpha()), Channel(color, 16), Channel(color, 8),
                                            Channel(color, 0)};
        Words opaque = dest;  // a destination opaque throughout takes a shorter road
        for (auto& p : opaque)
            p |= 0xFF000000u;
        for (const Words* onto : {&dest, &opaque}) {
            Words tinted = *onto;
            Tulo::pixel::BlitTintedRow(tinted.data(), src.data(), static_cast<int>(src.size()), tint);
            for (std::size_t i = 0; i < src.size(); ++i)
                ASSERT_EQ(tinted[i], Modulated((*onto)[i], src[i], color)) << i;
        }
    }
    for (std::uint32_t ca = 0; ca < 255; ++ca) {
        const std::uint32_t colour = random.Next() & 0xFFFFFF;
        Words filled(dest.begin(), dest.begin() + 256);
        Tulo::pixel::FillOverRow(filled.data(), 256, colour, ca);
        for (std::size_t i = 0; i < filled.size(); ++i) {
            const std::uint32_t d = dest[i];
            const Tulo::pixel::AlphaOver w = Tulo::pixel::ComputeAlphaOver(ca, d >> 24);
            const std::uint32_t expect = (w.na << 24) | ((((d & 0x00FF00FFu) * w.dw + (colour & 0x00FF00FFu) * w.sw) >> 8) & 0x00FF00FFu) |
                                         ((((d & 0x0000FF00u) * w.dw + (colour & 0x0000FF00u) * w.sw) >> 8) & 0x0000FF00u);
            ASSERT_EQ(filled[i], expect) << "fill alpha " << ca << " at " << i;
        }
    }
}

// The rows both loop tests sweep: odd and even widths, each end at every offset within a vector,
// the alphas in runs of one class or changing pixel by pixel. Stops at the first fatal failure.
struct RowCase {
    int width, destOffset, srcOffset, runLength, span;
};

template <class Check>
void ForEachRowCase(Check check)
{
    const int widths[] = {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 33, 63, 64, 65, 100, 257};
    const int offsets[] = {0, 1, 2, 3, 5, 8, 15};
    for (const int runLength : {1, 4, 16, 40})
        for (const int width : widths)
            for (const int destOffset : offsets)
                for (const int srcOffset : {0, 3, 16}) {
                    SCOPED_TRACE(testing::Message() << "width " << width << " dest at " << destOffset << " source at "
                                                    << srcOffset << " runs of " << runLength);
                    check(RowCase{width, destOffset, srcOffset, runLength, width + 32});
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
}

// Every build of the additive loop that this processor runs against the portable one, over rows of
// odd and even widths starting at every offset within a vector, with alphas in runs of one class
// (whole vectors clear, opaque or mixed) and changing pixel by pixel; the portable one against the
// formula. The destination's pixels before and after the row must stay as they were.
TEST(BlitReference, EveryAdditiveLoopAddsAsThePortableOne)
{
    using Tulo::pixel::AddLoop;
    Random random(2024);
    ForEachRowCase([&](const RowCase& row) {
                    const auto [width, destOffset, srcOffset, runLength, span] = row;
                    const Words src = RandomPixels(random, span, false, runLength);
                    Words dest(static_cast<std::size_t>(span));
                    for (auto& p : dest)
                        p = random.Next() << 8 | (random.Next() & 0xFF);
                    Words portable = dest;
                    Tulo::pixel::AddWeighedByAlphaRow(AddLoop::portable, portable.data() + destOffset,
                                                      src.data() + srcOffset, width);
                    for (int i = 0; i < span; ++i) {
                        const bool inRow = i >= destOffset && i < destOffset + width;
                        const std::size_t at = static_cast<std::size_t>(i);
                        ASSERT_EQ(portable[at], inRow ? Additive(dest[at], src[at - destOffset + srcOffset], Color::White, true)
                                                      : dest[at])
                            << "portable, pixel " << i;
                    }
                    for (const AddLoop loop : {AddLoop::sse2, AddLoop::avx2, AddLoop::avx512}) {
                        if (!Tulo::pixel::CanRun(loop))
                            continue;
                        Words got = dest;
                        Tulo::pixel::AddWeighedByAlphaRow(loop, got.data() + destOffset, src.data() + srcOffset, width);
                        ASSERT_EQ(got, portable) << "loop " << static_cast<int>(loop);
                    }
                });
}

// Every build of the tinted additive loop (a light laid by a colour, the source's alpha not used)
// against the formula, laying the sum over a base row apart from the destination and over the
// destination itself, for grey, coloured and translucent white tints; the destination's pixels
// before and after the row must stay as they were.
TEST(BlitReference, EveryTintedAdditiveLoopAddsOverItsBaseAsTheFormula)
{
    using Tulo::pixel::AddLoop;
    Random random(4242);
    const Color tints[] = {Color(200, 200, 200, 255), Color(200, 100, 50, 255), Color(255, 255, 255, 128),
                           Color(10, 255, 0, 77), Color(255, 255, 255, 254)};
    for (const Color& tint : tints) {
        const std::uint32_t ca = static_cast<std::uint32_t>(tint.GetAlpha()) & 0xFF;
        Tulo::pixel::AddWeights weights;
        weights.tinted = true;
        weights.kr = Channel(tint, 16) * ca / 255;
        weights.kg = Channel(tint, 8) * ca / 255;
        weights.kb = Channel(tint, 0) * ca / 255;
        SCOPED_TRACE(testing::Message() << "tint " << weights.kr << " " << weights.kg << " " << weights.kb);
        ForEachRowCase([&](const RowCase& row) {
            const auto [width, destOffset, srcOffset, runLength, span] = row;
            const Words src = RandomPixels(random, span, false, runLength);
            const Words base = RandomPixels(random, span, false, runLength);
            const Words dest = RandomPixels(random, span, false, runLength);
            for (const AddLoop loop : {AddLoop::portable, AddLoop::sse2, AddLoop::avx2, AddLoop::avx512}) {
                if (!Tulo::pixel::CanRun(loop))
                    continue;
                for (const bool inPlace : {false, true}) {
                    Words got = inPlace ? base : dest;
                    const std::uint32_t* under = inPlace ? got.data() + destOffset : base.data() + destOffset;
                    Tulo::pixel::AddTintedRow(loop, got.data() + destOffset, under, src.data() + srcOffset, width, weights);
                    for (int i = 0; i < span; ++i) {
                        const auto at = static_cast<std::size_t>(i);
                        const bool inRow = i >= destOffset && i < destOffset + width;
                        const std::uint32_t expected =
                            inRow ? Additive(base[at], src[at - destOffset + srcOffset], tint, false) : (inPlace ? base : dest)[at];
                        ASSERT_EQ(got[at], expected)
                            << "loop " << static_cast<int>(loop) << (inPlace ? " in place" : " over a base") << ", pixel " << i;
                    }
                }
            }
        });
        if (HasFatalFailure())
            return;
    }
}

// Every build of the source-over loop that this processor runs: over every pair of source and
// destination alpha against the formula, and against the portable one over rows of odd and even
// widths starting at every offset within a vector, with the alphas of both rows in runs of one
// class (whole vectors clear, opaque or mixed) and changing pixel by pixel. The destination's
// pixels before and after the row must stay as they were.
TEST(BlitReference, EverySourceOverLoopBlendsAsThePortableOne)
{
    using Tulo::pixel::OverLoop;
    const OverLoop loops[] = {OverLoop::portable, OverLoop::sse2, OverLoop::avx2, OverLoop::avx512};
    Random random(1313);
    Words pairSrc(256 * 256), pairDest(256 * 256);
    for (std::uint32_t sa = 0; sa < 256; ++sa)
        for (std::uint32_t da = 0; da < 256; ++da) {
            pairSrc[sa * 256 + da] = sa << 24 | (random.Next() & 0xFFFFFF);
            pairDest[sa * 256 + da] = da << 24 | (random.Next() & 0xFFFFFF);
        }
    for (const OverLoop loop : loops) {
        if (!Tulo::pixel::CanRun(loop))
            continue;
        Words got = pairDest;
        Tulo::pixel::OverRow(loop, got.data(), pairSrc.data(), static_cast<int>(pairSrc.size()));
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], Over(pairDest[i], pairSrc[i])) << "loop " << static_cast<int>(loop) << " pixel " << i;
    }

    ForEachRowCase([&](const RowCase& row) {
                    const auto [width, destOffset, srcOffset, runLength, span] = row;
                    const Words src = RandomPixels(random, span, false, runLength);
                    const Words dest = RandomPixels(random, span, false, runLength);
                    Words portable = dest;
                    Tulo::pixel::OverRow(OverLoop::portable, portable.data() + destOffset, src.data() + srcOffset, width);
                    for (int i = 0; i < span; ++i) {
                        const bool inRow = i >= destOffset && i < destOffset + width;
                        const std::size_t at = static_cast<std::size_t>(i);
                        ASSERT_EQ(portable[at], inRow ? Over(dest[at], src[at - destOffset + srcOffset]) : dest[at])
                            << "portable, pixel " << i;
                    }
                    for (const OverLoop loop : loops) {
                        if (loop == OverLoop::portable || !Tulo::pixel::CanRun(loop))
                            continue;
                        Words got = dest;
                        Tulo::pixel::OverRow(loop, got.data() + destOffset, src.data() + srcOffset, width);
                        ASSERT_EQ(got, portable) << "loop " << static_cast<int>(loop);
                    }
                });
}

// Copies of pixels, short and as large as whole frames, between separate buffers and within one
// (forwards and backwards by a few pixels): the plain front-to-back order's result every time.
TEST(BlitReference, CopiesOfEverySizeGiveThePlainOrder)
{
    struct Case {
        std::size_t count;
        std::ptrdiff_t shift;  // where the destination starts from the source; 0: another buffer
    };
    const Case cases[] = {{1, 0}, {31, 0}, {4096, 0}, {16384, 0}, {16385, 0}, {1024 * 768, 0}, {16384, 3},
                          {1024 * 768, 1}, {1024 * 768, -5}, {40000, -16384}, {40000, 16384}};
    Random random(31337);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pixels shifted by " << c.shift);
        const std::size_t margin = 20000;
        Words buffer(c.count + 2 * margin);
        for (auto& p : buffer)
            p = random.Next() << 8 | (random.Next() & 0xFF);
        Words other = buffer;
        Words expect = c.shift == 0 ? other : buffer;
        const std::size_t from = margin;
        const std::size_t to = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(margin) + c.shift);
        const Words& read = c.shift == 0 ? buffer : expect;  // within one buffer, what the loop has drawn
        for (std::size_t k = 0; k < c.count; ++k)
            expect[to + k] = read[from + k];
        if (c.shift == 0) {
            Tulo::pixel::CopyPixels(other.data() + to, buffer.data() + from, c.count);
            ASSERT_EQ(other, expect);
        } else {
            Tulo::pixel::CopyPixels(buffer.data() + to, buffer.data() + from, c.count);
            ASSERT_EQ(buffer, expect);
        }
    }
}
