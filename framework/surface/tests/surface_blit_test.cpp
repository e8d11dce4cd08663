// The unrotated blits onto surface images: normal (with its surface copy, opaque copy, run blend
// and uncached paths), mirrored, additive and multiply, over every pixel layout.

#include "framework/surface/dd_image.h"

#include "framework/surface/tests/surface_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

using Tulo::Color;
using Tulo::DDImage;
using Tulo::Rect;
using Tulo::testing::SurfaceDisplay;
using Tulo::testing::SurfaceRow;

namespace {

// The three colour channels differ (0x40, 0x60, 0x80), so a loop that swaps two of them gives a
// wrong pixel instead of passing by luck.
constexpr std::uint32_t kBackground = 0xFF406080;

// Opaque, transparent (with a colour), half, full white, mostly opaque, transparent black and
// nearly opaque pixels.
const std::vector<std::uint32_t> kSprite = {0xFFC02010, 0x00FF00FF, 0x8020E040, 0xFFFFFFFF, 0xC81030F0, 0x00000000, 0xFE80C040};

// Where one colour channel sits in a surface pixel, and where its 8-bit counterpart sits in ARGB.
// Green of a 565 layout has mask 0x07E0, shift 5, bits 6 and from 8.
struct Channel {
    std::uint32_t mask;
    int shift;
    int bits;
    int from;  // position in ARGB
};

std::vector<Channel> ChannelsOf(const platform::PixelFormat& f)
{
    // The lowest set bit gives the shift and the number of set bits the width, which holds only
    // while a mask is one unbroken run of bits.
    const auto of = [](std::uint32_t m, int from) {
        return Channel{m, std::countr_zero(m), std::popcount(m), from};
    };
    return {of(f.red_mask, 16), of(f.green_mask, 8), of(f.blue_mask, 0)};
}

// Checks every channel of a surface pixel against a blend computed in real numbers: the
// destination scaled by what the source leaves plus the source weighted by its alpha, both
// modulated by the colour. The loops truncate in their own ways; a few steps are allowed.
void ExpectNear(const platform::PixelFormat& f, std::uint32_t got, std::uint32_t dest, std::uint32_t src,
                const Color& color, const char* what)
{
    for (const Channel& c : ChannelsOf(f)) {
        const double max = (1u << c.bits) - 1;
        const double d = ((f.from_argb(dest) & c.mask) >> c.shift) / max;
        const double v = ((src >> c.from) & 0xFF) / 255.0;
        const double cv = (c.from == 16 ? color.GetRed() : c.from == 8 ? color.GetGreen() : color.GetBlue()) / 255.0;
        const double a = (src >> 24) / 255.0 * color.GetAlpha() / 255.0;
        // For red of 0x8020E040 drawn white over the background in an 8-bit channel: 64 x 0.498 +
        // 32 x 0.502, about 48.
        const double expect = (d * (1 - a) + v * cv * a) * max;
        const double actual = (got & c.mask) >> c.shift;
        // The tolerance counts steps of the channel itself, so 3 steps in a five-bit channel are
        // nearly a tenth of its range.
        EXPECT_NEAR(actual, expect, c.bits >= 8 ? 4.0 : 3.0) << what << " channel at bit " << c.shift;
    }
}

enum class SourceKind { bits, palettised, uncached };

std::unique_ptr<DDImage> MakeSource(SurfaceDisplay& d, SourceKind kind)
{
    auto src = d.Image(static_cast<int>(kSprite.size()), 1, kSprite);
    if (kind == SourceKind::palettised) {
        // An EXPECT rather than an ASSERT, because googletest's fatal assertions expand to a plain
        // return and cannot stand in a function that returns a value.
        EXPECT_TRUE(src->Palletize());
    }
    if (kind == SourceKind::uncached)
        src->SetVolatile(true);
    return src;
}

}  // namespace

TEST(SurfaceBlit, NormalBlendsOverEveryLayoutColourAndSourceForm)
{
    const struct {
        const char* name;
        Color color;
    } colours[] = {
        {"white", Color::White},
        {"grey", {128, 128, 128, 255}},
        {"coloured", {255, 128, 0, 255}},
        {"white at alpha 254", {255, 255, 255, 254}},
        {"half alpha", {255, 255, 255, 128}},
        {"alpha 0", {255, 128, 0, 0}},
    };
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        for (const auto& colour : colours) {
            for (const SourceKind kind : {SourceKind::bits, SourceKind::palettised, SourceKind::uncached}) {
                // The uncached path serves white only; other colours take the run blend.
                SCOPED_TRACE(std::string(f.name) + ", " + colour.name + ", source "
                             + (kind == SourceKind::bits ? "bits" : kind == SourceKind::palettised ? "palettised" : "uncached"));
                SurfaceDisplay d(f.format);
                auto src = MakeSource(d, kind);
                const int width = static_cast<int>(kSprite.size());
                // The canvas is two pixels wider than the seven-pixel sprite and the blit starts
                // at column 1, so columns 0 and 8 are guards and sprite pixel i is found at row[i
                // + 1].
                auto dest = d.Canvas(width + 2, 1, kBackground);
                dest->Blit(src.get(), 1, 0, {0, 0, width, 1}, colour.color, Tulo::DrawMode::normal);
                const auto row = SurfaceRow(*dest, 0);
                EXPECT_EQ(row[0], d.Native(kBackground));
                EXPECT_EQ(row[width + 1], d.Native(kBackground));
                for (std::size_t i = 0; i < kSprite.size(); ++i)
                    ExpectNear(f.format, row[i + 1], kBackground, kSprite[i], colour.color, "pixel");
                // Transparent pixels leave the destination's colour as it was.
                const std::uint32_t colourMask = f.format.red_mask | f.format.green_mask | f.format.blue_mask;
                // These are sprite pixels 1 and 5, both of alpha 0. Pixel 1 carries magenta, which
                // would show if a loop ignored alpha. The mask leaves out bits outside the colour
                // channels, since a blend may change them.
                EXPECT_EQ(row[2] & colourMask, d.Native(kBackground));
                EXPECT_EQ(row[6] & colourMask, d.Native(kBackground));
                // Exact equality replaces the tolerance here: with white, an opaque pixel must
                // arrive unchanged from the bits and palettised forms. The uncached form is held
                // to ExpectNear alone for this pixel.
                if (colour.color == Color::White && kind != SourceKind::uncached) {
                    EXPECT_EQ(row[1] & colourMask, d.Native(kSprite[0])) << "opaque pixels are copied";
                }
                if (colour.color.GetAlpha() == 0) {
                    for (const std::uint32_t pixel : row)
                        EXPECT_EQ(pixel & colourMask, d.Native(kBackground)) << "a colour of alpha 0 changes no colour";
                    // A top byte exists only in 32-bit pixels. The alpha 0 blend still writes it
                    // under a visible pixel, so such a draw does not leave the surface bit for bit
                    // alone.
                    if (f.format.bits_per_pixel == 32) {
                        EXPECT_EQ(row[1] >> 24, 0u) << "under a visible pixel the top byte is cleared";
                    }
                }
                EXPECT_TRUE(src->mDrawn);
            }
        }
    }
}

TEST(SurfaceBlit, APalettisedSourceDrawsExactlyLikeItsBits)
{
    const int width = static_cast<int>(kSprite.size());
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        for (const int mode : {0, 1, 2}) {
            for (const Color& color : {Color::White, Color(255, 128, 0, 200), Color(90, 90, 90)}) {
                SCOPED_TRACE(std::string(f.name) + ", mode " + std::to_string(mode));
                SurfaceDisplay d(f.format);
                auto bits = MakeSource(d, SourceKind::bits);
                auto palettised = MakeSource(d, SourceKind::palettised);
                auto a = d.Canvas(width, 1, kBackground);
                auto b = d.Canvas(width, 1, kBackground);
                a->Blit(bits.get(), 0, 0, {0, 0, width, 1}, color, static_cast<Tulo::DrawMode>(mode));
                b->Blit(palettised.get(), 0, 0, {0, 0, width, 1}, color, static_cast<Tulo::DrawMode>(mode));
                EXPECT_EQ(SurfaceRow(*a, 0), SurfaceRow(*b, 0));
                // The mirrored blit goes over the result of the plain one without clearing the
                // canvases, so it blends with mixed pixels. A mismatch in the first comparison can
                // therefore carry into the second.
                a->BlitMirrored(bits.get(), 0, 0, {0, 0, width, 1}, color, static_cast<Tulo::DrawMode>(mode));
                b->BlitMirrored(palettised.get(), 0, 0, {0, 0, width, 1}, color, static_cast<Tulo::DrawMode>(mode));
                EXPECT_EQ(SurfaceRow(*a, 0), SurfaceRow(*b, 0));
            }
        }
    }
}

TEST(SurfaceBlit, ExactPixelsOfTheRunBlend)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(1, 1, {0x80FFFFFF});
    auto dest = d.Canvas(1, 1, 0xFF000000);
    dest->Blit(src.get(), 0, 0, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal);
    // Premultiplied (255 x 129) >> 8 = 128 per channel, added to nothing; the top byte is the
    // source alpha.
    EXPECT_EQ(dest->PeekSurface()->pixel(0, 0), 0x80808080u);

    SurfaceDisplay d16(platform::PixelFormat::rgb565());
    auto src16 = d16.Image(1, 1, {0x80FFFFFF});
    // White over white must stay white although both halves are truncated: 16 + 15 = 31 for red
    // and blue, 32 + 31 = 63 for green. Rounding either half differently would darken a channel or
    // carry out of it.
    auto dest16 = d16.Canvas(1, 1, 0xFFFFFFFF);
    dest16->Blit(src16.get(), 0, 0, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal);
    // Source 16, 32, 16; the destination keeps (128 >> 3) / 32: 15, 31, 15.
    EXPECT_EQ(dest16->PeekSurface()->pixel(0, 0), (31u << 11) | (63u << 5) | 31u);
}

TEST(SurfaceBlit, ExactPixelsOfTheLoopMembers)
{
    // Half-transparent orange (premultiplied 0x80804000) over 0x406080, unless said otherwise.
    constexpr std::uint32_t kHalfOrange = 0x80FF8000;
    const platform::PixelFormat f444{16, 0x0F00, 0x00F0, 0x000F, 0};
    // Red in the low byte and blue in the third. Its expected 0x40709F is the plain 8888 uncached
    // result 0x9F7040 with the red and blue bytes exchanged.
    const platform::PixelFormat blueOnTop{32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0};
    // Expected values are native pixels. 0xA388 in 565 is red 20, green 28, blue 8: red is 128 >>
    // 3 = 16 from the source plus half of the background's 8, green is 16 + 12, blue 0 + 8. The
    // uncached 0x9B88 has red 19, so the two paths round differently and need their own rows.
    const struct {
        const char* name;
        platform::PixelFormat format;
        // For 8888 grey the premultiplied source 0x80, 0x40, 0 is halved to 0x40, 0x20, 0 and
        // added to half the background, 0x20, 0x30, 0x40, giving 0x605040.
        Color color;
        bool uncached;
        std::uint32_t expect;
        // One case replaces the half orange with opaque orange under a colour of alpha 254. Its
        // result 0xFD7F01 keeps blue 1 from the background's 0x80, which shows that an opaque
        // pixel is blended rather than copied once the colour is not plain white.
        std::uint32_t source = kHalfOrange;
    } cases[] = {
        {"565 white: the spread form", platform::PixelFormat::rgb565(), Color::White, false, 0xA388},
        {"555 white: the spread form", platform::PixelFormat::rgb555(), Color::White, false, 0x51C8},
        {"444 white: channel by channel", f444, Color::White, false, 0x0A74},
        {"565 grey: the spread form with the colour", platform::PixelFormat::rgb565(), Color(128, 128, 128), false, 0x6288},
        {"444 coloured", f444, Color(255, 128, 0), false, 0x0954},
        {"565 uncached", platform::PixelFormat::rgb565(), Color::White, true, 0x9B88},
        {"555 uncached", platform::PixelFormat::rgb555(), Color::White, true, 0x4DC8},
        {"444 uncached: by the masks", f444, Color::White, true, 0x0964},
        {"8888 grey", platform::PixelFormat::xrgb8888(), Color(128, 128, 128), false, 0x605040},
        {"8888 coloured", platform::PixelFormat::xrgb8888(), Color(255, 128, 0), false, 0x9F5040},
        {"8888 white at alpha 254 is grey", platform::PixelFormat::xrgb8888(), Color(255, 255, 255, 254), false, 0x9F6F40},
        {"8888 white at alpha 254 blends an opaque pixel", platform::PixelFormat::xrgb8888(), Color(255, 255, 255, 254), false,
         0xFD7F01, 0xFFFF8000},
        {"8888 uncached", platform::PixelFormat::xrgb8888(), Color::White, true, 0x9F7040},
        {"8888 blue on top uncached: by the masks", blueOnTop, Color::White, true, 0x40709F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceDisplay d(c.format);
        auto src = d.Image(1, 1, {c.source});
        src->SetVolatile(c.uncached);
        auto dest = d.Canvas(1, 1, kBackground);
        dest->Blit(src.get(), 0, 0, {0, 0, 1, 1}, c.color, Tulo::DrawMode::normal);
        EXPECT_EQ(dest->PeekSurface()->pixel(0, 0), c.expect);
    }
}

TEST(SurfaceBlit, ARectangleStartingInsideARunDrawsItsRest)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        SCOPED_TRACE(f.name);
        SurfaceDisplay d(f.format);
        std::vector<std::uint32_t> wide(300, 0x80FF0000);  // one run longer than 255
        // The second run starts at 290 and is opaque, so the partial rectangle, which ends before
        // column 295, begins inside the first run and stops inside the second.
        std::fill(wide.begin() + 290, wide.end(), 0xFF00FF00);
        auto src = d.Image(300, 1, wide);
        auto whole = d.Canvas(300, 1, kBackground);
        whole->Blit(src.get(), 0, 0, {0, 0, 300, 1}, Color::White, Tulo::DrawMode::normal);
        auto part = d.Canvas(300, 1, kBackground);
        part->Blit(src.get(), 20, 0, {20, 0, 275, 1}, Color::White, Tulo::DrawMode::normal);
        const auto a = SurfaceRow(*whole, 0);
        const auto b = SurfaceRow(*part, 0);
        EXPECT_TRUE(std::equal(a.begin() + 20, a.begin() + 295, b.begin() + 20));
    }
}

TEST(SurfaceBlit, MirroredBlitsAreThePlainOnesWithColumnsReversed)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        for (const int mode : {0, 1}) {
            for (const Color& color : {Color::White, Color(255, 128, 0, 200)}) {
                SCOPED_TRACE(std::string(f.name) + (mode == 0 ? " normal" : " additive"));
                SurfaceDisplay d(f.format);
                auto src = MakeSource(d, SourceKind::bits);
                // Six columns of the seven-pixel sprite are drawn, so mirroring has to turn about
                // the rectangle. Turning about the whole image would bring in the last sprite
                // pixel and fail the comparison.
                auto plain = d.Canvas(6, 1, kBackground);
                auto mirrored = d.Canvas(6, 1, kBackground);
                // A single-colour background: mirroring the destination changes nothing of it.
                plain->Blit(src.get(), 0, 0, {0, 0, 6, 1}, color, static_cast<Tulo::DrawMode>(mode));
                mirrored->BlitMirrored(src.get(), 0, 0, {0, 0, 6, 1}, color, static_cast<Tulo::DrawMode>(mode));
                auto reversed = SurfaceRow(*plain, 0);
                std::reverse(reversed.begin(), reversed.end());
                EXPECT_EQ(SurfaceRow(*mirrored, 0), reversed);
            }
        }
    }
}

TEST(SurfaceBlit, MirroredSourceColumnsLandFromTheRight)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    // Source column s lands on 2 + (2 - s): red from column 0 goes to 4, green to 3 and the
    // transparent pixel to 2. Opaque pixels arrive with their 0xFF top byte, while the black
    // canvas reads 0.
    auto src = d.Image(3, 1, {0xFFFF0000, 0xFF00FF00, 0x00000000});
    auto dest = d.Canvas(6, 1, 0xFF000000);
    dest->BlitMirrored(src.get(), 2, 0, {0, 0, 3, 1}, Color::White, Tulo::DrawMode::normal);
    // The transparent run at the start of the row (its last source pixel) leaves column 2.
    EXPECT_EQ(SurfaceRow(*dest, 0), (std::vector<std::uint32_t>{0, 0, 0, 0xFF00FF00, 0xFFFF0000, 0}));
}

TEST(SurfaceBlit, AdditiveSaturatesAndScalesByTheColour)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        SCOPED_TRACE(f.name);
        SurfaceDisplay d(f.format);
        const std::uint32_t all = f.format.red_mask | f.format.green_mask | f.format.blue_mask;
        auto white = d.Image(2, 1, {0xFFFFFFFF, 0x00FFFFFF});
        auto dest = d.Canvas(2, 1, 0xFFFFFFFF);
        dest->Blit(white.get(), 0, 0, {0, 0, 2, 1}, Color::White, Tulo::DrawMode::additive);
        EXPECT_EQ(SurfaceRow(*dest, 0), (std::vector<std::uint32_t>{all, all}));
        // Half a colour: each channel adds its source scaled by 128 / 256.
        auto grey = d.Canvas(1, 1, 0xFF000000);
        grey->Blit(white.get(), 0, 0, {0, 0, 1, 1}, Color(255, 255, 255, 128), Tulo::DrawMode::additive);
        for (const Channel& c : ChannelsOf(f.format)) {
            const std::uint32_t max = (1u << c.bits) - 1;
            // With alpha 128 a five-bit channel gives 31 x 128 >> 8 = 15 and an eight-bit one 127.
            // The canvas is black, so the sum is the scaled source itself.
            EXPECT_EQ((grey->PeekSurface()->pixel(0, 0) & c.mask) >> c.shift, (max * 128) >> 8);
        }
        // Alpha 0 adds nothing.
        auto same = d.Canvas(1, 1, kBackground);
        same->Blit(white.get(), 0, 0, {0, 0, 1, 1}, Color(255, 255, 255, 0), Tulo::DrawMode::additive);
        EXPECT_EQ(same->PeekSurface()->pixel(0, 0) & all, d.Native(kBackground));
    }
}

TEST(SurfaceBlit, MultiplyDarkensAndSkipsBlack)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        SCOPED_TRACE(f.name);
        SurfaceDisplay d(f.format);
        // Plain multiplication by opaque black would turn the pixel black. This mode skips it, so
        // black in the source means no change, just as transparent does.
        auto light = d.Image(3, 1, {0xFFFFFFFF, 0xFF000000, 0x00000000});
        auto dest = d.Canvas(3, 1, kBackground);
        dest->Blit(light.get(), 0, 0, {0, 0, 3, 1}, Color::White, Tulo::DrawMode::multiply);
        const auto row = SurfaceRow(*dest, 0);
        // White multiplies each channel by max and shifts by its width: one step darker.
        for (const Channel& c : ChannelsOf(f.format)) {
            const std::uint32_t before = (d.Native(kBackground) & c.mask) >> c.shift;
            // In five bits a background red of 8 becomes 8 x 31 >> 5 = 7. The zero case is split
            // off because a channel at 0 stays 0 and subtracting one from the unsigned value would
            // wrap.
            EXPECT_EQ((row[0] & c.mask) >> c.shift, before == 0 ? 0 : before - 1);
        }
        // Opaque black and transparent pixels leave it alone.
        EXPECT_EQ(row[1], d.Native(kBackground));
        EXPECT_EQ(row[2], d.Native(kBackground));
    }
}

TEST(SurfaceBlit, OpaqueSurfacesAreCopiedWithTheirColourKey)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto src = d.Image(2, 2, {0xFFFF0000, 0x00000000, 0x00000000, 0xFF0000FF});
    ASSERT_TRUE(src->BuildSurface());
    auto dest = d.Canvas(2, 2, 0xFF00FF00);
    ASSERT_TRUE(dest->LockSurface());  // a lock the caller holds survives the copy
    dest->Blit(src.get(), 0, 0, {0, 0, 2, 2}, Color::White, Tulo::DrawMode::normal);
    // The blit must leave the caller's lock as it found it: one level deep, the surface locked and
    // the pointer valid again, so that the caller's own unlock below still succeeds.
    EXPECT_EQ(dest->mLockCount, 1);
    EXPECT_TRUE(dest->PeekSurface()->is_locked());
    EXPECT_NE(dest->LockedSurface().bits, nullptr);
    ASSERT_TRUE(dest->UnlockSurface());
    EXPECT_EQ(SurfaceDisplay::SurfacePixels(*dest), (std::vector<std::uint32_t>{0xF800, 0x07E0, 0x07E0, 0x001F}));
}

TEST(SurfaceBlit, ACopyThatBreaksTheLockLeavesNothingToWriteThrough)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(1, 1, {0xFFFF0000});
    ASSERT_TRUE(src->BuildSurface());
    auto dest = d.Canvas(2, 1, 0xFF000000);
    ASSERT_TRUE(dest->LockSurface());
    // The copy releases the lock, then the surface is lost before it can lock again.
    dest->PeekSurface()->set_change_listener([&](const platform::Surface& s, std::span<const platform::SurfaceRect>) {
        const_cast<platform::Surface&>(s).set_lost(true);
    });
    dest->Blit(src.get(), 0, 0, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal);
    EXPECT_EQ(dest->LockedSurface().bits, nullptr);
    // The listener is removed first, or the next change would mark the surface lost again.
    // Clearing the lost flag does not bring the lock back: the image stays undrawable until the
    // caller unlocks it.
    dest->PeekSurface()->set_change_listener(nullptr);
    dest->PeekSurface()->set_lost(false);
    dest->FillRect({0, 0, 2, 1}, Color::White, Tulo::DrawMode::normal);  // draws nothing while the lock is broken
    ASSERT_TRUE(dest->UnlockSurface());
    EXPECT_FALSE(dest->PeekSurface()->is_locked());
    // The blit covered column 0, so column 1 still at 0 shows that the fill under the broken lock
    // was dropped. The same fill after the unlock turns it white.
    EXPECT_EQ(dest->PeekSurface()->pixel(1, 0), 0u);
    dest->FillRect({0, 0, 2, 1}, Color::White, Tulo::DrawMode::normal);
    EXPECT_EQ(dest->PeekSurface()->pixel(1, 0), 0xFFFFFFu);
}

TEST(SurfaceBlit, AMemoryImageSourceAndAMemoryImageRoad)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Memory(1, 1, {0xFFFF0000});
    // A destination with transparent pixels is drawn in its bits, which drops its surface.
    auto dest = d.Image(2, 1, {0x00000000, 0xFF000000});
    ASSERT_TRUE(dest->BuildSurface());
    dest->Blit(src.get(), 1, 0, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal);
    EXPECT_EQ(dest->PeekSurface(), nullptr);
    // The mask leaves red out: alpha must stay 0xFF and green and blue 0. Red is checked apart and
    // may end one step short, at 0xFE.
    EXPECT_EQ(dest->GetBits()[1] & 0xFF00FFFF, 0xFF000000u);
    EXPECT_GE((dest->GetBits()[1] >> 16) & 0xFF, 0xFEu);
}
