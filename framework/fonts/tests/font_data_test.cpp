/*
 * Runs font descriptors and glyph strip metrics through FontData and checks the layers, defines,
 * messages and loaded flag that result. DescriptorFixture writes a descriptor to a temporary
 * folder, registers a glyph image beside it with the test host and loads the font, so a test body
 * has only the outcome to read. Several cases pin what remains after an error: which earlier work
 * stays, and when the font still counts as loaded. The last two tests call FontData and FontLayer
 * directly, without a descriptor.
 */
#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/fonts/tests/test_font_host.h"
#include "framework/util/text_utils.h"

#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Tulo::FontData;
using Tulo::FontLayer;
using Tulo::testing::TestFontHost;
using platform::testing::TempDir;

// A descriptor file in a fresh folder with a 40 x 10 glyph image "glyphs.png" beside it.
struct DescriptorFixture {
    explicit DescriptorFixture(const std::string& text)
    {
        path = dir.write("fonts/test.txt", text).string();
        // The image must be known to the host before Load, since the commands ask for it while the
        // descriptor is being run.
        host.AddImage(dir.path().string() + "/fonts/glyphs.png", 40, 10);
        font.Load(&host, path);
    }
    FontLayer& Layer(const char16_t* name) { return *font.layersByName.at(Tulo::UpperCase(name)); }

    TempDir dir;
    TestFontHost host;
    std::string path;
    // Declared last, so the font is destroyed before the host and the folder it was loaded from.
    FontData font;
};

const std::string kLayer = "CreateLayer Main;\nLayerSetImage Main 'glyphs.png';\n";

TEST(FontDescriptor, CommandErrorsShowTheirExactMessages)
{
    // An error does not always clear loaded: a duplicate layer name is reported, yet the font
    // still loads. One command can also report twice, as setting the ascent of an undefined layer
    // does. The image is 40 pixels wide, so a rectangle at 37 with width 4 ends at 41 and is
    // refused.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
        bool loaded;
    } cases[] = {
        {"unknown command", "Bogus 1;", {"Unknown Command"}, false},
        {"parameter count", "Define a;", {"Invalid Number of Parameters"}, false},
        {"define of a number", "Define 12 x;", {"Invalid Paramater Type"}, false},
        {"define of a quoted name", "Define 'x' y;", {"Invalid Paramater Type"}, false},
        {"define of an undefined word", "Define A 1; Define X (A B);", {"Unable to Dereference \"B\""}, false},
        {"layer name taken", "CreateLayer M; CreateLayer m;", {"Layer Already Exists"}, true},
        {"no such layer", "LayerSetAscent Nope 3;", {"Undefined Layer", "Invalid Paramater Type"}, false},
        {"draw mode 2", kLayer + "LayerSetDrawMode Main 2;", {"Invalid Paramater Type"}, false},
        {"draw mode 1", kLayer + "LayerSetDrawMode Main 1;", {}, true},
        {"integer from a define", kLayer + "Define X 12; LayerSetAscent Main X;", {"Invalid Paramater Type"}, false},
        {"list sizes", kLayer + "LayerSetCharWidths Main ('a') (5 6);", {"List Size Mismatch"}, false},
        {"colour of 3 numbers", kLayer + "LayerSetColorMult Main (1 1 1);", {"Invalid Paramater Type"}, false},
        {"image not set", "CreateLayer M; LayerSetImageMap M ('a') ((0 0 1 1));", {"Layer image not set"}, false},
        {"image missing", "CreateLayer M; LayerSetImage M 'missing.png';", {"Failed to Load Image"}, false},
        {"rectangle one past the edge", kLayer + "LayerSetImageMap Main ('a' 'b') ((0 0 4 10) (37 0 4 10));",
         {"Image rectangle out of bounds"}, false},
        {"negative rectangle", kLayer + "LayerSetImageMap Main ('a') ((4 0 -4 10));", {"Image rectangle out of bounds"}, false},
        {"unterminated list", "Define X (1 2;", {"Unterminated List"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DescriptorFixture f(c.text);
        EXPECT_EQ(f.host.Messages(), c.messages);
        EXPECT_EQ(f.font.loaded, c.loaded);
    }
}

TEST(FontDescriptor, ErrorTextNamesFileLineAndCommand)
{
    DescriptorFixture f("# first\nCreateLayer M;\n\nLayerSetAscent\n  M x;");
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0], "Font Descriptor Error in " + f.path + "\r\nInvalid Paramater Type on Line 4:\r\n\r\nLayerSetAscent\nM x");
}

TEST(FontDescriptor, CommandsBuildTheDescription)
{
    DescriptorFixture f(kLayer + R"(
        SetDefaultPointSize 14;
        SetCharMap ('a' 'b') ('A' 'B');
        CreateHorzSpanRectList R (10 0 0 8) (5 6 7);
        LayerSetImageMap Main ('A' 'B' 'C') R;
        LayerSetCharWidths Main ('A' 'B' 'C') (5 6 7);
        LayerSetCharOffsets Main ('A') ((1 -2));
        LayerSetKerningPairs Main ('AB' 'BA') (-2 200);
        LayerSetColorMult Main (1 0.5 0 1);
        LayerSetColorAdd Main (2 0 -1 0);
        LayerSetOffset Main (3 4);
        LayerPointRange Main 10 -1;
        LayerRequireTags Main ('bold' 'Shadow');
        LayerExcludeTags Main ('thin');
        LayerSetCharOrders Main ('A') (200);
        CreateLayerFrom Copy Main;
        LayerSetCharWidths Copy ('A') (99);
        CreateLayer Other; LayerSetImage Other '../fonts/glyphs.png';
    )");
    EXPECT_TRUE(f.font.loaded);
    EXPECT_EQ(f.host.errors, std::vector<std::string>{});
    EXPECT_EQ(f.font.defaultPointSize, 14);
    EXPECT_EQ(f.font.charMap['a'], 'A');
    EXPECT_EQ(f.font.charMap['c'], 'c');
    // Each rectangle starts where the one before ends: x is 10, then 10 + 5 = 15, then 15 + 6 =
    // 21.
    EXPECT_EQ(Tulo::DescParserW::ValueToDisplayText(*f.font.LookupDefine(u"r")),
              u"((10, 0, 5, 8), (15, 0, 6, 8), (21, 0, 7, 8))");

    const FontLayer& main = f.Layer(u"MAIN");
    EXPECT_EQ(main.FindCharData(u'B')->imageRect, (Tulo::Rect{15, 0, 6, 8}));
    EXPECT_EQ(main.FindCharData(u'A')->offset.y, -2);
    EXPECT_EQ(main.defaultHeight, 8);  // offsets set after the map are not counted
    EXPECT_EQ(main.FindCharData(u'A')->kerningOffsets.at(u'B'), -2);
    EXPECT_EQ(main.FindCharData(u'B')->kerningOffsets.at(u'A'), -56);  // 200 kept as a signed byte
    // Factors are scaled by 255 and truncated, so 0.5 gives 127; they are not limited to 0..255,
    // so 2 gives 510 and -1 gives -255.
    EXPECT_EQ(main.colorMult, (Tulo::Color{255, 127, 0, 255}));
    EXPECT_EQ(main.colorAdd, (Tulo::Color{510, 0, -255, 0}));
    EXPECT_EQ(main.offset.x, 3);
    EXPECT_EQ(main.minPointSize, 10);
    EXPECT_EQ(main.maxPointSize, -1);
    EXPECT_EQ(main.requiredTags, (std::vector<std::u16string>{u"BOLD", u"SHADOW"}));
    EXPECT_EQ(main.excludedTags, (std::vector<std::u16string>{u"THIN"}));
    EXPECT_EQ(main.FindCharData(u'A')->order, 200);
    EXPECT_EQ(main.FindCharData(u'A')->width, 5);  // the copy's change stays in the copy
    EXPECT_EQ(f.Layer(u"COPY").FindCharData(u'A')->width, 99);
    EXPECT_EQ(f.Layer(u"COPY").GetImage(), main.GetImage());
    EXPECT_EQ(f.Layer(u"OTHER").GetImage(), main.GetImage());
    EXPECT_EQ(f.host.requests, 1);  // one full path, one load
    EXPECT_FALSE(main.HasPage(1));
}

TEST(FontDescriptor, PartialWorkOfAFailedCommandStays)
{
    DescriptorFixture f(kLayer + "LayerSetCharWidths Main ('a' 'bc' 'd') (5 6 7);");
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
    // 'bc' is not a single character and is refused, but the loop goes on, so 'd' still gets its
    // width.
    EXPECT_EQ(f.Layer(u"Main").FindCharData(u'a')->width, 5);
    EXPECT_EQ(f.Layer(u"Main").FindCharData(u'd')->width, 7);

    DescriptorFixture g(kLayer + "LayerSetImageMap Main ('a' 'b') ((0 0 4 6) (37 0 4 10));");
    EXPECT_EQ(g.Layer(u"Main").FindCharData(u'a')->imageRect, (Tulo::Rect{0, 0, 4, 6}));
    // 'b' would end at 41 in an image 40 wide, so the command stops there: 'a' keeps its
    // rectangle, but the default height is not raised to 6.
    EXPECT_EQ(g.Layer(u"Main").defaultHeight, 0);  // the loop did not finish

    DescriptorFixture h("CreateLayer M; Define X 1; Define X (Nope);");
    EXPECT_FALSE(h.font.LookupDefine(u"X"));  // the old define is gone with the failed one
}

TEST(FontDescriptor, KerningBeforeTheGlyphsSkipsOnlyThatPair)
{
    kovra::testing::LogCapture log;
    // UTF-16, for a pair whose first character lies on a page of its own.
    const std::u16string text = u"CreateLayer Main; LayerSetKerningPairs Main ('xy') (1);\n"
                                u"LayerSetCharWidths Main ('x' 'a') (5 5);\n"
                                u"LayerSetKerningPairs Main ('xy' '\u0416b' 'ab') (1 2 3);";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text)
        bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    DescriptorFixture f(bytes);
    EXPECT_TRUE(f.font.loaded);
    const FontLayer& main = f.Layer(u"Main");
    EXPECT_EQ(main.FindCharData(u'x')->kerningOffsets.at(u'y'), 1);
    EXPECT_EQ(main.FindCharData(u'a')->kerningOffsets.at(u'b'), 3);
    EXPECT_FALSE(main.HasPage(4));
    // The two skipped pairs are 'xy' in the first command, before x has a glyph, and the one led
    // by U+0416, whose page 4 must not be created by the attempt.
    EXPECT_EQ(log.count("before its first character's glyph"), 2);
}

TEST(FontData, LoadsOnceAndQuietlyWithoutAFile)
{
    TestFontHost host;
    FontData font;
    // A missing file is no error to Load: it returns true and reports nothing, and only loaded
    // tells that there is no font. A second Load on a loaded font returns false.
    EXPECT_TRUE(font.Load(&host, "/no/such/font.txt"));
    EXPECT_FALSE(font.loaded);
    EXPECT_EQ(host.errors, std::vector<std::string>{});

    DescriptorFixture f("SetDefaultPointSize 9;");
    EXPECT_TRUE(f.font.loaded);
    EXPECT_FALSE(f.font.Load(&f.host, f.path));
}

TEST(FontData, GlyphStripWithMetrics)
{
    TempDir dir;
    Tulo::MemoryImage strip(nullptr);
    strip.SetSize(16, 10);
    // The metrics give the width of the space, the ascent, then a character and its width in turn.
    // The strip is cut from left to right: a takes x 0 to 7 and b takes 7 to 16, the full width of
    // the image.
    const std::string metrics = dir.write("small.metrics", "5 12 a 7 b 9").string();
    FontData font;
    ASSERT_TRUE(font.LoadFromImageMetrics(&strip, metrics));
    EXPECT_TRUE(font.loaded);
    const FontLayer& layer = *font.layersByName.at(u"");
    EXPECT_EQ(layer.FindCharData(u' ')->width, 5);
    EXPECT_EQ(layer.ascent, 12);
    EXPECT_EQ(layer.defaultHeight, 10);
    EXPECT_EQ(layer.FindCharData(u'a')->imageRect, (Tulo::Rect{0, 0, 7, 10}));
    EXPECT_EQ(layer.FindCharData(u'b')->imageRect, (Tulo::Rect{7, 0, 9, 10}));
    // A and B have no glyphs here, so they map to the small letters, which do; neither case of C
    // has one, so it maps to itself.
    EXPECT_EQ(font.charMap['A'], 'a');
    EXPECT_EQ(font.charMap['B'], 'b');
    EXPECT_EQ(font.charMap['C'], 'C');
    EXPECT_EQ(layer.GetImage(), &strip);

    FontData missing;
    EXPECT_FALSE(missing.LoadFromImageMetrics(&strip, (dir / "none.metrics").string()));
    EXPECT_FALSE(missing.loaded);
    ASSERT_EQ(missing.layers.size(), 1u);
    EXPECT_EQ(missing.layersByName.at(u"")->GetImage(), &strip);
}

TEST(FontData, PagesAreMadeOnlyWhereDataIsStored)
{
    FontData font;
    FontLayer layer(&font);
    // The page is the character's high byte: storing at 0x4E2D makes page 0x4E and no other.
    layer.GetCharData(0x4E2D).width = 3;
    for (int p = 0; p < 256; ++p)
        EXPECT_EQ(layer.HasPage(p), p == 0x4E);
    // A neighbour on the stored page gives a default glyph of width 0, while a character on page
    // 0x4F, which was not made, gives null.
    EXPECT_EQ(layer.FindCharData(0x4E2C)->width, 0);
    EXPECT_FALSE(layer.FindCharData(0x4F00));
}

}  // namespace
