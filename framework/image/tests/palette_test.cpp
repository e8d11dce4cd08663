/*
 * These tests check the lossless conversion of an image to at most 256 colours and one index byte
 * per pixel. BuildExactPalette is tested alone first, then through Palletize, which either
 * converts the whole image or leaves it as it was. Drawing from a palettised image and asking for
 * its alpha runs keep the palette, whereas reading its pixels through the Pixels helper expands it
 * to 32 bits. Checks of IsPalettized therefore come before such a read.
 */
#include "framework/image/exact_palette.h"
#include "framework/image/memory_image.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Tulo::MemoryImage;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Words = std::vector<std::uint32_t>;
using Bytes = std::vector<std::uint8_t>;

TEST(ExactPalette, EntriesInOrderOfFirstAppearance)
{
    // First appearance is neither rising nor falling by value in B, A, C, so a sorted table would
    // fail.
    const std::uint32_t A = 0xFF000010, B = 0xFF000020, C = 0xFF000005;
    const struct { Words pixels; Words table; Bytes indices; } cases[] = {
        {{B, A, B, C}, {B, A, C}, {0, 1, 0, 2}},
        {{0x00000000, 0x00FFFFFF}, {0x00000000, 0x00FFFFFF}, {0, 1}},  // transparent but different
        {{0x80FF0000, 0xFFFF0000, 0x80FF0000}, {0x80FF0000, 0xFFFF0000}, {0, 1, 0}},
        {{0xFFFFFFFF, 0, 0x7FFFFFFF, 0x80000000}, {0xFFFFFFFF, 0, 0x7FFFFFFF, 0x80000000}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        Bytes indices(c.pixels.size());
        Words table(256);
        ASSERT_TRUE(Tulo::BuildExactPalette(c.pixels.data(), static_cast<int>(c.pixels.size()), 1, indices.data(),
                                            table.data()));
        // Just the entries in use are compared; the test says nothing of the rest of the 256.
        EXPECT_EQ(Words(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(c.table.size())), c.table);
        EXPECT_EQ(indices, c.indices);
    }
}

TEST(ExactPalette, GivesUpAtTheTwoHundredFiftySeventhColour)
{
    for (const int colours : {255, 256, 257, 300}) {
        SCOPED_TRACE(colours);
        Words pixels;
        // The largest product is 299 * 7919 = 2367781, below the 24-bit mask, so no two values
        // wrap onto each other.
        for (int i = 0; i < colours; ++i)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((i * 7919) & 0xFFFFFF));  // distinct, unsorted
        // A repeat of the first colour adds a pixel but no colour: 256 colours in 257 pixels must
        // still fit.
        pixels.push_back(pixels[0]);
        MemoryImage image(nullptr);
        image.AssignBits(pixels.data(), static_cast<int>(pixels.size()), 1, true);
        const bool fits = colours <= 256;
        EXPECT_EQ(image.Palletize(), fits);
        EXPECT_EQ(image.IsPalettized(), fits);
        // The wish to palettise again is recorded on success and not after a failed attempt.
        EXPECT_EQ(image.mRepalletize, fits);
        EXPECT_EQ(Pixels(image), pixels);  // expanded again, or never converted
    }
}

TEST(ExactPalette, EmptyImageAndFlagsOfAPalettisedImage)
{
    MemoryImage empty(nullptr);
    // With no pixels there is nothing to convert, and that counts as success.
    EXPECT_TRUE(empty.Palletize());

    // The flags of a palettised image come from its colours only, not from unused entries.
    MemoryImage image(nullptr);
    Fill(image, 2, 1, {0xFF112233, 0xFF445566});
    ASSERT_TRUE(image.Palletize());
    // Forces the flags to be worked out from the palette form. An unused entry of 0, if it were
    // counted, would wrongly set mHasTrans.
    image.MarkBitsChanged();
    image.UpdateAlphaFlags();
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

TEST(ExactPalette, DrawingFromAPalettisedImageKeepsItsPalette)
{
    MemoryImage source(nullptr);
    Fill(source, 2, 2, {0xFF0000FF, 0x00000000, 0x80FF0000, 0xFF0000FF});
    ASSERT_TRUE(source.Palletize());
    const std::uint8_t* runs = source.GetRLAlpha();
    // Neighbours in each row of two differ in alpha class, so every run has length 1.
    EXPECT_EQ(Bytes(runs, runs + 4), (Bytes{1, 1, 1, 1}));

    MemoryImage dest(nullptr);
    Fill(dest, 2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
    dest.Blit(&source, 0, 0, {0, 0, 2, 2}, Tulo::Color::White, Tulo::DrawMode::normal);
    EXPECT_TRUE(source.IsPalettized());
    EXPECT_TRUE(source.mDrawn);
    // The transparent pixel leaves the green alone, and red at alpha 0x80 over green gives 0x7F of
    // each.
    EXPECT_EQ(Pixels(dest), (Words{0xFF0000FF, 0xFF00FF00, 0xFF7F7F00, 0xFF0000FF}));
    EXPECT_EQ(Pixels(source), (Words{0xFF0000FF, 0x00000000, 0x80FF0000, 0xFF0000FF}));
    // The read on the line above expanded the source, so this check has to come last.
    EXPECT_FALSE(source.IsPalettized());
}
