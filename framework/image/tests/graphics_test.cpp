/*
 * Checks which calls Graphics makes on its destination for different kinds of draw. A
 * RecordingImage serves as the destination and notes calls as text, so the tests compare
 * coordinates, source areas and order without looking at pixels. Graphics adds its translation to
 * positions, applies the clip, which is kept in destination coordinates, and picks a plain,
 * mirrored, stretched, float, rotated or matrix draw. Colour, clip and translation carry over from
 * one draw to the next until changed or popped, so the order of the setters matters.
 */
#include "framework/image/graphics.h"

#include "framework/image/draw_mode.h"
#include "framework/image/font.h"
#include "framework/image/transform.h"
#include "framework/testing/recording_image.h"

#include <gtest/gtest.h>

#include <memory>

#include <numbers>
#include <string>
#include <vector>

using Tulo::Color;
using Tulo::Graphics;
using Tulo::Rect;
using Tulo::Transform;
using Tulo::testing::RecordingImage;
using Calls = std::vector<std::string>;

namespace {

class RecordingFont : public Tulo::Font {
public:
    void DrawText(Graphics*, int x, int y, const std::u16string& text, const Color&, const Rect& clip) override
    {
        drawn.push_back(std::to_string(x) + ',' + std::to_string(y) + ' ' + std::to_string(text.size()) + ' ' +
                        Tulo::testing::Describe(clip));
    }
    std::unique_ptr<Tulo::Font> Clone() const override { return std::make_unique<RecordingFont>(*this); }
    std::vector<std::string> drawn;
};

}  // namespace

TEST(Graphics, NullDestinationDrawsNothing)
{
    // A null destination is replaced by DefaultImage, which is 0 by 0; the clip is therefore empty
    // and the draws below have nowhere to go.
    Graphics g(nullptr);
    EXPECT_EQ(g.GetClipRect(), Rect{});
    RecordingImage source(4, 4);
    g.FillRect(0, 0, 5, 5);
    g.DrawImage(&source, 0, 0);
    EXPECT_EQ(g.GetDestination(), Tulo::DefaultImage());
    EXPECT_EQ(g.GetDestination()->GetWidth(), 0);
}

TEST(Graphics, ClipAndFillsTranslatePositionsOnly)
{
    RecordingImage dest(100, 50);
    Graphics g(&dest);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 100, 50}));

    g.SetTranslation(0.6f, -0.6f);
    g.FillRect(0, 0, 10, 10);  // both sums truncate toward zero
    g.Translate(10, 20);
    // The translation is now 10.6 and 19.4. -20 + 10.6 = -9.4 truncates to -9, and the width of 50
    // then ends at 41; y starts at 19 and is cut at the image's bottom edge, leaving 50 - 19 = 31
    // rows.
    g.SetClipRect(-20, 0, 50, 100);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 19, 41, 31}));
    g.IntersectClip(5, 5, 10, 10);
    EXPECT_EQ(g.GetClipRect(), (Rect{15, 24, 10, 10}));
    g.FillRect(0, 0, 100, 100);
    g.SetColor(Color(1, 2, 3, 0));
    g.FillRect(0, 0, 10, 10);  // transparent: nothing
    g.ClearClipRect();
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(dest.calls, (Calls{"FillRect(0,0,10,10)", "FillRect(15,24,10,10)"}));
}

TEST(Graphics, OutlineIsOneCallInsideTheClipElseFourFills)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.DrawRect(0, 0, 9, 4);
    g.SetClipRect(0, 0, 9, 100);
    g.DrawRect(0, 0, 9, 4);
    // DrawRect(0,0,9,4) touches 10 columns and 5 rows, so a clip 9 wide loses the right side. The
    // top and bottom are cut from 10 to 9, the sides skip the corner rows, and the right side is
    // still sent with a width of 0.
    EXPECT_EQ(dest.calls, (Calls{"DrawRect(0,0,9,4)", "FillRect(0,0,9,1)", "FillRect(0,4,9,1)", "FillRect(0,1,1,3)",
                                 "FillRect(9,1,0,3)"}));
}

TEST(Graphics, LinesAreClippedToTheLastColumnAndRow)
{
    // The clip's far edges are exclusive, so in a 100 by 100 image the last column and row are 99.
    // The second case also shows that a line given right to left comes out left to right.
    const struct { int x1, y1, x2, y2; const char* expect; } cases[] = {
        {-10, 5, 200, 5, "DrawLine(0,5,99,5)"},
        {200, 5, -10, 5, "DrawLine(0,5,99,5)"},
        {50, -50, 50, 150, "DrawLine(50,0,50,99)"},
        {-10, -10, 110, 110, "DrawLine(0,0,99,99)"},
        {-10, 5, -1, 5, nullptr},    // left of the clip
        {100, 5, 120, 5, nullptr},   // starts at the exclusive right edge
        {5, 100, 6, 130, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2);
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(dest.calls, c.expect ? Calls{c.expect} : Calls{});
    }
}

TEST(Graphics, ImageDrawsClipScaleAndMirror)
{
    RecordingImage source(10, 8);
    // In a mirrored draw the left of the destination shows the right of the source. Cutting 3
    // columns on the left therefore drops source columns 7 to 9, and a clip 5 wide keeps columns 5
    // to 9. A source area reaching past the image, such as 1 + 10 over a width of 10, drops the
    // whole draw rather than being trimmed.
    const struct {
        const char* name;
        float scale;
        Rect clip;
        int x, y;
        Rect src;
        bool mirror;
        const char* expect;
    } cases[] = {
        {"plain", 1, {0, 0, 100, 100}, 3, 4, {0, 0, 5, 5}, false, "Blit(3,4 (0,0,5,5))"},
        {"scaled", 2, {0, 0, 100, 100}, 3, 4, {0, 0, 5, 5}, false, "BlitStretched(6,8,10,10) (0,0,5,5) (0,0,100,100)"},
        {"cut left", 1, {0, 0, 100, 100}, -3, 0, {0, 0, 10, 8}, false, "Blit(0,0 (3,0,7,8))"},
        {"mirror cut left", 1, {0, 0, 100, 100}, -3, 0, {0, 0, 10, 8}, true, "BlitMirrored(0,0 (0,0,7,8))"},
        {"mirror cut right", 1, {0, 0, 5, 100}, 0, 0, {0, 0, 10, 8}, true, "BlitMirrored(0,0 (5,0,5,8))"},
        {"one past the width", 1, {0, 0, 100, 100}, 0, 0, {1, 0, 10, 8}, false, nullptr},
        {"one past the height", 1, {0, 0, 100, 100}, 0, 0, {0, 1, 10, 8}, true, nullptr},
        {"outside the clip", 1, {0, 0, 100, 100}, 100, 0, {0, 0, 10, 8}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.SetScale(c.scale, c.scale);
        g.SetClipRect(c.clip);
        g.DrawImageMirror(&source, c.x, c.y, c.src, c.mirror);
        EXPECT_EQ(dest.calls, c.expect ? Calls{c.expect} : Calls{});
    }
}

TEST(Graphics, ScaledDrawIsAboutTheOrigin)
{
    RecordingImage source(10, 10);
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    g.SetScale(1.5f, 0.5f);
    // The position is scaled as a distance from this origin, which is then added back: (15 - 10) *
    // 1.5 = 7.5 gives 7 + 10 = 17, and (31 - 20) * 0.5 = 5.5 gives 5 + 20 = 25.
    g.SetScaleOrigin(10, 20);
    g.DrawImage(&source, 15, 31);  // whole image through the source-rectangle form
    // w' = ceil(15) = 15, h' = ceil(5) = 5; fx = floor(7.5) = 7, fy = floor(5.5) = 5.
    EXPECT_EQ(dest.calls, (Calls{"BlitStretched(17,25,15,5) (0,0,10,10) (0,0,200,200)"}));
}

TEST(Graphics, ModulationIsWhiteUnlessTinting)
{
    RecordingImage source(4, 4);
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    g.SetColor(Color(10, 20, 30, 40));
    g.DrawImage(&source, 0, 0);
    EXPECT_EQ(dest.lastColor, Color::White);
    g.SetTintImages(true);
    g.SetDrawMode(Tulo::DrawMode::additive);
    g.DrawImage(&source, 0, 0);
    EXPECT_EQ(dest.lastColor, Color(10, 20, 30, 40));
    EXPECT_EQ(dest.lastMode, 1);
}

TEST(Graphics, StretchFloatRotatedMatrixAndTrianglesIgnoreTheScale)
{
    RecordingImage source(10, 6);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.Translate(2, 3);
    // The scale is set to show that it has no effect on these draws; they add only the
    // translation, so (1, 1) becomes (3, 4).
    g.SetScale(3, 3);
    g.SetQuickStretch(true);
    g.SetBilinearFiltering(true);
    const Rect src{1, 1, 4, 2};
    g.DrawImage(&source, 1, 1, 20, 30);
    g.DrawImage(&source, Rect{5, 5, 8, 8}, src);
    g.DrawImageMirror(&source, Rect{5, 5, 8, 8}, src, true);
    g.DrawImageFloat(&source, 0.5f, 0.25f);
    // With no source area given the whole image is used, and the rotation centre defaults to its
    // middle, 10 / 2 and 6 / 2.
    g.DrawImageRotatedFloat(&source, 1, 1, 0.5, nullptr);
    g.DrawImageRotated(&source, 1, 1, 0.5, 2, 3, &src);
    g.DrawImageMatrix(&source, Tulo::Matrix3(), src, 1.5f, 0);
    const Tulo::TriVertex tri[3] = {};
    g.DrawTrianglesTex(&source, tri, 1);
    EXPECT_EQ(dest.calls, (Calls{
                              "BlitStretched(3,4,20,30) (0,0,10,6) (0,0,100,100) quick",
                              "BlitStretched(7,8,8,8) (1,1,4,2) (0,0,100,100) quick",
                              "BlitStretchedMirrored(7,8,8,8) (1,1,4,2) (0,0,100,100) quick",
                              "BlitFloat(2.5,3.25 (0,0,10,6) (0,0,100,100))",
                              "BlitRotated(3,4 (0,0,10,6) (0,0,100,100) 0.5 5,3)",
                              "BlitRotated(3,4 (1,1,4,2) (0,0,100,100) 0.5 2,3)",
                              "BlitMatrix(3.5,3 m02=0 (1,1,4,2) (0,0,100,100) bilinear)",
                              "DrawTrianglesTex(1 (0,0,100,100) 2,3 bilinear)",
                          }));
}

TEST(Graphics, TransformsPickTheCheapestDraw)
{
    RecordingImage source(10, 6);
    const Rect src{0, 0, 10, 6};
    const auto build = [](auto&& steps) {
        Transform t;
        steps(t);
        return t;
    };
    // Positions name the picture's centre. With a shift of (1, 2) the 10 by 6 picture starts at 20
    // + 1 - 5 = 16 and 20 + 2 - 3 = 19, and the sub-pixel form adds half a pixel. A stretch to 20
    // by 3 starts at 20 - 10 = 10 and 20 - 1.5 = 18.5, which becomes 18. The shift combined with a
    // scale goes out as a matrix placed at the centre itself.
    const struct {
        const char* name;
        Transform t;
        bool subPixel;
        const char* expect;
    } cases[] = {
        {"translation", build([](Transform& t) { t.Translate(1, 2); }), false, "Blit(16,19 (0,0,10,6))"},
        {"translation, sub-pixel", build([](Transform& t) { t.Translate(1, 2); }), true,
         "BlitFloat(16.5,19.5 (0,0,10,6) (0,0,100,100))"},
        {"mirror", build([](Transform& t) { t.Scale(-1, 1); }), false, "BlitMirrored(15,17 (0,0,10,6))"},
        {"stretch", build([](Transform& t) { t.Scale(2, 0.5f); }), false,
         "BlitStretched(10,18,20,3) (0,0,10,6) (0,0,100,100)"},
        {"mirrored stretch", build([](Transform& t) { t.Scale(-1, 2); }), false,
         "BlitStretchedMirrored(15,14,10,12) (0,0,10,6) (0,0,100,100)"},
        {"rotation", build([](Transform& t) { t.RotateRad(0.5f); }), true,
         "BlitRotated(15.5,17.5 (0,0,10,6) (0,0,100,100) 0.5 5,3)"},
        {"general", build([](Transform& t) { t.Translate(1, 0); t.Scale(2, 2); }), true,
         "BlitMatrix(20,20 m02=2 (0,0,10,6) (0,0,100,100))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.DrawImageTransformed(&source, c.t, src, 20, 20, c.subPixel);
        EXPECT_EQ(dest.calls, Calls{c.expect});
    }
}

TEST(Graphics, NineSliceTilesEdgesAndKeepsTheCallersClip)
{
    RecordingImage source(10, 10);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // Between the corners 20 - 6 = 14 columns remain, so tiles 4 wide start at 3, 7, 11 and 15,
    // the last with 2 columns left.
    g.DrawImageBox({0, 0, 20, 10}, &source);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 100, 100}));
    // 3 by 3 corners and a 4 by 4 middle: four corners, 4 tiles on the top and the bottom (the last
    // cut from 4 to 2 columns by the copy's clip), one row of side pieces, 4 centre tiles.
    const Calls expect = {
        "Blit(0,0 (0,0,3,3))", "Blit(17,0 (7,0,3,3))", "Blit(0,7 (0,7,3,3))", "Blit(17,7 (7,7,3,3))",
        "Blit(3,0 (3,0,4,3))", "Blit(3,7 (3,7,4,3))", "Blit(7,0 (3,0,4,3))", "Blit(7,7 (3,7,4,3))",
        "Blit(11,0 (3,0,4,3))", "Blit(11,7 (3,7,4,3))", "Blit(15,0 (3,0,2,3))", "Blit(15,7 (3,7,2,3))",
        "Blit(0,3 (0,3,3,4))", "Blit(17,3 (7,3,3,4))",
        "Blit(3,3 (3,3,4,4))", "Blit(7,3 (3,3,4,4))", "Blit(11,3 (3,3,4,4))", "Blit(15,3 (3,3,2,4))",
    };
    EXPECT_EQ(dest.calls, expect);
}

TEST(Graphics, StateStackAndCopies)
{
    RecordingImage dest(50, 50);
    Graphics g(&dest);
    g.PopState();  // nothing pushed: unchanged
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 50, 50}));
    g.SetColor(Color(1, 2, 3));
    g.PushState();
    g.SetColor(Color(9, 9, 9));
    g.Translate(5, 5);
    g.IntersectClip(0, 0, 10, 10);
    const auto copy = g.Create();
    EXPECT_EQ(copy->GetClipRect(), (Rect{5, 5, 10, 10}));
    copy->PopState();  // saved states are not copied
    EXPECT_EQ(copy->GetColor(), Color(9, 9, 9));
    // One pop brings back colour, translation and clip together, as they were at PushState.
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
    EXPECT_EQ(g.GetTranslateX(), 0);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 50, 50}));
}

TEST(Graphics, TextGoesToTheFontUntranslated)
{
    RecordingImage dest(50, 50);
    Graphics g(&dest);
    g.Translate(7, 7);
    // Without a font the call has to return quietly; the recording font is attached only
    // afterwards.
    g.DrawString(u"no font", 1, 2);
    RecordingFont font;
    g.SetFont(&font);
    g.DrawString(u"abc", 1, 2);
    // The position arrives without the 7,7 added, while the clip is in destination coordinates.
    EXPECT_EQ(font.drawn, (std::vector<std::string>{"1,2 3 (0,0,50,50)"}));
}
