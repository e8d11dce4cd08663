/*
 * Checks the base image class and its animation timing without comparing any real pixels. The base
 * drawing calls do nothing, so a small subclass that overrides the rectangle fill shows how
 * outlines and spans are broken down into fills. The other image tests set a cel grid or copy
 * attributes and read the results back. The animation tests set the kind or the delays first and
 * then call Compute, which derives the frame order, the delays, the cel count and the total time
 * from them.
 */
#include "framework/image/image.h"

#include "framework/testing/recording_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tulo::AnimInfo;
using Tulo::Color;
using Tulo::Image;
using Tulo::Rect;
using Tulo::testing::RecordingImage;

namespace {

// Records fills only, so the outline and span helpers of the base class are seen.
class FillRecorder : public Image {
public:
    void FillRect(const Rect& r, const Color&, Tulo::DrawMode) override { fills.push_back(Tulo::testing::Describe(r)); }
    std::vector<std::string> fills;
};

}  // namespace

TEST(Image, BaseOperationsDrawNothing)
{
    Image sink;
    Image source;
    const Color red(255, 0, 0);
    const Tulo::Point points[3] = {{0, 0}, {5, 0}, {0, 5}};
    EXPECT_FALSE(sink.FillPolygon(points, 3, nullptr, red, Tulo::DrawMode::normal, 0, 0, 0));
    sink.FillRect({0, 0, 5, 5}, red, Tulo::DrawMode::normal);
    sink.DrawLine(0, 0, 5, 5, red, Tulo::DrawMode::normal);
    sink.Blit(&source, 0, 0, {0, 0, 1, 1}, red, Tulo::DrawMode::normal);
    sink.BlitStretched(&source, {0, 0, 2, 2}, {0, 0, 1, 1}, {0, 0, 2, 2}, red, Tulo::DrawMode::normal, false);
    EXPECT_FALSE(source.mDrawn);  // only the derived images mark their sources
    EXPECT_EQ(sink.GetWidth(), 0);
}

TEST(Image, OutlineAndSpansAreMadeOfFills)
{
    // The outline of a 4 by 2 rectangle at (10,20) covers 5 by 3 pixels, since its right edge lies
    // at 10 + 4 = 14 and its bottom edge at 20 + 2 = 22. The sides fill just row 21, so no corner
    // is filled twice, which a translucent colour would show.
    FillRecorder image;
    image.DrawRect({10, 20, 4, 2}, Color(), Tulo::DrawMode::normal);
    // A span holds row, first column and width, so {7, 3, 4} becomes the fill (3,7,4,1).
    const Tulo::Span spans[2] = {{7, 3, 4}, {8, 1, 2}};
    image.FillSpans(spans, 2, Color(), Tulo::DrawMode::normal);
    EXPECT_EQ(image.fills, (std::vector<std::string>{"(10,20,5,1)", "(10,22,5,1)", "(10,21,1,1)", "(14,21,1,1)",
                                                     "(3,7,4,1)", "(1,8,2,1)"}));
}

TEST(Image, CelGeometry)
{
    RecordingImage image(100, 40);
    image.SetCelColumns(4);
    image.SetCelRows(2);
    EXPECT_EQ(image.GetCelWidth(), 25);
    EXPECT_EQ(image.GetCelHeight(), 20);
    // Cels are numbered row by row: 5 is 1 * 4 + 1, so row 1 and column 1, at (25,20). The form
    // with two arguments takes the column first.
    EXPECT_EQ(image.GetCelRect(5), (Rect{25, 20, 25, 20}));
    EXPECT_EQ(image.GetCelRect(3, 1), (Rect{75, 20, 25, 20}));
    EXPECT_EQ(image.GetCelRect(0), (Rect{0, 0, 25, 20}));

    // A grid read from data with no cells, or fewer, is one cel across and down: its count of
    // cels never falls to nothing.
    for (const int bad : {0, -3}) {
        SCOPED_TRACE(bad);
        image.SetCelColumns(bad);
        image.SetCelRows(bad);
        EXPECT_EQ(image.GetCelColumns(), 1);
        EXPECT_EQ(image.GetCelRows(), 1);
        EXPECT_EQ(image.GetCelRect(0), (Rect{0, 0, 100, 40}));
    }
}

TEST(Image, CopiesAttributesDeeplyAndStartUndrawn)
{
    RecordingImage original(8, 8);
    original.SetFilePath("pics/a.png");
    original.SetCelColumns(2);
    original.mAnimInfo = std::make_unique<AnimInfo>();
    original.mAnimInfo->mFrameDelay = 7;
    original.mDrawn = true;

    const Image copy(original);
    EXPECT_FALSE(copy.mDrawn);
    EXPECT_EQ(copy.GetFilePath(), "pics/a.png");
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_EQ(copy.GetCelColumns(), 2);
    ASSERT_TRUE(copy.mAnimInfo);
    EXPECT_NE(copy.mAnimInfo.get(), original.mAnimInfo.get());
    EXPECT_EQ(copy.mAnimInfo->mFrameDelay, 7);

    Image other;
    other.mAnimInfo = std::make_unique<AnimInfo>();
    other.CopyAttributes(&original);
    EXPECT_EQ(other.GetCelColumns(), 2);
    EXPECT_EQ(other.mAnimInfo->mFrameDelay, 7);
    EXPECT_EQ(other.GetWidth(), 0);  // size is not an attribute
    other.CopyAttributes(&copy);
    Image plain;
    // A source without animation data clears what the target held.
    other.CopyAttributes(&plain);
    EXPECT_FALSE(other.mAnimInfo);
}

TEST(AnimInfo, ComputesFrameMapDelaysAndTotal)
{
    // A ping-pong of 4 frames turns round without repeating frame 3 or ending on frame 0, which
    // gives 6 cels and 5 * 10 + 50 = 100. The vectors stay empty where the plain order or the
    // uniform delay is enough. With no frames and no delay, the count and the total are 1, not 0.
    const struct {
        const char* name;
        int kind, frameDelay, frames, begin, end;
        std::vector<int> frameMap, delays;
        int cels, total;
    } cases[] = {
        {"ping-pong with end delay", AnimInfo::PingPong, 10, 4, 0, 50, {0, 1, 2, 3, 2, 1}, {10, 10, 10, 10, 10, 50}, 6, 100},
        {"loop, uniform", AnimInfo::Loop, 5, 3, 0, 0, {}, {}, 3, 15},
        {"once, begin delay", AnimInfo::Once, 4, 3, 20, 0, {}, {20, 4, 4}, 3, 28},
        {"no frames, zero delay", AnimInfo::Loop, 0, 0, 0, 0, {}, {}, 1, 1},
        {"ping-pong of one frame", AnimInfo::PingPong, 3, 1, 0, 0, {}, {}, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimInfo info;
        info.mAnimType = c.kind;
        info.mFrameDelay = c.frameDelay;
        info.Compute(c.frames, c.begin, c.end);
        EXPECT_EQ(info.mFrameMap, c.frameMap);
        EXPECT_EQ(info.mPerFrameDelay, c.delays);
        EXPECT_EQ(info.mNumCels, c.cels);
        EXPECT_EQ(info.mTotalAnimTime, c.total);
    }
}

TEST(AnimInfo, PerFrameDelaysGrowWithZerosThatComputeFills)
{
    AnimInfo info;
    info.mFrameDelay = 6;
    info.SetPerFrameDelay(2, 9);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{0, 0, 9}));
    // Compute extends the list to 4 frames and puts the frame delay of 6 in place of the zeros,
    // but keeps the 9: 6 + 6 + 9 + 6 = 27.
    info.Compute(4, 0, 0);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{6, 6, 9, 6}));
    EXPECT_EQ(info.mTotalAnimTime, 27);
}
