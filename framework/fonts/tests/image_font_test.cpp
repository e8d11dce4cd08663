/*
 * Checks how an image font measures and draws text, using small descriptors written to a temporary
 * directory and glyph images served from memory by a TestFontHost. Drawing goes through a Graphics
 * into GlyphRecorder, which keeps the blits in call order instead of painting them, so positions,
 * colours and layer order can be worked out by hand from the descriptor's numbers. Size and tag
 * changes reach the active layers late: after such a change, a width call, a draw call or
 * EnsureLayersActive must come before a test reads activeLayers or the ascent.
 */
#include "framework/fonts/image_font.h"
#include "framework/fonts/tests/test_font_host.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/testing/recording_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Tulo::Color;
using Tulo::ImageFont;
using Tulo::Rect;
using Tulo::testing::TestFontHost;
using platform::testing::TempDir;

// Glyphs 4 x 8 side by side in a 64 x 8 image: A, V, x and the Cyrillic Zhe; advances 5, spacing
// 1, AV kerned by -2. A shadow layer (tag "shadow", drawn first) and a large layer for 20 points
// up.
const char* const kDescriptor = R"(
SetDefaultPointSize 12;
SetCharMap ('a') ('A');
CreateLayer Main;
LayerSetImage Main 'glyphs.png';
LayerSetPointSize Main 12;
LayerSetAscent Main 6;
LayerSetImageMap Main ('A' 'V' 'x') ((0 0 4 8) (4 0 4 8) (8 0 4 8));
LayerSetCharWidths Main ('A' 'V' 'x') (5 5 5);
LayerSetSpacing Main 1;
LayerSetKerningPairs Main ('AV') (-2);
CreateLayerFrom Shadow Main;
LayerRequireTags Shadow ('shadow');
LayerSetOffset Shadow (1 1);
LayerSetBaseOrder Shadow -1;
LayerSetColorMult Shadow (0 0 0 0.5);
CreateLayerFrom Big Main;
LayerPointRange Big 20 -1;
LayerSetAscent Big 9;
)";

struct FontFixture {
    FontFixture()
    {
        // The Cyrillic glyph needs a UTF-16 descriptor line; the rest is plain 8-bit text.
        const std::u16string zhe = u"LayerSetImageMap Main ('\u0416') ((12 0 4 8)); LayerSetCharWidths Main ('\u0416') (7);";
        // The UTF-16 little-endian byte order mark; the loop below writes each unit low byte first
        // to match it.
        std::string bytes = "\xFF\xFE";
        const std::string plain = kDescriptor;
        for (char16_t c : std::u16string(plain.begin(), plain.end()) + zhe)
            bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        path = dir.write("font.txt", bytes).string();
        // The descriptor names the image without a folder and the font looks for it beside the
        // descriptor, so the host serves it under that directory. It must be there before the font
        // is built, because the constructor loads the descriptor.
        host.AddImage(dir.path().string() + "/glyphs.png", 64, 8);
        font = std::make_unique<ImageFont>(&host, path);
    }
    // Members are destroyed in reverse order: the font goes before the host it points to, and the
    // directory goes last.
    TempDir dir;
    TestFontHost host;
    std::string path;
    std::unique_ptr<ImageFont> font;
};

// Spacing and kerning count only between two characters, not after the last: AV is 5 + 1 - 2 + 5 =
// 9, VA has no kerning pair and is 5 + 1 + 5 = 11. In aV the character map turns a into A, so the
// AV kerning applies too. A character without a glyph, such as U+0516, is 0 wide.
TEST(ImageFont, WidthsWithSpacingKerningAndScale)
{
    FontFixture f;
    ASSERT_TRUE(f.font->fontData->loaded) << (f.host.errors.empty() ? "" : f.host.errors[0]);
    ImageFont& font = *f.font;
    const struct {
        std::u16string text;
        int width;
    } cases[] = {
        {u"A", 5}, {u"AV", 9}, {u"VA", 11}, {u"AxV", 17}, {u"aV", 9}, {u"\u0416", 7}, {u"\u0516", 0}, {u"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.TextWidth(c.text), c.width);
        int sum = 0;
        // A previous character of 0 marks the start of the text, where neither spacing nor kerning
        // is added. Advances taken this way must add up to TextWidth.
        for (std::size_t i = 0; i < c.text.size(); ++i)
            sum += font.CharAdvanceAfter(c.text[i], i > 0 ? c.text[i - 1] : char16_t{0});
        EXPECT_EQ(sum, c.width);
    }
    EXPECT_EQ(font.TextWidth(std::string("aV")), 9);  // 8-bit text goes through the same map
    EXPECT_EQ(font.CharAdvance('x'), 5);

    font.SetDrawScale(2.0);
    EXPECT_EQ(font.TextWidth(u"AV"), 18);  // 10 + trunc((1 - 2) * 2) + 10
    // The new scale replaces the 2.0. Each part is cut toward zero on its own: 7.5 gives 7 and
    // -1.5 gives -1, so 7 - 1 + 7 = 13.
    font.SetDrawScale(1.5);
    EXPECT_EQ(font.TextWidth(u"AV"), 13);  // 7 + trunc(-1.5) + 7
}

TEST(ImageFont, LayersFollowSizeAndTags)
{
    FontFixture f;
    ImageFont& font = *f.font;
    EXPECT_EQ(font.activeLayers.size(), 1u);
    EXPECT_EQ(font.GetAscent(), 6);

    // Tags compare without regard to case. Adding one that is present, or removing one that is
    // absent, returns false.
    EXPECT_TRUE(font.AddFontTag("shadow"));
    EXPECT_FALSE(font.AddFontTag("SHADOW"));
    EXPECT_TRUE(font.HasFontTag("Shadow"));
    // Brings the layer list up to date with the new tag, so that Shadow is counted beside Main.
    font.EnsureLayersActive();
    EXPECT_EQ(font.activeLayers.size(), 2u);
    EXPECT_TRUE(font.RemoveFontTag("Shadow"));
    EXPECT_FALSE(font.RemoveFontTag("shadow"));

    font.SetSizeInPoints(24);
    EXPECT_EQ(font.GetAscent(), 6);  // old metrics until a width or drawing call
    font.TextWidth(u"A");
    EXPECT_EQ(font.activeLayers.size(), 2u);  // Main scaled by 2, and Big
    EXPECT_EQ(font.GetAscent(), 18);          // Big's 9 at twice its size
    // Main is made for 12 points, so at 24 it needs an enlarged image, which the active layer
    // owns: the 8 rows become 16 and a glyph 4 wide becomes 8 wide.
    const Tulo::ActiveFontLayer& scaled = font.activeLayers.front();
    ASSERT_TRUE(scaled.ownedImage);
    EXPECT_EQ(scaled.image->GetHeight(), 16);
    EXPECT_EQ((*scaled.glyphRects[0])['V'].width, 8);

    // One point below Big's lower bound of 20, so only Main stays active.
    font.SetSizeInPoints(19);
    font.TextWidth(u"A");
    EXPECT_EQ(font.activeLayers.size(), 1u);
}

// Records each glyph blit with its colour and draw mode.
class GlyphRecorder : public Tulo::testing::RecordingImage {
public:
    GlyphRecorder() : RecordingImage(200, 50) {}
    // Keeps just the x of the source rectangle: the test glyphs sit side by side in one row, so
    // that is enough to tell which one was drawn.
    void Blit(Tulo::Image*, int x, int y, const Rect& src, const Color& c, Tulo::DrawMode mode) override
    {
        draws.push_back({x, y, src.x, c, static_cast<int>(mode)});
    }
    struct Draw {
        int x, y, srcX;
        Color color;
        int mode;
    };
    std::vector<Draw> draws;
};

TEST(ImageFont, DrawsLayersInOrderWithTheirColours)
{
    FontFixture f;
    ImageFont& font = *f.font;
    font.AddFontTag("shadow");
    GlyphRecorder target;
    Tulo::Graphics g(&target);
    g.Translate(10, 20);
    g.SetDrawMode(Tulo::DrawMode::additive);
    std::vector<Rect> rects;
    int drawn = 0;
    // The y given is the baseline: 6 less the ascent 6 plus the translation 20 puts the main
    // glyphs' top at 20. V starts at 10 + 5 + 1 - 2 = 14, and the shadow's offset adds 1 to both x
    // and y.
    font.DrawTextWithRects(&g, 0, 6, u"AV", Color(200, 100, 50, 255), g.GetClipRect(), &rects, &drawn);
    // The drawn width is the text's own, 9; the shadow's offset does not widen it.
    EXPECT_EQ(drawn, 9);
    ASSERT_EQ(target.draws.size(), 4u);
    // Shadow (order -1) first for both letters, then the main layer.
    const int expectX[] = {11, 15, 10, 14};
    const int expectY[] = {21, 21, 20, 20};
    const int expectSrc[] = {0, 4, 0, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target.draws[i].x, expectX[i]) << i;
        EXPECT_EQ(target.draws[i].y, expectY[i]) << i;
        EXPECT_EQ(target.draws[i].srcX, expectSrc[i]) << i;
        EXPECT_EQ(target.draws[i].mode, 1) << i;  // drawMode -1: the context's
    }
    // The layer multiplies the text colour: red, green and blue by 0, and alpha 255 by 0.5, cut to
    // 127.
    EXPECT_EQ(target.draws[0].color, (Color{0, 0, 0, 127}));
    EXPECT_EQ(target.draws[2].color, (Color{200, 100, 50, 255}));
    EXPECT_EQ(rects.size(), 4u);
    EXPECT_EQ(g.GetColor(), Color());  // the context's colour and tinting come back
    EXPECT_FALSE(g.GetTintImages());
}

// Top is declared first but has the higher character order, so Bottom is drawn before it. Orders
// of 200 and -200 still draw, in the last and first lists.
TEST(ImageFont, ColoursClampAndOrdersClampToTheListEnds)
{
    TempDir dir;
    TestFontHost host;
    host.AddImage(dir.path().string() + "/g.png", 8, 8);
    const std::string path = dir.write("f.txt", R"(
        CreateLayer Top; LayerSetImage Top 'g.png'; LayerSetImageMap Top ('a') ((0 0 2 2));
        LayerSetColorAdd Top (0.5 -1 0 0); LayerSetCharOrders Top ('a') (200); LayerSetDrawMode Top 1;
        CreateLayer Bottom; LayerSetImage Bottom 'g.png'; LayerSetImageMap Bottom ('a') ((2 0 2 2));
        LayerSetCharOrders Bottom ('a') (-200);
    )").string();
    ImageFont font(&host, path);
    GlyphRecorder target;
    Tulo::Graphics g(&target);
    font.DrawText(&g, 0, 0, u"a", Color(200, 200, 200, 200), g.GetClipRect());
    ASSERT_EQ(target.draws.size(), 2u);
    EXPECT_EQ(target.draws[0].srcX, 2);  // order -200: the first list
    // Added parts count in units of 255: 200 + 127 is held at 255, 200 - 255 at 0, and the other
    // two stay at 200.
    EXPECT_EQ(target.draws[1].color, (Color{255, 0, 200, 200}));
    EXPECT_EQ(target.draws[1].mode, 1);
    EXPECT_EQ(g.GetDrawMode(), Tulo::DrawMode::normal);
}

TEST(ImageFont, LongStringsAreNeverCutShort)
{
    FontFixture f;
    f.font->AddFontTag("shadow");
    const std::u16string text(3000, u'x');  // 6000 glyph draws
    GlyphRecorder target;
    Tulo::Graphics g(&target);
    int drawn = 0;
    std::vector<Rect> rects;
    f.font->DrawTextWithRects(&g, 0, 0, text, Color(), g.GetClipRect(), &rects, &drawn);
    EXPECT_EQ(rects.size(), 6000u);
    // The rectangles are not in drawing order: the last one belongs to a shadow, although shadows
    // are drawn first.
    EXPECT_EQ(rects.back().x, 6 * 2999 + 1);  // advance 5 plus spacing 1; the shadow sits 1 to the right
    EXPECT_EQ(drawn, f.font->TextWidth(text));
}

TEST(ImageFont, CopiesShareTheDescription)
{
    FontFixture f;
    f.font->SetSizeInPoints(24);
    f.font->EnsureLayersActive();
    auto copy = f.font->Clone();
    EXPECT_EQ(static_cast<ImageFont&>(*copy).fontData, f.font->fontData);
    // Measuring also makes both layer lists current, which the calls to front() below rely on.
    EXPECT_EQ(copy->TextWidth(u"AV"), f.font->TextWidth(u"AV"));
    const auto* original = &f.font->activeLayers.front();
    const auto* copied = &static_cast<ImageFont&>(*copy).activeLayers.front();
    EXPECT_NE(copied->image, original->image);  // a scaled image of its own
    // With the original gone, the copy must still measure from what it holds itself: A is 5 wide,
    // doubled at 24 points.
    f.font.reset();
    EXPECT_EQ(copy->TextWidth(u"A"), 10);
    EXPECT_EQ(static_cast<ImageFont&>(*copy).GetDefineText("nothing"), u"");
}

TEST(ImageFont, AFontThatFailedToLoadMeasuresAndDrawsNothing)
{
    TestFontHost host;
    ImageFont font(&host, "/no/such/font.txt");
    GlyphRecorder target;
    Tulo::Graphics g(&target);
    // Starts at -1 so that the 0 expected below shows the call wrote it.
    int drawn = -1;
    font.DrawTextWithRects(&g, 0, 0, u"abc", Color(), g.GetClipRect(), nullptr, &drawn);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(font.TextWidth(u"abc"), 0);
    EXPECT_TRUE(target.draws.empty());
}

}  // namespace
