/*
 * Checks how pixel formats convert to and from 32-bit ARGB, and how a surface behaves when it is
 * locked, blitted, filled, given a palette or flipped. Each surface test builds small surfaces,
 * performs the operation and reads single pixels back, so expected values can be worked out by
 * hand. Refusals are checked by their exact error code. Rectangles are left, top, right, bottom,
 * with right and bottom exclusive.
 */
#include "platform/display_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceRect;

TEST(PixelFormat, RoundTripsAndWidensChannels)
{
    struct Case {
        PixelFormat format;
        std::uint32_t argb;
        std::uint32_t native;
        std::uint32_t back;
    };
    // Widening repeats a channel's top bits in the low bits, so full white stays white. 0x808080
    // in 565 becomes 16, 32, 16, packed as 0x8410; back, 16 gives 16 << 3 | 16 >> 2 = 0x84 and 32
    // gives 32 << 2 | 32 >> 4 = 0x82. Formats without alpha read back as opaque.
    const Case cases[] = {
        {PixelFormat::xrgb8888(), 0x80123456, 0x00123456, 0xFF123456},
        {PixelFormat::argb8888(), 0x80123456, 0x80123456, 0x80123456},
        {PixelFormat::rgb565(), 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
        {PixelFormat::rgb565(), 0xFF000000, 0x0000, 0xFF000000},
        {PixelFormat::rgb565(), 0xFFFF0000, 0xF800, 0xFFFF0000},
        {PixelFormat::rgb565(), 0xFF00FF00, 0x07E0, 0xFF00FF00},
        {PixelFormat::rgb565(), 0xFF808080, 0x8410, 0xFF848284},
        {PixelFormat::rgb555(), 0xFF0000FF, 0x001F, 0xFF0000FF},
        {PixelFormat::rgb555(), 0xFF00FF00, 0x03E0, 0xFF00FF00},
        {PixelFormat::rgb888(), 0xFF102030, 0x102030, 0xFF102030},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format.from_argb(c.argb), c.native) << std::hex << c.argb;
        EXPECT_EQ(c.format.to_argb(c.native), c.back) << std::hex << c.native;
    }
}

// Gives each pixel a colour that tells where it came from: x goes into green and y into blue, so
// (2, 3) is 0xFF000203. This holds for coordinates below 256 in formats with 8 bits per channel.
Surface filled(int w, int h, PixelFormat format = PixelFormat::xrgb8888())
{
    Surface s(w, h, format, platform::surface_off_screen);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.set_pixel(x, y, format.from_argb(0xFF000000u | static_cast<std::uint32_t>(x << 8 | y)));
    return s;
}

TEST(Surface, LockGivesPitchedRowsAndRefusesTwice)
{
    Surface s(3, 2, PixelFormat::rgb565(), 0);
    EXPECT_EQ(s.pitch(), 8);  // rows padded to 4 bytes
    platform::LockedArea area;
    const SurfaceRect r{1, 1, 3, 2};
    ASSERT_EQ(s.lock(&r, area), platform::dd_ok);
    // The locked bits start at the rectangle's corner, so byte 0 is the low byte of pixel (1, 1);
    // 0x1F sets its five blue bits.
    area.bits[0] = 0x1F;
    platform::LockedArea again;
    EXPECT_EQ(s.lock(nullptr, again), platform::dderr_surfacebusy);
    EXPECT_EQ(s.blt(nullptr, &s, nullptr), platform::dderr_surfacebusy);
    EXPECT_EQ(s.unlock(), platform::dd_ok);
    EXPECT_EQ(s.unlock(), platform::dderr_notlocked);
    EXPECT_EQ(s.pixel(1, 1), 0x1Fu);
    const SurfaceRect outside{2, 0, 4, 1};
    EXPECT_EQ(s.lock(&outside, area), platform::dderr_invalidrect);
    s.set_lost(true);
    EXPECT_EQ(s.lock(nullptr, area), platform::dderr_surfacelost);
}

TEST(Surface, BltCopiesStretchesAndConverts)
{
    const Surface source = filled(4, 4);
    Surface dest(8, 8, PixelFormat::rgb565(), 0);
    const SurfaceRect src{2, 2, 4, 4};
    const SurfaceRect dst{0, 0, 4, 4};
    ASSERT_EQ(dest.blt(&dst, &source, &src), platform::dd_ok);
    // Each source pixel covers 2 x 2 destination pixels; 565 keeps small values' top bits.
    EXPECT_EQ(dest.argb(0, 0), PixelFormat::rgb565().to_argb(PixelFormat::rgb565().from_argb(source.argb(2, 2))));
    EXPECT_EQ(dest.pixel(1, 1), dest.pixel(0, 0));
    EXPECT_EQ(dest.pixel(3, 3), PixelFormat::rgb565().from_argb(source.argb(3, 3)));
    EXPECT_EQ(dest.pixel(4, 4), 0u);
}

TEST(Surface, RectanglesOutsideFailUnlessClipped)
{
    const Surface source = filled(4, 4);
    Surface dest(4, 4, PixelFormat::xrgb8888(), 0);
    const SurfaceRect hanging{-2, -2, 2, 2};
    EXPECT_EQ(dest.blt(&hanging, &source, nullptr), platform::dderr_invalidrect);
    const SurfaceRect bad_src{3, 3, 5, 5};
    EXPECT_EQ(dest.blt(nullptr, &source, &bad_src), platform::dderr_invalidrect);
    // Setting a clip region turns the refusal of an overhanging target into trimming, while the
    // scale is still taken from the full rectangle.
    dest.set_clip(dest.rect());
    ASSERT_EQ(dest.blt(&hanging, &source, nullptr), platform::dd_ok);
    // The 4 x 4 source squeezed into 4 x 4 at (-2, -2): the visible corner shows source (2, 2).
    EXPECT_EQ(dest.argb(0, 0), source.argb(2, 2));
    EXPECT_EQ(dest.argb(1, 1), source.argb(3, 3));
    EXPECT_EQ(dest.pixel(2, 2), 0u);
}

TEST(Surface, ColourKeySkipsAndFillPaints)
{
    Surface source(2, 1, PixelFormat::xrgb8888(), 0);
    source.set_pixel(0, 0, 0xFF00FF);
    source.set_pixel(1, 0, 0x123456);
    Surface dest(2, 1, PixelFormat::xrgb8888(), 0);
    ASSERT_EQ(dest.fill(nullptr, 0x777777), platform::dd_ok);
    platform::BltOptions keyed;
    keyed.source_color_key = true;
    // Asking for keying before a key is set fails and must write nothing: had it copied, pixel 0
    // would hold 0xFF00FF, and the keyed blit below would leave that in place of 0x777777.
    EXPECT_EQ(dest.blt(nullptr, &source, nullptr, keyed), platform::dderr_colorkeynotset);
    source.set_color_key(0xFF00FF);
    ASSERT_EQ(dest.blt(nullptr, &source, nullptr, keyed), platform::dd_ok);
    EXPECT_EQ(dest.pixel(0, 0), 0x777777u);
    EXPECT_EQ(dest.pixel(1, 0), 0x123456u);
    EXPECT_EQ(dest.blt(nullptr, nullptr, nullptr), platform::dderr_invalidparams);
}

TEST(Surface, PaletteIndexedPixelsReadThroughThePalette)
{
    Surface indexed(2, 1, PixelFormat::palette8(), 0);
    indexed.set_pixel(1, 0, 7);
    EXPECT_EQ(indexed.argb(1, 0), 0xFF000000u) << "no palette yet";
    std::array<platform::PaletteEntry, platform::palette_size> entries{};
    // With palette_alpha the fourth member is taken as alpha, which gives 0x80123456 instead of an
    // opaque colour.
    entries[7] = {0x12, 0x34, 0x56, 0x80};
    ASSERT_EQ(indexed.set_palette(std::make_shared<platform::Palette>(platform::palette_8bit | platform::palette_alpha, entries.data())),
              platform::dd_ok);
    EXPECT_EQ(indexed.argb(1, 0), 0x80123456u);
    EXPECT_EQ(indexed.read_argb(indexed.rect())[0], indexed.palette()->argb(0));
    // Indices are copied between indexed surfaces only: elsewhere they would lose their colours.
    Surface copy(2, 1, PixelFormat::palette8(), 0);
    ASSERT_EQ(copy.blt(nullptr, &indexed, nullptr), platform::dd_ok);
    EXPECT_EQ(copy.pixel(1, 0), 7u);
    Surface colour(2, 1, PixelFormat::xrgb8888(), 0);
    EXPECT_EQ(colour.blt(nullptr, &indexed, nullptr), platform::dderr_invalidpixelformat);
    EXPECT_EQ(indexed.blt(nullptr, &colour, nullptr), platform::dderr_invalidpixelformat);
}

TEST(Surface, OverlappingBltWithinOneSurface)
{
    Surface s = filled(4, 1);
    const std::uint32_t first = s.pixel(0, 0);
    const std::uint32_t second = s.pixel(1, 0);
    // Source and target share pixels 1 and 2. A plain left-to-right copy in place would overwrite
    // pixel 1 before reading it and leave the first colour in pixel 2 too, so the second check
    // catches a smear.
    const SurfaceRect src{0, 0, 3, 1};
    const SurfaceRect dst{1, 0, 4, 1};
    ASSERT_EQ(s.blt(&dst, &s, &src), platform::dd_ok);
    EXPECT_EQ(s.pixel(1, 0), first);
    EXPECT_EQ(s.pixel(2, 0), second);
}

TEST(Surface, FlipSwapsWithBackBufferAndReportsChange)
{
    Surface front(2, 2, PixelFormat::xrgb8888(), platform::surface_primary);
    EXPECT_EQ(front.flip(), platform::dderr_notflippable);
    auto back = std::make_shared<Surface>(2, 2, PixelFormat::xrgb8888(), platform::surface_back_buffer);
    back->set_pixel(1, 1, 0xABCDEF);
    front.attach_back_buffer(back);
    int changes = 0;
    front.set_change_listener([&](const Surface&, std::span<const SurfaceRect> r) {
        ++changes;
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0], front.rect());
    });
    ASSERT_EQ(front.flip(), platform::dd_ok);
    EXPECT_EQ(front.pixel(1, 1), 0xABCDEFu);
    // The contents trade places while the caller's pointer to the back buffer stays usable, so it
    // now shows the front's old zero pixel.
    EXPECT_EQ(back->pixel(1, 1), 0u);
    EXPECT_EQ(changes, 1);
}

}  // namespace
