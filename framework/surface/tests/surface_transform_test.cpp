// Rotated, fractional-position and stretched blits onto surface images.

#include "framework/surface/dd_image.h"

#include "framework/raster/rasterizer_table.h"
#include "framework/surface/tests/surface_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <numbers>

using Tulo::Color;
using Tulo::DDImage;
using Tulo::Rect;
using Tulo::testing::SurfaceDisplay;
using Tulo::testing::SurfaceRow;

namespace {

// Mid-grey leaves room on both sides, so a multiply shows as a lower value and an additive draw as
// a higher one.
constexpr std::uint32_t kGrey = 0xFF808080;

// A source whose pixels differ: red rises along x, green along y; every pixel opaque.
std::vector<std::uint32_t> Ramp(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    // The steps of 10 keep neighbouring columns apart and let SampledColumns divide its way back
    // to the column. Red fits its byte up to x = 25 (250); a wider ramp would run over into the
    // alpha bits and its red would repeat. Blue stays 0 throughout.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 10) << 8);
    return pixels;
}

// The source column that destination column i shows, read back from the red channel.
std::vector<int> SampledColumns(DDImage& image, int y, int from, int count)
{
    std::vector<int> out;
    // Bits 16 to 23 are red only in the xrgb8888 layout, so callers use a display of that format,
    // and the image must be holding a surface. The division undoes Ramp's step: a red of 70 is
    // column 7. Black reads as 0, the same as column 0.
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<int>((image.PeekSurface()->pixel(from + i, y) >> 16) & 0xFF) / 10);
    return out;
}

}  // namespace

// With angle 0 and whole coordinates the three roads must agree to the last bit, in every layout
// and for each draw mode, so whole surfaces are compared and no tolerance is given.
TEST(SurfaceRotate, UnturnedAtAWholePositionIsAPlainBlit)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        for (const int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(f.name) + " mode " + std::to_string(mode));
            SurfaceDisplay d(f.format);
            std::vector<std::uint32_t> sprite = Ramp(5, 3);
            // These two give the opaque ramp a fully transparent pixel and, at index 7 (row 1,
            // column 2 of a five-wide sprite), a half-transparent white one. Skipping, blending
            // and plain copying are therefore all compared.
            sprite[0] = 0x00000000;
            sprite[7] = 0x80FFFFFF;
            auto src = d.Image(5, 3, sprite);
            auto plain = d.Canvas(10, 6, kGrey);
            auto rotated = d.Canvas(10, 6, kGrey);
            auto floating = d.Canvas(10, 6, kGrey);
            plain->Blit(src.get(), 3, 2, {0, 0, 5, 3}, Color::White, static_cast<Tulo::DrawMode>(mode));
            // The turning centre (2.5, 1.5) is the middle of the 5 by 3 source. At angle 0 it must
            // have no effect on where the sprite lands: columns 3 to 7, rows 2 to 4, as in the
            // plain blit.
            rotated->BlitRotated(src.get(), 3, 2, {0, 0, 5, 3}, {0, 0, 10, 6}, Color::White, static_cast<Tulo::DrawMode>(mode), 0.0, 2.5f, 1.5f);
            floating->BlitFloat(src.get(), 3, 2, {0, 0, 5, 3}, {0, 0, 10, 6}, Color::White, static_cast<Tulo::DrawMode>(mode));
            EXPECT_EQ(SurfaceDisplay::SurfacePixels(*rotated), SurfaceDisplay::SurfacePixels(*plain));
            EXPECT_EQ(SurfaceDisplay::SurfacePixels(*floating), SurfaceDisplay::SurfacePixels(*plain));
        }
    }
}

TEST(SurfaceRotate, AFractionalPositionIsARotationByNoAngle)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        SCOPED_TRACE(f.name);
        SurfaceDisplay d(f.format);
        auto src = d.Image(4, 3, Ramp(4, 3));
        auto floating = d.Canvas(10, 8, kGrey);
        auto rotated = d.Canvas(10, 8, kGrey);
        // The tint with alpha 200 makes both roads scale the colours and blend with the
        // background, so the comparison covers more than sample positions.
        floating->BlitFloat(src.get(), 2.5f, 1.25f, {0, 0, 4, 3}, {0, 0, 10, 8}, Color(255, 200, 100, 200), Tulo::DrawMode::normal);
        rotated->BlitRotated(src.get(), 2.5f, 1.25f, {0, 0, 4, 3}, {0, 0, 10, 8}, Color(255, 200, 100, 200), Tulo::DrawMode::normal, 0.0, 0, 0);
        EXPECT_EQ(SurfaceDisplay::SurfacePixels(*floating), SurfaceDisplay::SurfacePixels(*rotated));
        // The whole source lands: the four pixels whose centres lie on it, from x = 2.
        const auto row = SurfaceRow(*floating, 2);
        // At x = 2.5 the four-wide source spans 2.5 to 6.5. Pixel centres 2.5, 3.5, 4.5 and 5.5
        // fall within it, which are columns 2 to 5; columns 1 and 6 must still hold the
        // background. Native gives that background as the layout stores it, since a 16-bit surface
        // does not keep 0x80 exactly.
        EXPECT_EQ(row[1], d.Native(kGrey));
        EXPECT_NE(row[2], d.Native(kGrey));
        EXPECT_NE(row[5], d.Native(kGrey));
        EXPECT_EQ(row[6], d.Native(kGrey));
    }
}

TEST(SurfaceRotate, APositiveAngleTurnsCounterClockwiseAndCoversTheTurnedRectangle)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(4, 2, std::vector<std::uint32_t>(8, 0xFFFF0000));
    auto dest = d.Canvas(20, 20, 0xFF000000);
    // A turning centre of (0, 0) is the source's top-left corner, which stays at (10, 10). A
    // quarter turn sends the four-pixel width upwards and the two-pixel height to the right.
    dest->BlitRotated(src.get(), 10, 10, {0, 0, 4, 2}, {0, 0, 20, 20}, Color::White, Tulo::DrawMode::normal, std::numbers::pi / 2, 0, 0);
    // The source's right end lands above the centre: the turned rectangle is x 10..11, y 6..9.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const std::uint32_t p = dest->PeekSurface()->pixel(x, y);
            const bool inside = x >= 10 && x < 12 && y >= 6 && y < 10;
            // Inside, red may fall up to three steps short of 0xFF, while outside nothing may be
            // touched. The canvas was filled with opaque black, but this layout has no alpha bits,
            // so it reads back as plain 0.
            if (inside)
                EXPECT_GE(p >> 16, 0xFCu) << x << "," << y;
            else
                EXPECT_EQ(p, 0u) << x << "," << y;
        }
    }
}

// A source one pixel wide has no neighbouring column to interpolate with or to span a width
// between, so it is an edge case of its own for the rotation.
TEST(SurfaceRotate, SourcesOnePixelWideAreDrawn)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto src = d.Image(1, 3, std::vector<std::uint32_t>(3, 0xFFFFFFFF));
    auto dest = d.Canvas(6, 6, 0xFF000000);
    dest->BlitRotated(src.get(), 2.0f, 1.0f, {0, 0, 1, 3}, {0, 0, 6, 6}, Color::White, Tulo::DrawMode::normal, 0.1, 0.5f, 1.5f);
    int drawn = 0;
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*dest))
        drawn += p != 0;
    // One pixel for each of the three source rows is the least a visible line can give. The slight
    // turn may spread it over more, so only a lower bound is set.
    EXPECT_GE(drawn, 3);
}

TEST(SurfaceRotate, MultiplyDarkensAndAdditiveBrightens)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto light = d.Image(6, 6, std::vector<std::uint32_t>(36, 0xFF808080));
    // The cast makes 1 the additive mode and 2 the multiply mode, as the bounds below rely on.
    for (const int mode : {1, 2}) {
        auto dest = d.Canvas(12, 12, kGrey);
        dest->BlitRotated(light.get(), 3, 3, {0, 0, 6, 6}, {0, 0, 12, 12}, Color::White, static_cast<Tulo::DrawMode>(mode), 0.3, 3, 3);
        bool changed = false;
        for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*dest)) {
            // Source and background are both grey, so one channel stands for all three. The bounds
            // include 0x80 because pixels outside the turned square keep the background.
            const std::uint32_t green = (p >> 8) & 0xFF;
            if (mode == 2)
                EXPECT_LE(green, 0x80u);
            else
                EXPECT_GE(green, 0x80u);
            changed |= green != 0x80;
        }
        // A blit that drew nothing would satisfy either bound above, so at least one pixel must
        // really have changed.
        EXPECT_TRUE(changed) << mode;
    }
}

TEST(SurfaceRotate, ASourceWithoutReadablePixelsDrawsNothing)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    // Canvas has already built the surface, so dropping the memory data next leaves the surface as
    // the only holder of the pixels. With locking then forbidden, the rotation has nothing to
    // sample and must leave the destination alone.
    auto src = d.Canvas(4, 4, 0xFFFF0000);
    src->DropMemoryData();
    src->mNoLock = true;  // its surface can be neither locked nor read back
    auto dest = d.Canvas(8, 8, 0xFF000000);
    dest->BlitRotated(src.get(), 1.5f, 1.5f, {0, 0, 4, 4}, {0, 0, 8, 8}, Color::White, Tulo::DrawMode::normal, 0.2, 2, 2);
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*dest))
        EXPECT_EQ(p, 0u);
}

TEST(SurfaceStretch, TheClipMovesTheSourcePartAndMirroringFlipsIt)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(20, 10, Ramp(20, 10));
    auto plain = d.Canvas(100, 20, 0xFF000000);
    // The scale is two, so the ten destination columns cut off on the left take five source
    // columns with them. Sampling therefore starts at column 5, not at 0.
    plain->BlitStretched(src.get(), {-10, 0, 40, 20}, {0, 0, 20, 10}, {0, 0, 100, 100}, Color::White, Tulo::DrawMode::normal, true);
    // C = {0, 0, 30, 20}, F = {5, 0, 15, 10}: two destination columns per source column from 5.
    EXPECT_EQ(SampledColumns(*plain, 0, 0, 6), (std::vector<int>{5, 5, 6, 6, 7, 7}));
    // The destination rectangle runs from -10 for 40 columns and ends before 30, so this is
    // untouched canvas.
    EXPECT_EQ(plain->PeekSurface()->pixel(30, 0), 0u);
    auto mirrored = d.Canvas(100, 20, 0xFF000000);
    // When mirrored, the clipped left edge shows the source's right end, so columns 15 to 19 are
    // lost and 0 to 14 remain. Destination column i then shows (29 - i) / 2: 26 and 27 give 1, 28
    // and 29 give 0.
    mirrored->BlitStretchedMirrored(src.get(), {-10, 0, 40, 20}, {0, 0, 20, 10}, {0, 0, 100, 100}, Color::White, Tulo::DrawMode::normal,
                                    false);
    // F = {0, 0, 15, 10}: source column 0 lands in destination column 29.
    EXPECT_EQ(SampledColumns(*mirrored, 0, 26, 4), (std::vector<int>{1, 1, 0, 0}));
}

TEST(SurfaceStretch, NearestSamplesStartAtTheCornerWithTruncatedSteps)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(10, 1, Ramp(10, 1));
    // Column i shows the whole part of i * from / to. For 9 to 3 the step is 3, giving 0, 3, 6,
    // where sampling at pixel centres would give 1, 4, 7. For 3 to 7 the positions are 0, 0.43,
    // 0.86, 1.29, 1.71, 2.14 and 2.57.
    const struct {
        int from, to;
        std::vector<int> columns;
    } cases[] = {
        {2, 4, {0, 0, 1, 1}},
        {9, 3, {0, 3, 6}},
        {3, 7, {0, 0, 0, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        auto dest = d.Canvas(10, 1, 0xFF000000);
        dest->BlitStretched(src.get(), {0, 0, c.to, 1}, {0, 0, c.from, 1}, {0, 0, 10, 1}, Color::White, Tulo::DrawMode::normal, true);
        EXPECT_EQ(SampledColumns(*dest, 0, 0, c.to), c.columns) << c.from << " to " << c.to;
    }
}

TEST(SurfaceStretch, PlainAndMirroredStretchesBlendTheSameSamples)
{
    // The plain stretch gathers its samples (once for the rows that sample the same source row)
    // and blends them a row at a time; the mirrored one goes pixel by pixel. On a single-colour
    // background each row of the one is the other's reversed.
    constexpr int kRows = 7;
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        for (const int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(f.name) + ", mode " + std::to_string(mode));
            SurfaceDisplay d(f.format);
            // The sizes do not divide evenly: 41 columns go to 300 and 3 rows to 7, so source
            // columns and rows repeat an uneven number of times.
            std::vector<std::uint32_t> pixels(41 * 3);
            // Alphas are mixed along the row so that neighbouring samples take different blending
            // cases: pixel 0 is transparent, pixel 1 has 0x35 and pixel 3 is opaque.
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (i % 7 == 0 ? 0u : i % 3 == 0 ? 0xFFu : 0x30u + static_cast<std::uint32_t>(i % 41) * 5) << 24
                            | static_cast<std::uint32_t>(i * 0x050A11);
            auto src = d.Image(41, 3, pixels);
            auto plain = d.Canvas(300, kRows, kGrey);
            auto mirrored = d.Canvas(300, kRows, kGrey);
            plain->BlitStretched(src.get(), {0, 0, 300, kRows}, {0, 0, 41, 3}, {0, 0, 300, kRows}, Color::White,
                                 static_cast<Tulo::DrawMode>(mode), true);
            mirrored->BlitStretchedMirrored(src.get(), {0, 0, 300, kRows}, {0, 0, 41, 3}, {0, 0, 300, kRows}, Color::White,
                                            static_cast<Tulo::DrawMode>(mode), true);
            const auto plainPixels = SurfaceDisplay::SurfacePixels(*plain);
            auto reversed = SurfaceDisplay::SurfacePixels(*mirrored);
            // Each row is reversed by itself, because mirroring swaps left and right only;
            // reversing the whole vector would also turn the picture upside down.
            for (int row = 0; row < kRows; ++row)
                std::reverse(reversed.begin() + row * 300, reversed.begin() + (row + 1) * 300);
            EXPECT_EQ(plainPixels, reversed);
        }
    }
}

TEST(SurfaceStretch, ModesAndColoursOfTheNearestLoops)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(2, 2, std::vector<std::uint32_t>(4, 0xFF808080));
    // A colour of alpha 0 in the normal mode skips every pixel.
    auto normal = d.Canvas(4, 4, kGrey);
    normal->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color(255, 0, 0, 0), Tulo::DrawMode::normal, true);
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*normal))
        EXPECT_EQ(p, 0x808080u);
    // Multiply darkens (it is not drawn as additive).
    auto multiply = d.Canvas(4, 4, kGrey);
    // Each channel becomes 0x80 * 0x80 scaled back to a byte, 128 * 128 / 255 = 64, which is 0x40.
    multiply->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::multiply, true);
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*multiply))
        EXPECT_EQ(p, 0x404040u);
    auto additive = d.Canvas(4, 4, kGrey);
    // 0x80 + 0x80 is 0x100, one more than a byte holds. The sum must stop at 0xFF in each channel
    // and not carry into the next one.
    additive->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::additive, true);
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*additive))
        EXPECT_EQ(p, 0xFFFFFFu);
}

TEST(SurfaceStretch, AnOpaqueSurfaceIsStretchedByTheDisplayDevice)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(2, 1, {0xFFFF0000, 0xFF0000FF});
    ASSERT_TRUE(src->BuildSurface());
    auto dest = d.Canvas(4, 1, 0xFF000000);
    // The destination is locked by the caller before the stretch. Whatever the stretch does with
    // the lock meanwhile, it must hand the surface back locked, with the count still at 1, so that
    // the caller's own unlock stays balanced.
    ASSERT_TRUE(dest->LockSurface());
    dest->BlitStretched(src.get(), {0, 0, 4, 1}, {0, 0, 2, 1}, {0, 0, 4, 1}, Color::White, Tulo::DrawMode::normal, true);
    EXPECT_EQ(dest->mLockCount, 1);
    EXPECT_TRUE(dest->PeekSurface()->is_locked());
    ASSERT_TRUE(dest->UnlockSurface());
    EXPECT_EQ(SurfaceRow(*dest, 0), (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0xFF, 0xFF}));
}

TEST(SurfaceStretch, RoadsThatDrawNothingKeepTheMemoryForms)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(2, 2, std::vector<std::uint32_t>(4, 0xFFFF0000));
    auto dest = d.Canvas(4, 4, kGrey);
    // The first rectangle lies wholly outside the clip and the second has no width. Both must
    // return before the destination gives up its memory bits, which a draw into the surface does
    // drop, as the matrix test below checks.
    dest->BlitStretched(src.get(), {10, 10, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, true);
    dest->BlitStretched(src.get(), {0, 0, 0, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, true);
    EXPECT_NE(dest->mBits, nullptr);
    // A hardware-only image is never locked for drawing, not by the stretches either.
    dest->mNoLock = true;
    dest->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color(255, 255, 255, 128), Tulo::DrawMode::normal, true);
    dest->BlitStretchedMirrored(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, true);
    dest->mNoLock = false;
    for (const std::uint32_t p : SurfaceDisplay::SurfacePixels(*dest))
        EXPECT_EQ(p, 0x808080u);
}

TEST(SurfaceStretch, TheFilteredRoadGoesThroughTheBitsOfAnImageWithTransparency)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto src = d.Image(2, 2, std::vector<std::uint32_t>(4, 0xFFFF0000));
    auto dest = d.Image(4, 4, std::vector<std::uint32_t>(16, 0x00000000));
    ASSERT_TRUE(dest->BuildSurface());
    dest->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, false);
    // The filtered result was written to the memory bits, so the surface built beforehand no
    // longer matches and must be gone. Index 5 is row 1, column 1, away from the border; 0xF0
    // leaves room for what filtering takes off the red.
    EXPECT_EQ(dest->PeekSurface(), nullptr);
    EXPECT_EQ(dest->GetBits()[5] & 0xFFFF, 0u);
    EXPECT_GE((dest->GetBits()[5] >> 16) & 0xFF, 0xF0u);
    // An opaque one gets it filtered and blended into its surface.
    auto opaque = d.Canvas(4, 4, 0xFF000000);
    opaque->BlitStretched(src.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, false);
    ASSERT_NE(opaque->PeekSurface(), nullptr);
    EXPECT_GE(opaque->PeekSurface()->pixel(1, 1) >> 16, 0xF0u);
}

TEST(SurfaceRaster, MatrixDrawsReachTheRasteriserOfEveryLayout)
{
    Tulo::InitRasterizerTable();  // done once at start-up by the application
    const struct {
        const char* name;
        platform::PixelFormat format;
    } layouts[] = {{"565", platform::PixelFormat::rgb565()}, {"555", platform::PixelFormat::rgb555()},
                   {"8888", platform::PixelFormat::xrgb8888()}};
    for (const auto& layout : layouts) {
        for (const bool bilinear : {false, true}) {
            SCOPED_TRACE(std::string(layout.name) + (bilinear ? " filtered" : " nearest"));
            SurfaceDisplay d(layout.format);
            // Red on the left half, blue on the right, drawn twice as large about (8, 8).
            std::vector<std::uint32_t> halves;
            for (int i = 0; i < 8 * 4; ++i)
                halves.push_back(i % 8 < 4 ? 0xFFFF0000u : 0xFF0000FFu);
            auto src = d.Image(8, 4, halves);
            auto dest = d.Canvas(16, 16, 0xFF000000);
            Tulo::Matrix3 m;
            m.Scale(2, 2);
            // The 8 by 4 source doubled and centred on (8, 8) covers columns 0 to 15 and rows 4 to
            // 11. So (3, 8) lies in the red half, (12, 8) in the blue half and (1, 1) above the
            // quad, with the colours meeting at column 8.
            dest->BlitMatrix(src.get(), 8, 8, m, {0, 0, 16, 16}, Color::White, Tulo::DrawMode::normal, {0, 0, 8, 4}, bilinear);
            // Converting back to ARGB lets the same limits serve the 16-bit layouts and the 32-bit
            // one.
            const auto argb = [&](int x, int y) { return d.Format().to_argb(dest->PeekSurface()->pixel(x, y)); };
            EXPECT_GE((argb(3, 8) >> 16) & 0xFF, 0xF0u) << "red on the left";
            EXPECT_GE(argb(12, 8) & 0xFF, 0xF0u) << "blue on the right";
            EXPECT_EQ(argb(1, 1) & 0xFFFFFF, 0u) << "nothing outside the quad";
            // Filtering mixes the two colours where they meet; nearest samples do not.
            const std::uint32_t middle = argb(8, 8);
            const bool mixed = ((middle >> 16) & 0xFF) > 0x30 && (middle & 0xFF) > 0x30;
            EXPECT_EQ(mixed, bilinear) << std::hex << middle;
            EXPECT_EQ(dest->mBits, nullptr) << "drawn into the surface";
        }
    }
}
