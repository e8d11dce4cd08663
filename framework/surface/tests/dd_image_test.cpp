/*
 * Checks how a surface image moves its picture between memory bits, a palette and a display
 * surface, and which of them holds it after each operation. Each test makes its own SurfaceDisplay
 * with a chosen pixel format, takes images from it or from its display, and then looks at the
 * image's members and at PeekSurface. Much depends on call order: a draw leaves the surface as the
 * only copy, a change of the bits drops the surface, and reading back needs a surface that is not
 * lost.
 */
#include "framework/surface/dd_image.h"

#include "framework/surface/tests/surface_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using Tulo::DDImage;
using Tulo::testing::SurfaceDisplay;

namespace {

// Pixels in memory are alpha, red, green, blue from the top byte down; the surface values in the
// tests are in the display's own format instead.
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;

}  // namespace

// All transparent pixels of an image end up with one key value. It is the converted colour of the
// transparent pixel if no opaque pixel has it: 0x00FF00FF gives 0xF81F in 5-6-5, and the clear
// black pixel beside it takes that value too. Transparent black converts to 0, which opaque black
// already uses, so the key becomes 1.
TEST(SurfaceImage, BuildsTheSurfaceWithAColourKeyNoVisiblePixelHas)
{
    const struct {
        const char* name;
        platform::PixelFormat format;
        std::vector<std::uint32_t> pixels;  // 2 x 2
        std::optional<std::uint32_t> key;   // the colour key set, or none
        std::vector<std::uint32_t> surface;
    } cases[] = {
        {"16 bits, opaque: converted, cut to 5-6-5, no key", platform::PixelFormat::rgb565(),
         {0xFFFFFFFF, 0xFF0C0804, kRed, kBlack}, std::nullopt, {0xFFFF, 0x0840, 0xF800, 0x0000}},
        {"16 bits, transparent black beside opaque black: the lowest unused value", platform::PixelFormat::rgb565(),
         {kClear, kBlack, kRed, kClear}, 0x0001u, {0x0001, 0x0000, 0xF800, 0x0001}},
        {"16 bits, transparent magenta: its own converted colour", platform::PixelFormat::rgb565(),
         {0x00FF00FF, kBlack, kRed, kClear}, 0xF81Fu, {0xF81F, 0x0000, 0xF800, 0xF81F}},
        {"32 bits, transparent magenta, no opaque magenta: the stored colour", platform::PixelFormat::xrgb8888(),
         {0x00FF00FF, kWhite, kRed, kClear}, 0xFF00FFu, {0xFF00FF, 0xFFFFFF, 0xFF0000, 0xFF00FF}},
        {"32 bits, transparent black beside opaque black: 1", platform::PixelFormat::xrgb8888(),
         {kClear, kBlack, kRed, kClear}, 1u, {1, 0, 0xFF0000, 1}},
        // Blue on top: the key is compared in the surface's own pixels, so an opaque blue pixel
        // is not keyed out by a transparent red one.
        {"32 bits blue on top, transparent red beside opaque blue", {32, 0xFF, 0xFF00, 0xFF0000, 0},
         {0x00FF0000, 0xFF0000FF, kWhite, kClear}, 0xFFu, {0xFF, 0xFF0000, 0xFFFFFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceDisplay d(c.format);
        auto image = d.Image(2, 2, c.pixels);
        ASSERT_TRUE(image->BuildSurface());
        EXPECT_EQ(SurfaceDisplay::SurfacePixels(*image), c.surface);
        EXPECT_EQ(image->PeekSurface()->color_key(), c.key);
        EXPECT_TRUE(image->mWantsSurface);
    }
}

// The lost low bits come back as zeros, not as copies of the high ones. For 0x123456, red 0x12
// keeps 5 bits and gives 0x10, green 0x34 keeps 6 and stays, blue 0x56 gives 0x50. Alpha returns
// as 255.
TEST(SurfaceImage, ReadsTheSurfaceBackCutToTheChannelWidths)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto image = d.Image(2, 1, {kWhite, 0xFF123456});
    ASSERT_TRUE(image->BuildSurface());
    image->DropMemoryData();  // the surface alone holds the picture now
    const std::uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFFF8FCF8u);  // 248, 252, 248
    EXPECT_EQ(bits[1], 0xFF103450u);
    // The image has two pixels, so index 2 is the guard word just past them; reading back must
    // leave it intact.
    EXPECT_EQ(bits[2], Tulo::kBitsGuard);
    EXPECT_NE(image->PeekSurface(), nullptr) << "reading back keeps the surface";
}

// Alpha 0x80 is neither clear nor opaque, and a colour key can express only those two, so
// building, getting and locking all refuse.
TEST(SurfaceImage, PartlyTransparentImagesGetNoSurface)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto image = d.Image(2, 1, {kWhite, 0x80FFFFFF});
    EXPECT_FALSE(image->BuildSurface());
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_FALSE(image->LockSurface());
}

// mLockCount counts the nesting: the platform surface stays locked after the first unlock and is
// released by the second, which brings the count to 0.
TEST(SurfaceImage, NestedLocksLockTheSurfaceOnce)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(4, 4, kBlack);
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->PeekSurface()->is_locked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_TRUE(image->PeekSurface()->is_locked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_FALSE(image->PeekSurface()->is_locked());
    EXPECT_EQ(image->mLockCount, 0);
}

// The 3D choice is made before Init. The refused lock takes no hold, so the unlock after it
// reports false as well.
TEST(SurfaceImage, TheFrameDrawnIn3DIsNeverLocked)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    d.display.SetUse3D(true);
    ASSERT_EQ(d.display.Init(d.window, true), Tulo::DDInterface::RESULT_OK) << d.display.ErrorText();
    DDImage* frame = d.display.GetFrameImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsDirect3DTarget());
    // Asks through the base class too, so that code holding a plain Image gets the same answer.
    EXPECT_TRUE(static_cast<const Tulo::Image*>(frame)->IsDirect3DTarget());
    EXPECT_FALSE(frame->LockSurface());
    EXPECT_FALSE(frame->UnlockSurface());
    auto other = d.Canvas(2, 2, kBlack);
    EXPECT_FALSE(other->IsDirect3DTarget());
}

TEST(SurfaceImage, TheAuthoritativeFormFollowsEachRoad)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(4, 4, kBlack);
    ASSERT_NE(image->mBits, nullptr) << "right after building, bits and surface hold the same picture";

    // A software draw: the surface alone holds the picture.
    image->FillRect({0, 0, 2, 2}, Tulo::Color(255, 0, 0), Tulo::DrawMode::normal);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_NE(image->PeekSurface(), nullptr);
    // GetBits reads the surface back, so from here both forms exist again.
    EXPECT_EQ(image->GetBits()[0], kRed);

    // A memory-image change: the bits alone hold it; the surface goes without being read back.
    image->GetBits()[0] = kWhite;
    // Writing through the GetBits pointer does not tell the image anything; this call does. Pixel
    // 1 is still red afterwards because the bits already held the drawn picture when the surface
    // went.
    image->MarkBitsChanged();
    EXPECT_EQ(image->PeekSurface(), nullptr);
    EXPECT_EQ(image->GetBits()[0], kWhite);
    EXPECT_EQ(image->GetBits()[1], kRed);

    // SetSize drops both; the image then counts as transparent until its pixels are known.
    image->SetSize(8, 8);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->PeekSurface(), nullptr);
    image->UpdateAlphaFlags();
    EXPECT_TRUE(image->mHasTrans);
}

// The frame image's surface comes from the display. Comparing the pointer, not just testing for
// null, shows that the three passes did not swap it for a rebuilt one.
TEST(SurfaceImage, AnAdoptedSurfaceStaysThroughThePurgeAndReleasePasses)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    DDImage* frame = d.display.GetFrameImage();
    ASSERT_NE(frame, nullptr);
    platform::Surface* surface = frame->PeekSurface();
    frame->DropDisplayFormatCaches();
    frame->DropCachesAndTexture();
    frame->DiscardBits();
    EXPECT_EQ(frame->PeekSurface(), surface);
    frame->MarkBitsChanged();
    EXPECT_EQ(frame->PeekSurface(), nullptr) << "a memory change releases even an adopted surface";
}

// The test never calls BuildSurface: with mWantsSurface set, DiscardBits must see to the surface
// before it lets the bits go.
TEST(SurfaceImage, DiscardingTheBitsLeavesTheSurfaceAsTheOnlyForm)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto image = d.Image(2, 1, {kRed, kWhite});
    image->mWantsSurface = true;
    image->DiscardBits();
    EXPECT_EQ(image->mBits, nullptr);
    ASSERT_NE(image->PeekSurface(), nullptr);
    // The purge pass reads it back before the display goes.
    image->DropDisplayFormatCaches();
    EXPECT_EQ(image->PeekSurface(), nullptr);
    ASSERT_NE(image->mBits, nullptr);
    // Red 0xFF returns as 0xF8, which proves that the picture came back from the 5-6-5 surface and
    // not from kept bits.
    EXPECT_EQ(image->mBits[0], 0xFFF80000u);
    // The commit pass builds it again.
    image->ReapplyMemoryOptions();
    EXPECT_NE(image->PeekSurface(), nullptr);
}

// While the surface is lost, GetBits gives null and DropSurface refuses, since dropping would
// destroy the picture. Once it is readable again, GetBits makes a second copy and the drop
// succeeds.
TEST(SurfaceImage, ASurfaceThatCannotBeReadBackKeepsItsPicture)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(2, 2, kRed);
    image->DropMemoryData();
    image->PeekSurface()->set_lost(true);
    EXPECT_EQ(image->GetBits(), nullptr);
    EXPECT_FALSE(image->DropSurface());
    ASSERT_NE(image->PeekSurface(), nullptr) << "the only copy is kept";
    image->PeekSurface()->set_lost(false);
    ASSERT_NE(image->GetBits(), nullptr);
    EXPECT_EQ(image->GetBits()[3], kRed);
    EXPECT_TRUE(image->DropSurface());
}

// Setting the value it already has keeps the same surface; a real change drops it, and the next
// build carries the video memory flag.
TEST(SurfaceImage, VideoMemoryChangesOnlyWhenTheValueDoes)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(2, 2, kRed);
    platform::Surface* surface = image->PeekSurface();
    image->SetUseVideoMemory(false);
    EXPECT_EQ(image->PeekSurface(), surface);
    image->SetUseVideoMemory(true);
    EXPECT_EQ(image->PeekSurface(), nullptr);
    ASSERT_TRUE(image->BuildSurface());
    EXPECT_NE(image->PeekSurface()->caps() & platform::surface_video_memory, 0u);
}

// The clear pixel converts to 0, which the opaque red does not use, so it keeps that value in the
// surface.
TEST(SurfaceImage, APalettisedImageBuildsFromItsColours)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto image = d.Image(2, 1, {kRed, kClear});
    ASSERT_TRUE(image->Palletize());
    ASSERT_TRUE(image->BuildSurface());
    EXPECT_EQ(SurfaceDisplay::SurfacePixels(*image), (std::vector<std::uint32_t>{0xF800, 0x0000}));
    // Quantising drops the surface: the palette holds the picture.
    EXPECT_TRUE(image->Palletize());
    EXPECT_EQ(image->PeekSurface(), nullptr);
}

TEST(SurfaceImage, ImagesJoinAndLeaveTheDisplaysSet)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    const std::size_t before = d.display.mSurfaceImages.size();
    {
        // The inner block ends the image's life before the last check, so the destructor must have
        // taken it out of the set.
        DDImage image(&d.display);
        EXPECT_EQ(d.display.mSurfaceImages.count(&image), 1u);
        EXPECT_TRUE(d.app.Images().HasImage(&image));
    }
    EXPECT_EQ(d.display.mSurfaceImages.size(), before);
}
