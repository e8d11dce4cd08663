/*
 * Checks image loading and saving through real files in a temporary folder. The load tests write
 * small fixtures, call the library and compare the first pixel, so each source file carries a
 * colour that shows which one was read or how two were merged. The error and writer tests also
 * look at the log, at round-tripped pixels and at what a failed save leaves on disk. The JPEG 2000
 * test switches a codec shared by later calls, so it has to switch it on again before it ends.
 */
#include "framework/image_files/image_lib.h"
#include "framework/image_files/tests/image_fixtures.h"

#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace ImageLib::testing;
using platform::testing::TempDir;

// A one-pixel PNG of the given ARGB colour.
std::string OnePixelPng(std::uint32_t argb, int width = 1)
{
    // The plan starts with a single empty row, which the loop fills in R, G, B, A order;
    // 0xFF102030 is stored as the bytes 10 20 30 FF.
    PngPlan plan{width, 1, 6, 8, false, {}, {}, {{}}};
    for (int x = 0; x < width; ++x)
        plan.rows[0].insert(plan.rows[0].end(), {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                                                 std::uint8_t(argb >> 24)});
    return MakePng(plan);
}

// The pixel uses palette entry 0, and black fills entry 1 because a GIF table needs at least two
// entries. A red of 2 should load as the opaque colour 0xFF020000.
std::string OnePixelGif(std::uint8_t red)
{
    return MakeGif({1, 1, {red, 0, 0, 0, 0, 0}, {}, -1, false, 2, GifImageData(2, {0}, 0), {}});
}

std::uint32_t FirstPixel(const std::unique_ptr<ImageLib::Image>& image)
{
    // A failed load becomes a value that no fixture here uses as a colour, so the case tables can
    // expect failure in the same column as the pixels.
    return image ? image->bits[0] : 0xDEADBEEF;
}

TEST(LoadImage, PicksTheReaderByExtension)
{
    TempDir dir;
    dir.write("pic.png", OnePixelPng(0xFF000001));
    dir.write("pic.gif", OnePixelGif(2));
    dir.write("dir.old/pic.png", OnePixelPng(0xFF000003));
    // Valid PNG data under an unsupported extension: the last case shows that the content alone
    // does not get it loaded.
    dir.write("only.bmp", OnePixelPng(0xFF000004));
    const std::string root = dir.path().string() + "/";
    const struct {
        const char* name;
        std::uint32_t expect;  // 0xDEADBEEF: nothing loads
    } cases[] = {
        {"pic.png", 0xFF000001},
        {"pic.PNG", 0xFF000001},      // the PNG reader, with its own spelling of the extension
        {"pic", 0xFF020000},          // no extension: the GIF comes before the PNG
        {"pic.gif", 0xFF020000},
        {"pic.jpg", 0xDEADBEEF},
        {"pic.bmp", 0xDEADBEEF},
        {"pic.jpeg", 0xDEADBEEF},
        {"dir.old/pic", 0xFF000003},  // the dot belongs to the folder
        {"only.bmp", 0xDEADBEEF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstPixel(ImageLib::LoadImage(root + c.name, false)), c.expect);
    }
}

TEST(LoadImage, AlphaCompanionsMerge)
{
    TempDir dir;
    dir.write("a/b.png", OnePixelPng(0xFF102030));
    dir.write("a/_b.png", OnePixelPng(0xFF0000C8));  // its blue byte is the alpha
    dir.write("a/m.png", OnePixelPng(0xFF102030));
    dir.write("a/_m.png", OnePixelPng(0xFF0000C8, 2));  // another size: ignored
    dir.write("a/g.png", OnePixelPng(0xFF102030));
    // The companion may have its underscore at the end and be in another format: palette entry 0
    // has blue 0x40, so the merged pixel becomes 0x40102030.
    dir.write("a/g_.gif", MakeGif({1, 1, {0, 0, 0x40, 0, 0, 0}, {}, -1, false, 2, GifImageData(2, {0}, 0), {}}));
    dir.write("a/_c.png", OnePixelPng(0xFF000080));  // no colour image beside it
    const std::string root = dir.path().string() + "/a/";
    const struct {
        const char* name;
        bool lookForAlpha;
        // Supplies red, green and blue when only the companion exists: _c.png has blue 0x80, so
        // 0x123456 gives 0x80123456. Where a colour image is found, its own colour stays.
        std::uint32_t alphaOnlyColor;
        std::uint32_t expect;
    } cases[] = {
        {"b.png", true, 0xFFFFFF, 0xC8102030},
        {"b.png", false, 0xFFFFFF, 0xFF102030},
        {"m.png", true, 0xFFFFFF, 0xFF102030},
        {"g.png", true, 0xFFFFFF, 0x40102030},
        {"c.png", true, 0xFFFFFF, 0x80FFFFFF},
        {"c.png", true, 0x123456, 0x80123456},
        {"c.png", false, 0xFFFFFF, 0xDEADBEEF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstPixel(ImageLib::LoadImage(root + c.name, c.lookForAlpha, c.alphaOnlyColor)), c.expect);
    }
}

TEST(ImageReaders, DamagedFileIsNamedInTheErrorAndTheLog)
{
    TempDir dir;
    // The first four bytes match the PNG signature but the rest do not, so the file exists and can
    // be opened yet cannot be decoded.
    const std::string path = dir.write("broken.png", "\x89PNG garbage").string();
    kovra::testing::LogCapture log;
    std::string error;
    EXPECT_FALSE(ImageLib::ReadPng(path, &error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_NE(log.text().find("broken.png"), std::string::npos);
    EXPECT_FALSE(ImageLib::LoadImage(path, true));

    // Drops the text logged for the damaged file, which would otherwise make the empty-log check
    // below fail.
    log.clear();
    EXPECT_FALSE(ImageLib::ReadPng(dir.path().string() + "/absent.png", &error));
    EXPECT_EQ(log.text(), "");  // a missing file is no damage: LoadImage tries names that may not exist
}

TEST(ImageWriters, PngKeepsEveryPixelAndJpegDropsAlpha)
{
    TempDir dir;
    ImageLib::Image image(3, 2);
    // The alphas run from 0 to 0xFF, and 0x00778899 keeps a colour under zero alpha, so
    // premultiplying or blanking transparent pixels would show up.
    const std::uint32_t pixels[] = {0xFF112233, 0x80445566, 0x00778899, 0xFFFFFFFF, 0x01000000, 0xFEABCDEF};
    std::copy(std::begin(pixels), std::end(pixels), image.bits.get());

    const std::string png = (dir / "out/shot.png").string();
    ASSERT_TRUE(ImageLib::SavePng(png, image));
    const auto back = ImageLib::ReadPng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<std::uint32_t>(back->bits.get(), back->bits.get() + 6),
              std::vector<std::uint32_t>(std::begin(pixels), std::end(pixels)));

    // A single colour over one 8 by 8 block keeps JPEG loss small. The alpha of 0x20 must come
    // back as 0xFF, and red is allowed to drift by 3 from 0xC8.
    ImageLib::Image flat(8, 8);
    std::fill_n(flat.bits.get(), 64, 0x20C86432u);
    const std::string jpeg = (dir / "dump.jpg").string();
    ASSERT_TRUE(ImageLib::SaveJpeg(jpeg, flat, 90));
    const auto jpegBack = ImageLib::ReadJpeg(jpeg);
    ASSERT_TRUE(jpegBack);
    EXPECT_EQ(jpegBack->bits[0] >> 24, 0xFFu);
    EXPECT_NEAR(int((jpegBack->bits[0] >> 16) & 0xFF), 0xC8, 3);
}

TEST(ImageWriters, AFailedWriteLeavesTheOldFile)
{
    TempDir dir;
    // A plain file stands where the target folder should be, so neither writer can create its
    // output beneath it.
    const auto blocker = dir.write("file", "not a folder");
    ImageLib::Image image(1, 1);
    EXPECT_FALSE(ImageLib::SavePng((blocker / "x.png").string(), image));
    EXPECT_FALSE(ImageLib::SaveJpeg((blocker / "x.jpg").string(), image, 80));

    // Here the path is writable and the failure comes from the image, so the old bytes survive
    // only if the target is left untouched until encoding succeeds.
    const auto old = dir.write("keep.png", "old bytes");
    ImageLib::Image empty;  // nothing to encode
    EXPECT_FALSE(ImageLib::SavePng(old.string(), empty));
    EXPECT_EQ(TempDir::read(old), "old bytes");
}

TEST(Jpeg2000Codec, WhenOffNothingIsRead)
{
    TempDir dir;
    const std::string path = dir.write("p.jp2", MakeJpeg2000(1, 1, 1, {7}, true)).string();
    // Proves that the fixture is readable with the codec on, so the failures after the switch can
    // only come from the switch.
    EXPECT_TRUE(ImageLib::ReadJpeg2000(path));
    ImageLib::FreeJpeg2000Codec();
    EXPECT_FALSE(ImageLib::ReadJpeg2000(path));
    EXPECT_FALSE(ImageLib::LoadImage(path, false));
    // The EXPECT checks above do not leave the test when they fail, so the codec is turned on
    // again for later tests either way.
    ImageLib::LoadJpeg2000Codec();
    EXPECT_TRUE(ImageLib::LoadImage(path, false));
}

}  // namespace
