/*
 * These tests pin down how an image keeps its 32-bit pixels in step with what is derived from
 * them: alpha flags, run-length tables, native words, palette and opaque rows. Most fill a small
 * image, ask for one derived form, then compare it with values worked out by hand. Several then
 * discard the 32-bit words, leaving mBits null, and read the pixels again to show which other form
 * restores them. That round trip depends on the host: without Direct3D the native words or the
 * palette hold the pixels, with it a texture must. Code that writes through GetBits has to call
 * MarkBitsChanged before it asks for derived data again.
 */
#include "framework/image/memory_image.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Tulo::MemoryImage;
using Tulo::NativePixelFormat;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Tulo::testing::TestImageHost;
using Words = std::vector<std::uint32_t>;
using Bytes = std::vector<std::uint8_t>;

TEST(MemoryImage, FreshBitsAreTransparentBlackFollowedByTheGuard)
{
    MemoryImage image(nullptr);
    image.SetSize(3, 2);
    const std::uint32_t* bits = image.GetBits();
    // Six pixels (3 * 2) come first, so the word at index 6 lies one past the image and must hold
    // the guard.
    EXPECT_EQ(Words(bits, bits + 7), (Words{0, 0, 0, 0, 0, 0, Tulo::kBitsGuard}));
    EXPECT_TRUE(image.mHasTrans);  // a new size counts as transparent and translucent
    EXPECT_TRUE(image.mHasAlpha);
    // The scan replaces the cautious flags: alpha 0 in every pixel means transparent, but with no
    // value from 1 to 254 nothing is translucent.
    image.UpdateAlphaFlags();
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

TEST(MemoryImage, AlphaFlagsFollowThePixelsUnlessForced)
{
    // An alpha of 0 sets trans, 1 to 254 sets alpha, and 255 sets neither. The colour bits do not
    // matter: 0x00FFFFFF still counts as transparent, and 0x01000000 is already translucent.
    const struct { Words pixels; bool trans, alpha; } cases[] = {
        {{0xFF000000, 0x80FFFFFF}, false, true},
        {{0x00000000, 0xFFFFFFFF}, true, false},
        {{0xFF123456, 0xFF000000}, false, false},
        {{0x01000000, 0x00FFFFFF}, true, true},
    };
    for (const auto& c : cases) {
        MemoryImage image(nullptr);
        image.AssignBits(c.pixels.data(), 2, 1, true);
        EXPECT_EQ(image.mHasTrans, c.trans);
        EXPECT_EQ(image.mHasAlpha, c.alpha);
    }
    MemoryImage forced(nullptr);
    Fill(forced, 2, 1, {0x00000000, 0x80FFFFFF});
    forced.ForceAlphaFlags(false, false);
    // Marking the bits changed would normally have the flags worked out anew, and these pixels
    // would set both. The forced values must survive that.
    forced.MarkBitsChanged();
    forced.UpdateAlphaFlags();
    EXPECT_FALSE(forced.mHasTrans);
    EXPECT_FALSE(forced.mHasAlpha);
}

TEST(MemoryImage, RunLengthsOfAlphaClassesStopAtRowEnds)
{
    MemoryImage image(nullptr);
    Fill(image, 6, 2, {0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x80FFFFFF, 0x01000000,  //
                       0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    const std::uint8_t* runs = image.GetRLAlpha();
    // Each entry counts the pixels of the same alpha class from its own position to the end of the
    // run. The first row has two transparent, one opaque and three translucent pixels, hence 2 1,
    // 1, 3 2 1; the second row starts again at 6.
    EXPECT_EQ(Bytes(runs, runs + 12), (Bytes{2, 1, 1, 3, 2, 1, 6, 5, 4, 3, 2, 1}));

    MemoryImage wide(nullptr);
    const Words opaque(300, 0xFF000000);
    wide.AssignBits(opaque.data(), 300, 1, true);
    const std::uint8_t* long_run = wide.GetRLAlpha();
    // An entry is one byte, so longer runs are capped at 255. Pixel 45 has exactly 300 - 45 = 255
    // pixels left, and from pixel 46 on the true count fits.
    EXPECT_EQ(long_run[0], 255);
    EXPECT_EQ(long_run[45], 255);
    EXPECT_EQ(long_run[46], 254);
    EXPECT_EQ(long_run[299], 1);

    MemoryImage column(nullptr);
    Fill(column, 1, 3, {0, 0, 0});
    // The pixels are all of one class, yet each row is one pixel wide, so no run can go on into
    // the next row.
    const std::uint8_t* ones = column.GetRLAlpha();
    EXPECT_EQ(Bytes(ones, ones + 3), (Bytes{1, 1, 1}));
}

TEST(MemoryImage, NativeAlphaPremultipliesAndComesBack)
{
    TestImageHost host;
    MemoryImage image(&host);
    Fill(image, 2, 1, {0x80FF0000, 0xFF00FF00});
    const std::uint32_t* native = image.GetNativeAlpha(&host.format);
    // Red becomes (0xFF * 129) >> 8 = 0x80 under alpha 0x80, while the opaque pixel is unchanged.
    EXPECT_EQ(Words(native, native + 2), (Words{0x80800000, 0xFF00FF00}));

    image.DiscardBits();  // without Direct3D the native words keep the pixels
    EXPECT_EQ(image.mBits, nullptr);
    // Premultiplying rounds down, so the translucent red returns as 0xFE instead of 0xFF. Opaque
    // pixels come back exactly.
    EXPECT_EQ(Pixels(image), (Words{0x80FE0000, 0xFF00FF00}));

    // A 16-bit 565 format keeps the top bits of each channel.
    const NativePixelFormat rgb565{0xF800, 0x07E0, 0x001F, 5, 6, 5, 11, 5, 0};
    MemoryImage small(nullptr);
    Fill(small, 1, 1, {0xFFFFFFFF});
    // The 16-bit colour 0xFFFF sits in the low half of the word, and the alpha stays in the top
    // byte.
    EXPECT_EQ(small.GetNativeAlpha(&rgb565)[0], 0xFF00FFFFu);
}

TEST(MemoryImage, RunLengthsOfBlackNativePixels)
{
    MemoryImage image(nullptr);
    // The last pixel is opaque with blue 1, which premultiplying keeps, so the run of black ends
    // before it.
    Fill(image, 5, 1, {0xFF000000, 0x00FFFFFF, 0x80010000, 0x00000000, 0xFF000001});
    const NativePixelFormat argb;
    const std::uint8_t* runs = image.GetRLAdditive(&argb);
    // Transparent pixels premultiply to black; 0x80010000 keeps nothing either ((1 * 129) >> 8 = 0).
    EXPECT_EQ(Bytes(runs, runs + 5), (Bytes{4, 3, 2, 1, 1}));
}

TEST(MemoryImage, CopyOfNativeOnlyImageLeavesTheSourceWithoutBits)
{
    TestImageHost host;
    MemoryImage image(&host);
    Fill(image, 2, 1, {0xFF102030, 0xFF405060});
    // No native words were asked for beforehand, so discarding has to build them itself before it
    // lets the 32-bit words go.
    image.DiscardBits();
    ASSERT_EQ(image.mBits, nullptr);

    // The copy gets 32-bit words of its own, guard included, rebuilt from the source's native
    // words. The source must not be expanded as a side effect.
    MemoryImage copy(image);
    EXPECT_EQ(image.mBits, nullptr);
    ASSERT_NE(copy.mBits, nullptr);
    EXPECT_EQ(Words(copy.mBits.get(), copy.mBits.get() + 3), (Words{0xFF102030, 0xFF405060, Tulo::kBitsGuard}));
    // The copy has joined the same host as its source.
    EXPECT_EQ(host.images.size(), 2u);
    EXPECT_EQ(copy.mTexture, nullptr);
}

TEST(MemoryImage, JoinsAndLeavesTheImageSet)
{
    TestImageHost host;
    Tulo::SetDefaultImageHost(&host);
    {
        // This one finds its host through the default set above, the next is given it directly.
        // The inner scope destroys both while the host still exists, so the last check can see
        // them leave the set.
        MemoryImage a;
        MemoryImage b(&host);
        EXPECT_EQ(host.images, (std::set<MemoryImage*>{&a, &b}));
        b.DropCachesAndTexture();
        EXPECT_EQ(host.released, (std::vector<MemoryImage*>{&b}));
    }
    Tulo::SetDefaultImageHost(nullptr);
    EXPECT_TRUE(host.images.empty());
}

TEST(MemoryImage, DiscardInDirect3DModeNeedsATexture)
{
    TestImageHost host;
    host.display3D = true;
    MemoryImage image(&host);
    Fill(image, 2, 1, {0xFF000001, 0xFF000002});
    image.DiscardBits();  // no texture: the pixels would be lost
    EXPECT_EQ(Pixels(image), (Words{0xFF000001, 0xFF000002}));

    image.mTexture = reinterpret_cast<Tulo::TextureData*>(&host);  // stands for a texture set
    image.DiscardBits();
    EXPECT_EQ(image.mBits, nullptr);
    // The next read asks the host to refill the pixels from the texture, and the test host gives
    // every pixel the same recovered colour.
    host.recoverable = true;
    host.recoveredPixel = 0xFF0000AA;
    EXPECT_EQ(Pixels(image), (Words{0xFF0000AA, 0xFF0000AA}));

    image.DiscardBits();
    host.recoverable = false;  // the texture no longer matches: transparent black
    EXPECT_EQ(Pixels(image), (Words{0, 0}));
    // The pointer was never a real texture, so it is cleared before the image is destroyed.
    image.mTexture = nullptr;
}

TEST(MemoryImage, ReapplyRestoresTheChosenForm)
{
    TestImageHost host;
    MemoryImage image(&host);
    Fill(image, 2, 2, {0xFF000001, 0xFF000002, 0xFF000001, 0xFF000003});
    ASSERT_TRUE(image.Palletize());
    image.DiscardBits();
    EXPECT_TRUE(image.IsPalettized());
    image.GetBits();  // a writer brings the image back to 32 bits
    EXPECT_FALSE(image.IsPalettized());
    // The image goes back to its palette form without a new call to Palletize, so the earlier
    // choice must have outlived the expansion by GetBits.
    image.ReapplyMemoryOptions();
    EXPECT_TRUE(image.IsPalettized());
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_EQ(Pixels(image), (Words{0xFF000001, 0xFF000002, 0xFF000001, 0xFF000003}));
}

TEST(MemoryImage, AssignBitsTakesTheSizeAndClearsTheCaches)
{
    MemoryImage image(nullptr);
    Fill(image, 2, 1, {0xFF000000, 0xFF000000});
    // This fills mRLAlpha, so that finding it null after the next assignment proves the cache was
    // dropped.
    image.GetRLAlpha();
    const std::uint32_t before = image.GetChangeCount();
    // The pixel count stays at 2 while width and height swap, so comparing counts alone would miss
    // the change.
    Fill(image, 1, 2, {0x80000000, 0x00000000});
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.mRLAlpha, nullptr);
    EXPECT_GT(image.GetChangeCount(), before);
    EXPECT_EQ(image.mBits[2], Tulo::kBitsGuard);
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);

    image.ClearToTransparent();
    EXPECT_EQ(Pixels(image), (Words{0, 0}));
}

TEST(MemoryImage, OpaqueRowsAreTheLongestBandOfWholeOpaqueRowsInEveryForm)
{
    constexpr int width = 3, height = 6;
    constexpr std::uint32_t opaque = 0xFF336699, clear = 0x00000000, partial = 0xFE336699;
    // The rows by what their middle pixel is (the others opaque), and the band expected.
    const struct {
        const char* what;
        // The band runs from top up to but not including bottom. With row 2 translucent, rows 0 to
        // 1 and rows 3 to 5 compete, and the longer one wins as 3 to 6. Alpha 0xFE is one short of
        // opaque and already breaks a band.
        std::uint32_t middle[height];
        int top, bottom;
    } cases[] = {
        {"all opaque", {opaque, opaque, opaque, opaque, opaque, opaque}, 0, 6},
        {"first rows see-through", {clear, clear, opaque, opaque, opaque, opaque}, 2, 6},
        {"a translucent pixel splits the rows", {opaque, opaque, partial, opaque, opaque, opaque}, 3, 6},
        {"the last row nearly opaque", {opaque, opaque, opaque, opaque, opaque, partial}, 0, 5},
        {"no opaque row", {clear, partial, clear, partial, clear, partial}, 0, 0},
    };
    enum class Form { bits, palette, premultiplied };
    for (const auto& c : cases)
        for (const Form form : {Form::bits, Form::palette, Form::premultiplied}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", form " << static_cast<int>(form));
            TestImageHost host;
            MemoryImage image(&host);
            Words pixels;
            for (const std::uint32_t middle : c.middle)
                pixels.insert(pixels.end(), {opaque, middle, opaque});
            image.AssignBits(pixels.data(), width, height, true);
            if (form == Form::palette)
                ASSERT_TRUE(image.Palletize());
            // With the native words built first, the discard below leaves the premultiplied form
            // as the one to search.
            if (form == Form::premultiplied)
                (void)image.GetNativeAlpha(&host.format);
            if (form != Form::bits) {
                image.DiscardBits();
                ASSERT_EQ(image.mBits, nullptr);
            }
            const MemoryImage::RowBand band = image.OpaqueRows();
            // An empty answer is known by bottom not lying below top; its exact values are left
            // open.
            const bool none = c.bottom <= c.top;
            EXPECT_EQ(band.bottom <= band.top, none);
            if (!none) {
                EXPECT_EQ(band.top, c.top);
                EXPECT_EQ(band.bottom, c.bottom);
            }
        }
}

TEST(MemoryImage, OpaqueRowsFollowThePixelsNotForcedFlags)
{
    MemoryImage image(nullptr);
    Fill(image, 2, 3, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    EXPECT_EQ(image.OpaqueRows().bottom, 3);
    // A pixel made see-through in the last row: asked again, the band ends above it.
    image.GetBits()[5] = 0x00000000;
    // Writing through the pointer does not announce itself, so this call is needed before the rows
    // are asked for again.
    image.MarkBitsChanged();
    EXPECT_EQ(image.OpaqueRows().top, 0);
    EXPECT_EQ(image.OpaqueRows().bottom, 2);
    // Flags forced to opaque do not make the pixels so.
    image.ForceAlphaFlags(false, false);
    image.MarkBitsChanged();
    EXPECT_EQ(image.OpaqueRows().bottom, 2);
}
