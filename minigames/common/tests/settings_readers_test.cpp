/*
 * Pins how settings texts turn into points, colours and numbers. The point and colour parsers run
 * over tables of text and expected value, and a part that is missing or not a number reads as zero
 * there. The keyed readers work on an attributes table filled by hand, where an absent key gives
 * zero or an empty text but an unconvertible one throws. The last tests hold down the order of an
 * image's sides and the decimal text used to build numbered keys.
 */
#include "minigames/common/settings_readers.h"

#include "framework/image/memory_image.h"
#include "minigames/common/image_size.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace kovra {
namespace {

TEST(MiniGameSettingsReaders, ParsePoint2fReadsLikeAtof)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Each side is read as its longest numeric prefix after leading blanks: "+3.5x" gives 3.5,
    // while "--1" has no such prefix and gives 0. A third part is ignored. 1e999 overflows to
    // infinity and 1e-999 underflows to 0.
    const struct { const char* text; float x, y; } cases[] = {
        {"10;20", 10, 20},   {"12.5;-3", 12.5f, -3}, {" 7 ; 8", 7, 8},    {"1e2;5", 100, 5},
        {"1;2;3", 1, 2},     {"5", 5, 0},            {";4", 0, 4},        {"", 0, 0},
        {"ab;cd", 0, 0},     {"+3.5x;-.5", 3.5f, -0.5f}, {"--1;+-2", 0, 0}, {"1e999;1e-999", inf, 0},
        {"\t-0.25;\n2", -0.25f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_point2f(c.text), math::Point2<float>(c.x, c.y));
    }
}

TEST(MiniGameSettingsReaders, ParsePoint2iReadsLikeAtoi)
{
    // Fractions are cut, not rounded, and numbers beyond the int range stop at its ends. The
    // lowest int is written as a subtraction because 2147483648 itself does not fit an int.
    const struct { const char* text; int x, y; } cases[] = {
        {"10;20", 10, 20}, {"12.9;-3", 12, -3}, {" 7;x", 7, 0}, {"5", 5, 0}, {"99999999999;-99999999999", 2147483647, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_point2i(c.text), math::Point2<int>(c.x, c.y));
    }
}

TEST(MiniGameSettingsReaders, ColourTextsReadThreeNumbers)
{
    // An unreadable part becomes 0 without shifting the ones after it, so " 7;x;-2" keeps -2 as
    // blue.
    const struct { const char* text; Tulo::Color color; } cases[] = {
        {"255;128;0", {255, 128, 0, 255}}, {"10;20", {10, 20, 0, 255}}, {"", {0, 0, 0, 255}}, {" 7;x;-2", {7, 0, -2, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_rgb(c.text), c.color) << c.text;
}

TEST(MiniGameSettingsReaders, ColourIsOpaqueAndUnclamped)
{
    EXPECT_EQ(rgb_to_color(255, 128, 0), Tulo::Color(255, 128, 0, 255));
    EXPECT_EQ(rgb_to_color(300, -1, 0), Tulo::Color(300, -1, 0, 255));
}

TEST(MiniGameSettingsReaders, AbsentKeysReadAsNothingAndBadTextsThrow)
{
    corvel::XmlAttributesReader reader;
    reader["game/@count"] = "12";
    reader["game/@bad"] = "x";
    reader["game/@empty"] = "";
    reader["game/@speed"] = "1.5";

    EXPECT_EQ(read_uint(reader, "game/@count"), 12u);
    EXPECT_EQ(read_uint(reader, "game/@absent"), 0u);
    EXPECT_EQ(read_int(reader, "game/@count"), 12);
    EXPECT_EQ(read_int(reader, "game/@absent"), 0);
    EXPECT_EQ(read_float(reader, "game/@speed"), 1.5f);
    EXPECT_EQ(read_float(reader, "game/@absent"), 0.0f);
    EXPECT_EQ(read_text(reader, "game/@count"), "12");
    EXPECT_EQ(read_text(reader, "game/@absent"), "");
    EXPECT_EQ(read_text(reader, "game/@empty"), "");

    // Lambdas without captures convert to plain function pointers, so three readers with different
    // return types fit one table. The casts only satisfy the signature, as each call is expected
    // to throw first.
    const struct { const char* what; unsigned (*read)(const corvel::XmlAttributesReader&); } bad[] = {
        {"Cannot convert value to UInt", [](const corvel::XmlAttributesReader& r) { return read_uint(r, "game/@bad"); }},
        {"Cannot convert value to Int", [](const corvel::XmlAttributesReader& r) { return unsigned(read_int(r, "game/@bad")); }},
        {"Cannot convert value to float", [](const corvel::XmlAttributesReader& r) { return unsigned(read_float(r, "game/@bad")); }},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        try {
            (void)c.read(reader);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST(MiniGameSettingsReaders, ImageSizeIsWidthThenHeight)
{
    Tulo::MemoryImage image;
    image.SetSize(30, 40);
    EXPECT_EQ(image_size(image), math::Point2<int>(30, 40));
}

TEST(MiniGameSettingsReaders, NumberedKeysUseThePlainDecimalText)
{
    EXPECT_EQ("/element" + to_string(0), "/element0");
    EXPECT_EQ(to_string(-12), "-12");
    EXPECT_EQ(to_string(2147483647), "2147483647");
}

}  // namespace
}  // namespace kovra
