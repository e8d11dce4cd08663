/*
 * Checks how one in-memory image is drawn onto another, by comparing the exact pixel words that
 * result. Small sources and destinations are filled with known 0xAARRGGBB values, drawn plainly or
 * stretched, and read back, often together with the source's drawn mark and the destination's
 * change count. The later tests cover sums of two pictures that an image holds back until its
 * pixels are read. There the reference is the same sum laid at once on a second image, and the
 * parts are shared pointers because they must live until that reading.
 */
#include "framework/image/memory_image.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Tulo::Color;
using Tulo::MemoryImage;
using Tulo::Rect;
using Tulo::RectD;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Words = std::vector<std::uint32_t>;

namespace {

// The destination's flags choose the loop: an opaque destination takes the run-length loop for a
// white colour, one with transparent or translucent pixels the alpha-over loop.
enum class Dest { Opaque, Translucent };

}  // namespace

TEST(MemoryImageBlit, OnePixelInEveryLoopAndMode)
{
    // Blends use weights out of 256 and round down: red 255 at weight 128 gives 255 * 128 / 256 =
    // 127, or 7F. Over an empty pixel the source weight is 255, so 255 becomes 254, or FE.
    // Additive drawing caps at 255 (C0 + 80 gives FF) and keeps the destination's alpha: 40 tinted
    // by 255 is 3F, and 10 + 3F = 4F. With source alpha 80 just 1F of it is added, giving 2F.
    const struct {
        const char* name;
        std::uint32_t src, dest;
        Dest flags;
        Color color;
        int mode;
        bool srcHasAlpha;
        std::uint32_t expect;
    } cases[] = {
        {"run length: opaque copies", 0xFF123456, 0x00000000, Dest::Opaque, Color::White, 0, false, 0xFF123456},
        {"run length: alpha 0 skips", 0x00123456, 0xFF0000FF, Dest::Opaque, Color::White, 0, false, 0xFF0000FF},
        {"run length: blend", 0x80FF0000, 0xFF0000FF, Dest::Opaque, Color::White, 0, false, 0xFF7F007F},
        {"alpha-over: blend", 0x80FF0000, 0xFF0000FF, Dest::Translucent, Color::White, 0, false, 0xFF7F007F},
        {"alpha-over: coverage accumulates", 0x80FF0000, 0x00000000, Dest::Translucent, Color::White, 0, false,
         0x80FE0000},
        {"alpha-over: alpha 0 skips", 0x00FFFFFF, 0x40102030, Dest::Translucent, Color::White, 0, false, 0x40102030},
        {"modulated grey", 0xFFFF0000, 0x00000000, Dest::Translucent, {128, 128, 128}, 0, false, 0xFF7E0000},
        {"modulated colour", 0xFFFFFFFF, 0x00000000, Dest::Opaque, {255, 128, 0}, 0, false, 0xFFFD7F00},
        {"modulated by alpha 0", 0xFFFFFFFF, 0xFF010203, Dest::Opaque, {255, 255, 255, 0}, 0, false, 0xFF010203},
        {"additive white", 0x00C0C0C0, 0xFF808080, Dest::Opaque, Color::White, 1, false, 0xFFFFFFFF},
        {"additive white, source alpha", 0x00C0C0C0, 0xFF808080, Dest::Opaque, Color::White, 1, true, 0xFF808080},
        {"additive colour", 0xFF404040, 0x80101010, Dest::Opaque, {255, 0, 0}, 1, false, 0x804F1010},
        {"additive colour, source alpha", 0x80404040, 0xFF101010, Dest::Opaque, {255, 0, 0}, 1, true, 0xFF2F1010},
        {"multiply is not drawn in software", 0xFFFFFFFF, 0xFF101010, Dest::Opaque, Color::White, 2, false,
         0xFF101010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage src(nullptr);
        Fill(src, 1, 1, {c.src});
        // The flags are forced after the fill, so a case can pair them with pixels that say
        // otherwise. The additive source 0x00C0C0C0 is added in full while it is flagged as having
        // no alpha, and adds nothing once the flag is set.
        src.ForceAlphaFlags(false, c.srcHasAlpha);
        MemoryImage dest(nullptr);
        Fill(dest, 1, 1, {c.dest});
        dest.ForceAlphaFlags(false, c.flags == Dest::Translucent);
        const std::uint32_t before = dest.GetChangeCount();
        dest.Blit(&src, 0, 0, {0, 0, 1, 1}, c.color, static_cast<Tulo::DrawMode>(c.mode));
        EXPECT_EQ(Pixels(dest), Words{c.expect});
        EXPECT_TRUE(src.mDrawn);
        // The count goes up by one even where the pixel stays the same, as with a source of alpha
        // 0. Just the multiply mode leaves it alone, though the source is still marked as drawn.
        EXPECT_EQ(dest.GetChangeCount(), before + (c.mode == 2 ? 0u : 1u));
    }
}

TEST(MemoryImageBlit, RunLengthLoopSkipsAndCopiesWholeRuns)
{
    MemoryImage src(nullptr);
    // In the second row the transparent run covers columns 0 to 2. A blit that starts at column 1
    // enters it with two pixels left, so the loop must use the run length stored for that column
    // and not the one at the start of the row.
    Fill(src, 5, 2, {0xFF000001, 0xFF000002, 0x00000003, 0x00000004, 0x80FF0000,  //
                     0x00000000, 0x00000000, 0x00000000, 0xFF000005, 0xFF000006});
    MemoryImage dest(nullptr);
    Fill(dest, 4, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
    // Source columns 1 to 4 at destination column 0: runs begin in the middle of the source row.
    dest.Blit(&src, 0, 0, {1, 0, 4, 2}, Color::White, Tulo::DrawMode::normal);
    EXPECT_EQ(Pixels(dest), (Words{0xFF000002, 0xFF0000FF, 0xFF0000FF, 0xFF7F007F,  //
                                   0xFF0000FF, 0xFF0000FF, 0xFF000005, 0xFF000006}));
}

TEST(MemoryImageBlit, AnOpaqueSourceIsCopiedWithoutScanningItsRuns)
{
    // A picture redrawn every frame (the level's light map) is copied whole each time: an opaque
    // one needs no run lengths, a translucent one still blends through them.
    const struct { const char* name; std::uint32_t corner; bool runs; std::uint32_t expect; } cases[] = {
        {"opaque", 0xFF000004, false, 0xFF000004},
        {"translucent", 0x80FF0000, true, 0xFF7F007F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage src(nullptr);
        Fill(src, 2, 2, {0xFF000001, 0xFF000002, 0xFF000003, c.corner});
        MemoryImage dest(nullptr);
        Fill(dest, 2, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
        dest.Blit(&src, 0, 0, {0, 0, 2, 2}, Color::White, Tulo::DrawMode::normal);
        EXPECT_EQ(Pixels(dest), (Words{0xFF000001, 0xFF000002, 0xFF000003, c.expect}));
        // The run lengths are built on demand, so a null pointer after the blit proves that the
        // opaque source took the plain copy.
        EXPECT_EQ(src.mRLAlpha != nullptr, c.runs);
    }
}

TEST(MemoryImageBlit, BlitsAreCutToBothImages)
{
    // At x -1 the first source column falls off the left edge, so 0xFF000002 lands in column 0.
    // The source rectangle {1, 0, 5, 5} reaches past a 2 by 2 picture and is cut to its right
    // column, pixels 2 and 4. At x 5 nothing is left to draw.
    const struct { int x, y; Rect src; Words expect; } cases[] = {
        {-1, 0, {0, 0, 2, 1}, {0xFF000002, 0, 0, 0}},
        {1, 1, {0, 0, 2, 2}, {0, 0, 0, 0xFF000001}},
        {0, 0, {1, 0, 5, 5}, {0xFF000002, 0, 0xFF000004, 0}},
        {5, 0, {0, 0, 2, 2}, {0, 0, 0, 0}},
    };
    // Over opaque black, adding an opaque source gives the same pixels as copying it, so one table
    // serves both modes.
    for (const int mode : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << c.x << ',' << c.y);
            MemoryImage src(nullptr);
            Fill(src, 2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
            MemoryImage dest(nullptr);
            Fill(dest, 2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
            dest.Blit(&src, c.x, c.y, c.src, Color::White, static_cast<Tulo::DrawMode>(mode));
            Words expect = c.expect;
            // The table writes untouched pixels as 0. Setting the alpha bits turns them into the
            // opaque black of the destination and leaves the drawn ones as they are.
            for (auto& p : expect)
                p |= 0xFF000000;
            EXPECT_EQ(Pixels(dest), expect);
        }
    }
}

TEST(MemoryImageBlit, StretchSetupMapsTheClippedPart)
{
    RectD area;
    Rect dest;
    // The arguments are source, clip and destination. Of the 200 by 100 destination at (10,10),
    // the clip leaves 100 by 50. The picture is enlarged twofold, so that part needs 50 by 25
    // source pixels.
    ASSERT_TRUE(MemoryImage::StretchSetup({0, 0, 100, 50}, {0, 0, 110, 60}, {10, 10, 200, 100}, &area, &dest));
    EXPECT_EQ(dest, (Rect{10, 10, 100, 50}));
    EXPECT_EQ(area, (RectD{0, 0, 50, 25}));

    ASSERT_TRUE(MemoryImage::StretchSetupMirrored({0, 0, 100, 50}, {0, 0, 110, 60}, {10, 10, 200, 100}, &area, &dest));
    EXPECT_EQ(area, (RectD{50, 0, 50, 25}));  // the left cut comes from the right of the source

    // False means there is nothing to draw: first the destination lies wholly outside the clip,
    // then it has no width.
    EXPECT_FALSE(MemoryImage::StretchSetup({0, 0, 10, 10}, {0, 0, 5, 5}, {10, 10, 5, 5}, &area, &dest));
    EXPECT_FALSE(MemoryImage::StretchSetup({0, 0, 10, 10}, {0, 0, 50, 50}, {0, 0, 0, 5}, &area, &dest));
}

TEST(MemoryImageBlit, StretchesQuickAndSmooth)
{
    // Drawn over transparent black, a full channel comes out as FE, the same rounding as in a
    // plain blit. The quick path skips a tinted draw altogether but still marks the source. In the
    // last case the 8 by 8 destination at (2,1) is cut to columns 2 and 3 of rows 1 and 2.
    const struct {
        const char* name;
        int srcWidth, srcHeight;
        Words src;
        Rect dest;
        bool quick;
        Color color;
        Words expect;  // 4 by 3 destination of transparent black
    } cases[] = {
        {"quick doubles columns", 2, 1, {0xFF0000FF, 0xFF00FF00}, {0, 0, 4, 1}, true, Color::White,
         {0xFF0000FE, 0xFF0000FE, 0xFF00FE00, 0xFF00FE00, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"quick draws nothing tinted", 2, 1, {0xFF0000FF, 0xFF00FF00}, {0, 0, 4, 1}, true, {1, 2, 3},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"smooth enlarges one pixel", 1, 1, {0xFFFFFFFF}, {1, 0, 3, 3}, false, Color::White,
         {0, 0xFFFEFEFE, 0xFFFEFEFE, 0xFFFEFEFE, 0, 0xFFFEFEFE, 0xFFFEFEFE, 0xFFFEFEFE, 0, 0xFFFEFEFE, 0xFFFEFEFE,
          0xFFFEFEFE}},
        {"smooth shrinks a block", 2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {3, 2, 1, 1}, false,
         Color::White, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFEFEFE}},
        {"smooth is cut by the clip", 1, 1, {0xFFFFFFFF}, {2, 1, 8, 8}, false, Color::White,
         {0, 0, 0, 0, 0, 0, 0xFFFEFEFE, 0xFFFEFEFE, 0, 0, 0xFFFEFEFE, 0xFFFEFEFE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage src(nullptr);
        src.AssignBits(c.src.data(), c.srcWidth, c.srcHeight, true);
        MemoryImage dest(nullptr);
        dest.SetSize(4, 3);
        dest.BlitStretched(&src, c.dest, {0, 0, c.srcWidth, c.srcHeight}, {0, 0, 4, 3}, c.color, Tulo::DrawMode::normal, c.quick);
        EXPECT_EQ(Pixels(dest), c.expect);
        EXPECT_TRUE(src.mDrawn);
    }
}

TEST(MemoryImageBlit, ASmoothShrinkByAnyRatioKeepsAnOpaquePictureOpaque)
{
    // A scene shown at half size and a thumbnail of a picture: the weights of each pixel add up
    // to a whole, so nothing of what lies under the shrunk picture shows through it.
    const Words grey(37 * 23, 0xFF808080u);
    MemoryImage src(nullptr);
    src.AssignBits(grey.data(), 37, 23, true);
    // Most of these sizes do not divide 37 by 23 evenly, so source pixels are shared between
    // neighbours and their weights get rounded. 36 by 22 is barely a shrink, and 1 by 1 gathers
    // the whole picture into one pixel.
    for (const auto& [width, height] : {std::pair{17, 11}, {18, 9}, {36, 22}, {5, 3}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MemoryImage dest(nullptr);
        // The new image starts as transparent black, so alpha lost by the weights cannot be made
        // up by the destination.
        dest.SetSize(width, height);
        dest.BlitStretched(&src, {0, 0, width, height}, {0, 0, 37, 23}, {0, 0, width, height}, Color::White,
                           Tulo::DrawMode::normal, false);
        for (const std::uint32_t pixel : Pixels(dest))
            ASSERT_EQ(pixel >> 24, 0xFFu) << std::hex << pixel;
    }
}

TEST(MemoryImageBlit, OtherImageKindsAreNotDrawnFrom)
{
    // A base image is not a MemoryImage, so there are no pixel words to take from it. The calls
    // must still mark it as drawn, but the destination's change count stays put because nothing
    // was written.
    Tulo::Image foreign;
    MemoryImage dest(nullptr);
    Fill(dest, 1, 1, {0xFF000000});
    const std::uint32_t before = dest.GetChangeCount();
    dest.Blit(&foreign, 0, 0, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal);
    dest.BlitStretched(&foreign, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal, false);
    dest.BlitRotated(&foreign, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White, Tulo::DrawMode::normal, 0.0, 0, 0);
    EXPECT_TRUE(foreign.mDrawn);
    EXPECT_EQ(dest.GetChangeCount(), before);
    EXPECT_EQ(Pixels(dest), Words{0xFF000000});
}

// Named, as the unity build puts test files together.
namespace memory_image_sum {

// A picture whose channels all differ from pixel to pixel, changed by the seed, of the given alpha.
std::shared_ptr<MemoryImage> Uneven(int width, int height, std::uint32_t seed, std::uint32_t alpha)
{
    auto image = std::make_shared<MemoryImage>(nullptr);
    Words pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The seed shifts the whole pattern: 7919 is 239 modulo 256, so seeds 1 and 2 give
        // different channels at the same place. The factors below are odd, so each channel runs
        // through all 256 values before it repeats. Seed 1 with alpha FF starts with 0xFF8B7B49.
        const auto k = static_cast<std::uint32_t>(i) + seed * 7919u;
        pixels[i] = alpha << 24 | (k * 37 % 256) << 16 | (k * 53 % 256) << 8 | (k * 71 % 256);
    }
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// Gives the image its size as well as one colour throughout. The tests call it before a sum is
// set, since a sum can wait only on an image that its parts fit.
void Plain(MemoryImage& image, int width, int height, std::uint32_t pixel)
{
    const Words pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
    image.AssignBits(pixels.data(), width, height, true);
}

}  // namespace memory_image_sum

using memory_image_sum::Plain;
using memory_image_sum::Uneven;

TEST(MemoryImageBlit, ASumLaidWhenReadIsTheSumLaidAtOnce)
{
    // Odd, so that rows end in fewer pixels than a vector step holds.
    constexpr int width = 37, height = 5;
    // The colour tints the added picture and its alpha sets the weight, so 90 adds about a third
    // of it. The base is drawn in every case.
    const struct {
        const char* what;
        bool added;
        std::uint32_t addedAlpha;
        Color color;
    } cases[] = {
        {"base alone", false, 0xFF, Color::White},
        {"an opaque picture added whole", true, 0xFF, Color::White},
        {"an opaque picture added weighed", true, 0xFF, Color(255, 255, 255, 90)},
        {"an opaque picture added tinted", true, 0xFF, Color(200, 40, 255, 170)},
        {"a translucent picture added by its alpha", true, 0x80, Color(255, 255, 255, 120)},
    };
    // What may come between the sum and its reading: nothing, a reader, or a writer of a part.
    const struct {
        const char* what;
        // Each reader gets the image while its sum is still waiting, and must see or leave the
        // pixels that laying the sum at once would have given.
        void (*read)(MemoryImage&);
    } readers[] = {
        {"the bits read", [](MemoryImage&) {}},
        {"a copy made", [](MemoryImage& image) { MemoryImage copy(image); ASSERT_EQ(Pixels(copy), Pixels(image)); }},
        {"the alpha flags scanned",
         [](MemoryImage& image) {
             image.MarkColoursChanged();
             image.UpdateAlphaFlags();
         }},
        {"a part filled", [](MemoryImage& image) { image.FillRect({3, 1, 4, 2}, Color(10, 20, 30), Tulo::DrawMode::normal); }},
    };
    for (const auto& c : cases) {
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(c.what) + ", " + reader.what);
            const auto base = Uneven(width, height, 1, 0xFF);
            const auto added = c.added ? Uneven(width, height, 2, c.addedAlpha) : nullptr;
            MemoryImage atOnce(nullptr);
            // Both images start from the same colour, which is not black, so old pixels left
            // behind by either way of adding would show up as a difference.
            Plain(atOnce, width, height, 0xFF102030);
            atOnce.AddOver(*base, added.get(), {0, 0, width, height}, c.color);
            MemoryImage whenRead(nullptr);
            Plain(whenRead, width, height, 0xFF102030);
            const std::uint32_t before = whenRead.GetChangeCount();
            whenRead.AddOverWhenRead(base, added, c.color);
            EXPECT_TRUE(whenRead.HasWaitingSum());
            EXPECT_NE(whenRead.GetChangeCount(), before);  // a texture made before is stale
            Words rows(width * height);
            // The scratch buffer holds one row and is used again for the next, so each row is
            // copied out before the following call. The returned pointer is what gets read, not
            // the scratch buffer itself.
            std::uint32_t scratch[width];
            for (int y = 0; y < height; ++y)
                std::copy_n(whenRead.WaitingSumRow(0, y, width, scratch), width, rows.begin() + y * width);
            EXPECT_EQ(rows, Pixels(atOnce));
            reader.read(whenRead);
            // The fill covers only a part, so the sum has to be laid before it and the fill drawn
            // on top. Were the sum laid afterwards, it would wipe the filled part out. The
            // reference image gets the same fill in that order.
            if (std::string(reader.what) == "a part filled")
                atOnce.FillRect({3, 1, 4, 2}, Color(10, 20, 30), Tulo::DrawMode::normal);
            // Reading the pixels lays the sum if the reader has not done so already, which is why
            // the waiting flag is checked after this line.
            EXPECT_EQ(Pixels(whenRead), Pixels(atOnce));
            EXPECT_FALSE(whenRead.HasWaitingSum());
        }
    }
}

TEST(MemoryImageBlit, ASumWaitingIsReplacedOrDroppedByWhatReplacesTheWholeImage)
{
    constexpr int width = 19, height = 3;
    const auto base = Uneven(width, height, 1, 0xFF);
    const auto other = Uneven(width, height, 5, 0xFF);
    const auto added = Uneven(width, height, 2, 0xFF);
    MemoryImage image(nullptr);
    Plain(image, width, height, 0xFF000000);

    // A second sum replaces the first: only its own parts are read.
    image.AddOverWhenRead(base, added, Color(255, 255, 255, 90));
    // The first sum's added picture must not linger either: with a base alone and white, the image
    // equals that base exactly.
    image.AddOverWhenRead(other, nullptr, Color::White);
    EXPECT_EQ(Pixels(image), Pixels(*other));

    // New pixels of the whole image, or a new size, drop it.
    image.AddOverWhenRead(base, added, Color::White);
    const Words assigned(width * height, 0xFF445566);
    image.AssignBits(assigned.data(), width, height, true);
    // The sum must be gone at once. If it were kept, the next read would lay it over the assigned
    // pixels.
    EXPECT_FALSE(image.HasWaitingSum());
    EXPECT_EQ(Pixels(image), assigned);
    image.AddOverWhenRead(base, added, Color::White);
    image.SetSize(2, 2);
    EXPECT_EQ(Pixels(image), Words(4, 0u));

    // Parts that cannot be read row by row as the image's own are laid at once.
    MemoryImage small(nullptr);
    // The 19 by 3 base does not fit a 2 by 2 image, so no sum is left waiting and the pixels keep
    // their black.
    Plain(small, 2, 2, 0xFF000000);
    small.AddOverWhenRead(base, nullptr, Color::White);
    EXPECT_FALSE(small.HasWaitingSum());
    EXPECT_EQ(Pixels(small), Words(4, 0xFF000000));
}

TEST(MemoryImageBlit, APatchOfAWaitingSumStandsForItsPixelsWhereItLies)
{
    constexpr int width = 23, height = 6;
    const auto base = Uneven(width, height, 1, 0xFF);
    const auto added = Uneven(width, height, 2, 0xFF);
    const auto patch = Uneven(7, 3, 9, 0xFF);
    const Color color(255, 255, 255, 90);
    MemoryImage expected(nullptr);
    Plain(expected, width, height, 0xFF000000);
    expected.AddOver(*base, added.get(), {0, 0, width, height}, color);
    // The patch covers columns 5 to 11 of rows 2 to 4. Being opaque, it replaces the sum there, so
    // a plain blit after the sum gives the expected picture.
    expected.Blit(patch.get(), 5, 2, {0, 0, 7, 3}, Color::White, Tulo::DrawMode::normal);

    MemoryImage image(nullptr);
    Plain(image, width, height, 0xFF000000);
    image.AddOverWhenRead(base, added, color);
    // A patch belongs to the sum that is waiting, so it is set after that sum and goes when
    // another one replaces it.
    image.PatchWaitingSum(patch, 5, 2);
    // Rows read whole, and from inside the patch on.
    for (const int from : {0, 8}) {
        const Words all = Pixels(expected);
        std::uint32_t scratch[width];
        for (int y = 0; y < height; ++y) {
            SCOPED_TRACE(::testing::Message() << "row " << y << " from " << from);
            // The returned row starts at the requested column, so its element 0 is column 8 on the
            // second pass. That is the patch's own column 3 in rows 2 to 4, which checks the
            // offset into the patch.
            const std::uint32_t* row = image.WaitingSumRow(from, y, width - from, scratch);
            EXPECT_EQ(Words(row, row + (width - from)), Words(all.begin() + y * width + from, all.begin() + (y + 1) * width));
        }
    }
    EXPECT_EQ(Pixels(image), Pixels(expected));

    // A new sum goes without the patch.
    image.AddOverWhenRead(base, added, color);
    image.PatchWaitingSum(patch, 5, 2);
    image.AddOverWhenRead(base, nullptr, Color::White);
    EXPECT_EQ(Pixels(image), Pixels(*base));
}
