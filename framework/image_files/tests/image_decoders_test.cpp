/*
 * Checks the image decoders from outside, through the public Decode functions, on small files
 * built in memory by the fixture helpers. The tests for good files compare decoded pixels with
 * words written as 0xAARRGGBB, top row first; JPEG colours get a tolerance because the format is
 * lossy. The last test patches or cuts otherwise valid files and expects a null image with a
 * fitting reason. Most tests are tables of named cases, and SCOPED_TRACE puts the case name into a
 * failure.
 */
#include "framework/image_files/image_lib.h"
#include "framework/image_files/tests/image_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace ImageLib::testing;
using Pixels = std::vector<std::uint32_t>;

Pixels PixelsOf(const ImageLib::Image& image)
{
    return {image.bits.get(), image.bits.get() + image.PixelCount()};
}

// A view into the string, not a copy: the string has to outlive the decode call, which is why each
// test keeps its file in a variable.
const std::uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Channels within `tolerance` of each other (lossy formats).
::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance)
{
    // Takes the four bytes of the word one at a time, alpha included. With a tolerance of 3,
    // 0xFF5D5A5A is near 0xFF5A5A5A, and 0xFF5E5A5A is not.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << got << " is not near " << want;
    }
    return ::testing::AssertionSuccess();
}

TEST(PngReader, EveryColourTypeComesOutAsEightBitArgb)
{
    // Some inputs pin down a choice in the reader. The 16-bit channel 0x1299 must be cut to 0x12,
    // where rounding would give 0x13. The 1-bit row 0b10100000 holds three pixels in its top bits,
    // giving white, black, white. A fully transparent pixel keeps its colour, so 10, 20, 30 with
    // alpha 0 is 0x000A141E and not 0.
    const struct {
        const char* name;
        PngPlan plan;
        Pixels expect;
    } cases[] = {
        {"rgba", {2, 1, 6, 8, false, {}, {}, {{10, 20, 30, 0, 40, 50, 60, 128}}}, {0x000A141E, 0x8028323C}},
        {"rgb 16-bit", {2, 1, 2, 16, false, {}, {}, {{0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0xFF, 0xFF, 0, 0, 0x80, 0}}},
         {0xFF123456, 0xFFFF0080}},
        {"grey+alpha 16-bit", {1, 1, 4, 16, false, {}, {}, {{0x40, 0, 0x80, 0}}}, {0x80404040}},
        {"grey 1-bit", {3, 1, 0, 1, false, {}, {}, {{0b10100000}}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"palette with transparency", {3, 1, 3, 8, false, {1, 2, 3, 4, 5, 6}, {0x00, 0x7F}, {{0, 1, 0}}},
         {0x00010203, 0x7F040506, 0x00010203}},
        {"grey with tRNS", {2, 1, 0, 8, false, {}, {9}, {{9, 10}}}, {0x00090909, 0xFF0A0A0A}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakePng(c.plan);
        std::string error;
        const auto image = ImageLib::DecodePng(Bytes(file), file.size(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(PixelsOf(*image), c.expect);
    }
}

TEST(PngReader, InterlacedImageComesOutInDisplayOrder)
{
    // Nine pixels a side goes one past the 8 x 8 block of PNG interlacing, so passes also have to
    // place pixels in a second, partial block. Values run from 0 to 80 without repeats, so any
    // pixel put in the wrong place changes the result.
    PngPlan plan{9, 9, 0, 8, true, {}, {}, {}};
    Pixels expect;
    for (int y = 0; y < 9; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t v = static_cast<std::uint8_t>(y * 9 + x);
            row.push_back(v);
            // The multiplication copies the grey value into all three colour channels: 80 is 0x50
            // and gives 0xFF505050.
            expect.push_back(0xFF000000u | v * 0x010101u);
        }
        plan.rows.push_back(row);
    }
    const std::string file = MakePng(plan);
    const auto image = ImageLib::DecodePng(Bytes(file), file.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(*image), expect);
}

TEST(JpegReader, GreyColourAndCmyk)
{
    // 8 x 8 of one colour each, so that the loss stays within a few steps.
    const struct {
        const char* name;
        int components;
        std::vector<std::uint8_t> sample;
        bool adobe;
        std::uint32_t expect;
    } cases[] = {
        {"grey", 1, {90}, true, 0xFF5A5A5A},
        {"rgb", 3, {200, 100, 50}, true, 0xFFC86432},
        // Adobe's inverted CMYK: 255 is no ink. C=0 M=128 Y=255 K=0 ink gives orange.
        {"cmyk adobe", 4, {255, 127, 0, 255}, true, 0xFFFF7F00},
        {"cmyk plain", 4, {0, 128, 255, 0}, false, 0xFFFF7F00},
    };
    // The two CMYK cases are complements of each other: 0, 128, 255, 0 becomes 255, 127, 0, 255
    // once inverted. Both must therefore give the same orange, which shows that the Adobe marker
    // decides how the values are read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < 64; ++i)
            samples.insert(samples.end(), c.sample.begin(), c.sample.end());
        const std::string file = MakeJpeg(8, 8, c.components, samples, c.adobe);
        std::string error;
        const auto image = ImageLib::DecodeJpeg(Bytes(file), file.size(), &error);
        ASSERT_TRUE(image) << error;
        for (std::uint32_t p : PixelsOf(*image))
            ASSERT_TRUE(Near(p, c.expect, 3));
        const std::uint32_t p = image->bits[0];
        // Near alone would let the channels of a grey pixel drift apart by a few steps. Here they
        // must be exactly equal, since they are copies of one sample.
        if (c.components == 1) {
            EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
            EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        }
    }
}

TEST(JpegReader, CutFileIsFinishedNotRefused)
{
    std::vector<std::uint8_t> samples(64 * 64 * 3);
    // Varied samples keep the coded data long. A flat colour would shrink to little more than the
    // headers, and half of such a file could end inside them, where decoding cannot start.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i * 7);
    const std::string file = MakeJpeg(64, 64, 3, samples);
    const auto image = ImageLib::DecodeJpeg(Bytes(file), file.size() / 2);
    ASSERT_TRUE(image);
    // Only the width is compared with a fixed value, because the rows after the cut are whatever
    // libjpeg fills in.
    EXPECT_EQ(image->width, 64);
}

TEST(Jpeg2000Reader, CodeStreamAndJp2File)
{
    // Four pixels for a 2 x 2 image, three samples or one sample each. The comparison below is
    // exact, so the files have to be coded without loss.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    const std::vector<std::uint8_t> grey = {0, 100, 200, 255};
    const struct {
        const char* name;
        int components;
        const std::vector<std::uint8_t>* samples;
        bool jp2;
        Pixels expect;
    } cases[] = {
        {"j2k rgb", 3, &rgb, false, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0A141E}},
        {"jp2 rgb", 3, &rgb, true, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0A141E}},
        {"j2k grey", 1, &grey, false, {0xFF000000, 0xFF646464, 0xFFC8C8C8, 0xFFFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeJpeg2000(2, 2, c.components, *c.samples, c.jp2);
        std::string error;
        const auto image = ImageLib::DecodeJpeg2000(Bytes(file), file.size(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(PixelsOf(*image), c.expect);
    }
}

// Palette entries 0 to 3 as R, G, B triples, in the same order as the constants below; the tests
// turn an index into its expected word by that order.
const std::vector<std::uint8_t> kFourColors = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST(GifReader, ImagesTheDecoderMustGetRight)
{
    std::vector<std::uint8_t> rows10;  // row y holds index y % 4 in every column
    Pixels interlacedExpect;
    const std::uint32_t colors[] = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 2; ++x)
            interlacedExpect.push_back(colors[y % 4]);
    // An interlaced file stores rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (int y : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9})
        rows10.insert(rows10.end(), 2, static_cast<std::uint8_t>(y % 4));

    std::vector<std::uint8_t> many(5000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<std::uint8_t>(i % 4);
    Pixels manyExpect;
    for (auto i : many)
        manyExpect.push_back(colors[i]);

    // A zero pixel is expected wherever no colour applies: for the transparent index, for index 3
    // in a table of two entries, with no table at all, and for pixels the data never reaches. In
    // the last case a 5 x 5 frame of index 1 follows the first image; the result must keep the
    // first frame's size and its blue pixel.
    const struct {
        const char* name;
        GifPlan plan;
        Pixels expect;
    } cases[] = {
        {"global table", {2, 2, kFourColors, {}, -1, false, 2, GifImageData(2, {0, 1, 2, 3}, 0), {}}, {kRed, kGreen, kBlue, kWhite}},
        {"local table wins", {1, 1, kFourColors, {9, 9, 9, 0, 0, 0}, -1, false, 2, GifImageData(2, {0}, 0), {}}, {0xFF090909}},
        {"transparent index", {2, 1, kFourColors, {}, 1, false, 2, GifImageData(2, {0, 1}, 0), {}}, {kRed, 0}},
        {"interlaced", {2, 10, kFourColors, {}, -1, true, 2, GifImageData(2, rows10, 0), {}}, interlacedExpect},
        {"index beyond the table", {2, 1, {1, 2, 3, 4, 5, 6}, {}, -1, false, 2, GifImageData(2, {1, 3}, 0), {}},
         {0xFF040506, 0}},
        {"no table at all", {1, 1, {}, {}, -1, false, 2, GifImageData(2, {1}, 0), {}}, {0}},
        {"data ends early", {2, 2, kFourColors, {}, -1, false, 2, GifImageData(2, {2, 3}, 0), {}}, {kBlue, kWhite, 0, 0}},
        {"clear codes now and then", {5000, 1, kFourColors, {}, -1, false, 2, GifImageData(2, many, 3), {}}, manyExpect},
        {"full table without a clear", {5000, 1, kFourColors, {}, -1, false, 2, GifImageData(2, many, 0), {}}, manyExpect},
        {"second frame ignored",
         {1, 1, kFourColors, {}, -1, false, 2, GifImageData(2, {2}, 0),
          std::string(",\0\0\0\0\x05\0\x05\0\0\x02", 11) + GifImageData(2, std::vector<std::uint8_t>(25, 1), 0)},
         {kBlue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeGif(c.plan);
        std::string error;
        const auto image = ImageLib::DecodeGif(Bytes(file), file.size(), &error);
        ASSERT_TRUE(image) << error;
        // The pixel list alone would not tell a 2 x 1 image from a 1 x 2 one.
        EXPECT_EQ(image->width, c.plan.width);
        EXPECT_EQ(PixelsOf(*image), c.expect);
    }
}

// Writes each word lowest byte first, the order in which TGA stores 32-bit pixels: 0x11223344
// becomes 44 33 22 11.
std::string Bgra(std::initializer_list<std::uint32_t> pixels)
{
    std::string out;
    for (std::uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((p >> shift) & 0xFF);
    return out;
}

TEST(TgaReader, OrientationsRunLengthsAndSkippedFields)
{
    // The four words differ in every byte, so a swapped channel or a misplaced pixel shows up. d
    // has alpha 0 and must keep its colour.
    const std::uint32_t a = 0x11223344, b = 0x55667788, c = 0x99AABBCC, d = 0x00DDEEFF;
    // In the descriptor byte 0x20 means top row first and 0x10 right to left. The skipped fields
    // are 3 bytes of ID and 2 colour map entries of 24 bits, 6 bytes. In the packet case 0x83
    // repeats one pixel 3 + 1 = 4 times and 0x01 announces 1 + 1 = 2 literal pixels; in a 3 x 2
    // image the run crosses from the first row into the second.
    const struct {
        const char* name;
        std::string file;
        Pixels expect;
    } cases[] = {
        {"bottom row first", TgaHeader(2, 2, 2, 32, 8) + Bgra({a, b, c, d}), {c, d, a, b}},
        {"top row first", TgaHeader(2, 2, 2, 32, 0x28) + Bgra({a, b, c, d}), {a, b, c, d}},
        {"right to left", TgaHeader(2, 2, 1, 32, 0x30) + Bgra({a, b}), {b, a}},
        {"ID field and colour map skipped", TgaHeader(2, 1, 1, 32, 0x20, 3, 1, 2, 24) + "idx" + std::string(6, '\x7F') + Bgra({a}),
         {a}},
        {"run-length packets across rows",
         TgaHeader(10, 3, 2, 32, 0x20) + "\x83" + Bgra({a}) + '\x01' + Bgra({b, c}), {a, a, a, a, b, c}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        std::string error;
        const auto image = ImageLib::DecodeTga(Bytes(t.file), t.file.size(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(PixelsOf(*image), t.expect);
    }
}

// Every bad file gives null and a reason; none may crash or allocate what its header claims
// (the sanitizer build and the huge sizes here would show it).
TEST(ImageReaders, DamagedFilesAreRefusedWithAReason)
{
    using Decode = std::function<std::unique_ptr<ImageLib::Image>(const std::uint8_t*, std::size_t, std::string*)>;
    // Each lambda gives one decoder the common Decode signature. The case table stores pointers to
    // these objects, so they have to outlive it.
    const Decode png = [](auto d, auto n, auto e) { return ImageLib::DecodePng(d, n, e); };
    const Decode jpeg = [](auto d, auto n, auto e) { return ImageLib::DecodeJpeg(d, n, e); };
    const Decode gif = [](auto d, auto n, auto e) { return ImageLib::DecodeGif(d, n, e); };
    const Decode tga = [](auto d, auto n, auto e) { return ImageLib::DecodeTga(d, n, e); };
    const Decode j2k = [](auto d, auto n, auto e) { return ImageLib::DecodeJpeg2000(d, n, e); };

    const std::string goodPng = MakePng({1, 1, 6, 8, false, {}, {}, {{1, 2, 3, 4}}});
    // IHDR of 8000 x 8000, its CRC made to match, so that only the size is wrong.
    std::string hugePng = goodPng;
    // Width and height follow the 8-byte signature, the chunk length and the chunk type, so they
    // start at byte 16. The explicit length 8 is needed because the literal contains zero bytes.
    // At 64000000 pixels the image stays under the limit of 2^26, so it is the comparison with the
    // file's length that must refuse it.
    hugePng.replace(16, 8, std::string("\0\0\x1F\x40\0\0\x1F\x40", 8));
    // A PNG chunk's CRC covers its type and data, here 4 + 13 = 17 bytes from byte 12, and is
    // stored after them at byte 29, highest byte first. With the old CRC libpng would reject the
    // header before the size check is reached.
    const auto crc = static_cast<std::uint32_t>(crc32(0, Bytes(hugePng) + 12, 17));
    for (int i = 0; i < 4; ++i)
        hugePng[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    // The closing IEND chunk takes 12 bytes, so removing 20 also cuts into the chunk before it.
    std::string cutPng = goodPng.substr(0, goodPng.size() - 20);
    const std::string goodJpeg = MakeJpeg(8, 8, 3, std::vector<std::uint8_t>(192, 77));
    std::string hugeJpeg = goodJpeg;
    for (std::size_t i = 0; i + 8 < hugeJpeg.size(); ++i) {
        // FF C0 starts a baseline frame header: after the marker come two length bytes and one
        // precision byte, then the height at +5 and the width at +7. 7936 x 7936 is 62980096
        // pixels, below the pixel limit, but at 8192 pixels per byte it would need a file of 7688
        // bytes.
        if (std::uint8_t(hugeJpeg[i]) == 0xFF && std::uint8_t(hugeJpeg[i + 1]) == 0xC0) {
            hugeJpeg[i + 5] = hugeJpeg[i + 7] = '\x1F';  // 7936 x 7936
            hugeJpeg[i + 6] = hugeJpeg[i + 8] = '\0';
        }
    }
    const std::string goodJ2k = MakeJpeg2000(2, 2, 1, {1, 2, 3, 4}, false);
    std::string hugeJ2k = goodJ2k;  // SIZ: Xsiz, Ysiz at bytes 8..15
    hugeJ2k[8] = hugeJ2k[12] = '\x7F';
    // A size segment claiming `width` x 1 pixels in tiles `tile` wide: the library would spend
    // seconds and hundreds of megabytes setting up what a few dozen bytes claim.
    const auto claiming = [](std::string file, const char* width, const char* tile) {
        // Searching for the start marker followed by the size marker finds the code stream in a
        // bare file and inside a JP2 container alike. From there the width is at +8, the height at
        // +12 and the tile width at +24, each four bytes, highest first.
        const std::size_t siz = file.find("\xFF\x4F\xFF\x51");
        file.replace(siz + 8, 8, std::string(width, 4) + std::string("\0\0\0\x01", 4));
        file.replace(siz + 24, 4, std::string(tile, 4));
        return file;
    };
    const std::string jp2 = MakeJpeg2000(2, 2, 1, {1, 2, 3, 4}, true);
    const std::string wideJ2k = claiming(goodJ2k, "\0\x06\0\x08", "\0\0\0\x07");  // 393224 wide
    // 16384 is exactly the longest side allowed, so the size limit lets this image through and the
    // number of tiles has to be what refuses it.
    const std::string tiledJ2k = claiming(goodJ2k, "\0\0\x40\0", "\0\0\0\x01");   // 16384 tiles
    const std::string tiledJp2 = claiming(jp2, "\0\0\x40\0", "\0\0\0\x01");
    GifPlan hugeGif{1, 1, kFourColors, {}, -1, false, 2, GifImageData(2, {0}, 0), {}};
    std::string hugeGifFile = MakeGif(hugeGif);
    // A comma opens the image descriptor; its width is at +5 and its height at +7, set here to
    // 65535 each. The first comma is the right one only because the palette bytes are all 0 or
    // 255.
    const std::size_t descriptor = hugeGifFile.find(',');
    hugeGifFile[descriptor + 5] = hugeGifFile[descriptor + 6] = hugeGifFile[descriptor + 7] = hugeGifFile[descriptor + 8] = '\xFF';

    // reason is a part of the message that must appear, not the full text. An empty one accepts
    // any message, which suits cases where the exact wording does not matter.
    const struct {
        const char* name;
        const Decode* decode;
        std::string file;
        const char* reason;
    } cases[] = {
        {"png: not a png", &png, "GIF89a....", "PNG"},
        {"png: empty", &png, "", "PNG"},
        {"png: cut short", &png, cutPng, "PNG"},
        {"png: huge size", &png, hugePng, "too short"},
        {"jpeg: empty", &jpeg, "", "JPEG"},
        {"jpeg: not a jpeg", &jpeg, "hello, world", "JPEG"},
        {"jpeg: huge size", &jpeg, hugeJpeg, "too short"},
        {"j2k: not j2k", &j2k, "plain text", "not a JPEG 2000"},
        {"j2k: huge size", &j2k, hugeJ2k, ""},
        {"j2k: cut short", &j2k, goodJ2k.substr(0, 30), ""},
        {"j2k: huge width", &j2k, wideJ2k, "too large (393224 x 1)"},
        {"j2k: more tiles than bytes", &j2k, tiledJ2k, "16384 tiles"},
        {"jp2: more tiles than bytes", &j2k, tiledJp2, "16384 tiles"},
        {"jp2: no code stream", &j2k, jp2.substr(0, 40), "no code stream"},
        {"gif: bad signature", &gif, "GIF88a\x01\0\x01\0\0\0\0", "not a GIF"},
        {"gif: no image", &gif, std::string("GIF89a\x01\0\x01\0\0\0\0;", 14), "no image"},
        {"gif: ends before an image", &gif, std::string("GIF89a\x01\0\x01\0\0\0\0!\xFE", 15), "ends before"},
        {"gif: width 0", &gif, std::string("GIF89a\0\0\0\0\0\0\0,\0\0\0\0\0\0\x01\0\0\x02", 24), "no pixels"},
        {"gif: huge size", &gif, hugeGifFile, "too"},
        {"gif: code size 12", &gif, std::string("GIF89a\x01\0\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x0C", 24), "code size"},
        {"gif: colour table cut", &gif, std::string("GIF89a\x01\0\x01\0\x87\0\0\x01\x02", 15), "cut short"},
        {"tga: 24-bit", &tga, TgaHeader(2, 1, 1, 24, 0) + "abc", "depth 24"},
        {"tga: colour-mapped", &tga, TgaHeader(1, 1, 1, 32, 0) + "abcd", "image type 1"},
        {"tga: header cut", &tga, std::string("\0\0\x02", 3), "header"},
        {"tga: pixels cut", &tga, TgaHeader(2, 2, 2, 32, 0) + Bgra({1, 2, 3}), "too short"},
        {"tga: huge size", &tga, TgaHeader(2, 65535, 65535, 32, 0) + Bgra({1}), "too large"},
        {"tga: run-length data cut", &tga, TgaHeader(10, 100, 1, 32, 0) + "\x83" + Bgra({1}), "cut short"},
        {"tga: ID field cut", &tga, TgaHeader(2, 1, 1, 32, 0, 200) + "x", "image-ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = (*c.decode)(Bytes(c.file), c.file.size(), &error);
        EXPECT_FALSE(image);
        // Needed next to the search below, because an empty reason is found in an empty message
        // too.
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
