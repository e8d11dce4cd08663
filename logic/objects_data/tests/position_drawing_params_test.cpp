/*
 * Pins down how a drawing record keeps its four corners in step with size, pivot, scale and angle,
 * when a change is refused, and how the record is stored as bytes. The geometry tests apply
 * setters to a record and compare the resulting corners with a quad worked out by hand. The
 * storage tests pair two helpers that describe the same values, one as bytes for a given version
 * and one as a record, so a change to either helper or to the format must be made in both.
 */
#include "logic/geometry/position_drawing_params.h"

#include "base/exception.h"
#include "base/math/line2.h"
#include "base/math/vector2.h"
#include "base/testing/log_capture.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace kovra::game::logic {
namespace {

using math::Point2f;
using Quad = std::array<Point2f, 4>;

// Compares corner by corner in the stored order, so the same quad listed from another starting
// corner fails. A tolerance of 0 demands exact coordinates.
void expect_corners(const PositionDrawingParams& p, const Quad& expected, float tolerance = 1e-3f)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p.corners[i].x(), expected[i].x(), tolerance) << "corner " << i;
        EXPECT_NEAR(p.corners[i].y(), expected[i].y(), tolerance) << "corner " << i;
    }
}

// Takes half the side: square(64) is the default 128 x 128 quad centred on the anchor at the
// origin. The corners run from the smallest x and y along the x edge first, the order used by the
// quads in these tests.
Quad square(float half)
{
    return {Point2f{-half, -half}, Point2f{half, -half}, Point2f{half, half}, Point2f{-half, half}};
}

TEST(PositionDrawingParams, NewRecordHasTheDefaultQuad)
{
    const PositionDrawingParams p;
    expect_corners(p, square(64), 0);
    EXPECT_EQ(p.scale, 1.0f);
    EXPECT_EQ(p.size, Point2f(128, 128));
    EXPECT_EQ(p.pivot, Point2f(0.5f, 0.5f));
    EXPECT_FALSE(p.size_set);
    EXPECT_TRUE(p.is_rectangle());
}

TEST(PositionDrawingParams, SetSizeRefitsTheQuadAroundTheAnchor)
{
    // The quad spans from -pivot * size to (1 - pivot) * size on each axis. For 100 x 50 with
    // pivot (0.25, 1), x runs from -25 to 75 and y from -50 to 0.
    const struct {
        Point2f size, pivot;
        Quad corners;
    } cases[] = {
        {{128, 128}, {0.5f, 0.5f}, square(64)},  // unchanged: only size_set changes
        {{256, 128}, {0.5f, 0.5f}, {Point2f{-128, -64}, Point2f{128, -64}, Point2f{128, 64}, Point2f{-128, 64}}},
        {{64, 32}, {0, 0}, {Point2f{0, 0}, Point2f{64, 0}, Point2f{64, 32}, Point2f{0, 32}}},
        {{100, 50}, {0.25f, 1}, {Point2f{-25, -50}, Point2f{75, -50}, Point2f{75, 0}, Point2f{-25, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x() << "x" << c.size.y());
        PositionDrawingParams p;
        p.set_size(c.size, c.pivot);
        expect_corners(p, c.corners);
        EXPECT_TRUE(p.size_set);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.pivot, c.pivot);
    }
}

TEST(PositionDrawingParams, SetSizeFromImageParams)
{
    PositionDrawingParams p;
    // The image parameters carry the size first and the pivot second. Pivot (0, 0) puts the anchor
    // on the first corner, so the quad starts at the origin.
    p.set_size(ObjDrawingImageParams({40, 20}, {0, 0}));
    expect_corners(p, {Point2f{0, 0}, Point2f{40, 0}, Point2f{40, 20}, Point2f{0, 20}});
}

TEST(PositionDrawingParams, SetSizeThatCannotRefitStillStoresSizeAndPivot)
{
    PositionDrawingParams p;
    p.set_size({0.1f, 0.1f}, {0.5f, 0.5f});  // an edge of 0.05: refused, and the anchor-only refit changes nothing
    expect_corners(p, square(64));
    // From here the record's size and its corners disagree: the size says 0.1 x 0.1 while the quad
    // still spans 128. Code that needs the drawn extent has to take it from the corners.
    EXPECT_EQ(p.size, Point2f(0.1f, 0.1f));
    EXPECT_TRUE(p.size_set);
}

TEST(PositionDrawingParams, SetScaleScalesAroundTheAnchor)
{
    PositionDrawingParams p;
    EXPECT_TRUE(p.set_scale(2));
    expect_corners(p, square(128));
    EXPECT_EQ(p.scale, 2.0f);
    // Setting the scale already held must succeed and leave the record equal in full, so repeated
    // calls don't drift the corners.
    const PositionDrawingParams before = p;
    EXPECT_TRUE(p.set_scale(2));
    EXPECT_EQ(p, before);
    // The scale is absolute, not a factor on the present quad. Going from 2 to 0.5 shrinks the
    // corners four times, from 128 to 32.
    EXPECT_TRUE(p.set_scale(0.5f));
    expect_corners(p, square(32));
}

TEST(PositionDrawingParams, SetScaleWritesTheNewValueToTheLog)
{
    kovra::testing::LogCapture log;
    PositionDrawingParams p;
    EXPECT_TRUE(p.set_scale(2.5f));
    EXPECT_TRUE(p.set_scale(2.5f));  // unchanged: no line
    EXPECT_FALSE(p.set_scale(0.001f));  // refused, but the line is written first
    // Exactly one line, although the value was set twice: the second call must not log.
    EXPECT_EQ(log.count("set_scale(2.5)\n"), 1) << log.text();
    EXPECT_EQ(log.count("set_scale(0.001)\n"), 1) << log.text();
}

TEST(PositionDrawingParams, SetScaleTooSmallIsRefusedWithNothingChanged)
{
    PositionDrawingParams p;
    const PositionDrawingParams before = p;
    // 128 * 0.003 = 0.384, below the half pixel an edge needs. Neither the scale nor the corners
    // may be left half updated.
    EXPECT_FALSE(p.set_scale(0.003f));  // edges of 0.384
    EXPECT_EQ(p, before);
}

TEST(PositionDrawingParams, SetAngleFitsTheBoxOfTheTurnedImage)
{
    // The box around a turned w x h image is w * |cos| + h * |sin| wide. At 45 degrees that is 2 *
    // 128 * 0.7071 = 181.02, so half of it is 90.51.
    const float e = 64 * std::sqrt(2.0f);  // 90.51
    const struct {
        float angle;
        Quad corners;
    } cases[] = {
        {std::numbers::pi_v<float> / 4, square(e)},
        {std::numbers::pi_v<float> / 2, square(64)},
        {0, square(64)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        PositionDrawingParams p;
        EXPECT_TRUE(p.set_angle(c.angle));
        EXPECT_EQ(p.angle, c.angle);
        expect_corners(p, c.corners, 0.01f);
    }
    // Turning back restores the quad.
    PositionDrawingParams p;
    ASSERT_TRUE(p.set_angle(std::numbers::pi_v<float> / 4));
    // Must shrink the box from 90.51 back to 64 on each side of the anchor. The change works on
    // corners already altered by the first turn, hence the wider tolerance for rounding.
    ASSERT_TRUE(p.set_angle(0));
    expect_corners(p, square(64), 0.01f);
}

TEST(PositionDrawingParams, SetSizeOnATurnedRecordUsesTheTurnedBoxes)
{
    PositionDrawingParams p;
    // The angle has to be set before the size here, since the case under test is a refit from one
    // turned box to another.
    ASSERT_TRUE(p.set_angle(std::numbers::pi_v<float> / 2));
    p.set_size({256, 128}, {0.5f, 0.5f});
    // Turned a quarter, the 256 x 128 image needs a box 128 wide and 256 high.
    expect_corners(p, {Point2f{-64, -128}, Point2f{64, -128}, Point2f{64, 128}, Point2f{-64, 128}}, 0.01f);
}

TEST(PositionDrawingParams, GeneralQuadScalesThroughPerspective)
{
    // The square with its third corner dragged from (64, 64) to (80, 70), which makes it neither a
    // rectangle nor a parallelogram.
    const Quad dragged{Point2f{-64, -64}, Point2f{64, -64}, Point2f{80, 70}, Point2f{-64, 64}};
    PositionDrawingParams p;
    p.corners = dragged;
    ASSERT_FALSE(p.is_rectangle());

    PositionDrawingParams grown = p;
    ASSERT_TRUE(grown.set_scale(2));
    EXPECT_EQ(grown.scale, 2.0f);
    // In perspective the corners move out along the diagonals (lines of the same grid), by
    // about twice their distance from the crossing of the diagonals.
    Point2f centre;
    // The second diagonal is the line x + y = 0, and the first meets it at about (2.3, -2.3). The
    // corners are measured from that point and not from the origin.
    ASSERT_TRUE(math::intersect_lines(math::Line2f(dragged[0], dragged[2] - dragged[0]),
                                      math::Line2f(dragged[1], dragged[3] - dragged[1]), centre));
    for (int i = 0; i < 4; ++i) {
        const math::Vector2f before = dragged[i] - centre;
        const math::Vector2f after = grown.corners[i] - centre;
        const float lengths = std::sqrt(before.length_squared() * after.length_squared());
        // The cross product divided by both lengths is the sine of the angle between old and new
        // offset, so near 0 means the corner stayed on its diagonal.
        EXPECT_NEAR(math::cross(before, after) / lengths, 0.0f, 1e-3f) << "corner " << i;
        // The sine is also 0 for opposite directions. A positive dot product rules out a corner
        // thrown across the centre.
        EXPECT_GT(math::dot(before, after), 0.0f) << "corner " << i;
        // Perspective does not double the distances exactly, so any growth between 1.75 and 2.25
        // times is accepted.
        EXPECT_NEAR(std::sqrt(after.length_squared() / before.length_squared()), 2.0f, 0.25f) << "corner " << i;
    }

    PositionDrawingParams refused = p;
    // Scaling this quad by 10 is refused, and the refusal must keep both the old scale and the
    // exact dragged corners.
    EXPECT_FALSE(refused.set_scale(10));
    EXPECT_EQ(refused.scale, 1.0f);
    EXPECT_EQ(refused.corners, dragged);
}

TEST(PositionDrawingParams, ZeroSizeOrScaleNeverLosesTheCorners)
{
    PositionDrawingParams sized;
    sized.set_size({0, 0}, {0.5f, 0.5f});  // an image without pixels
    // With a stored size of 0 x 0 there is no ratio to grow from. The new size is kept, but the
    // quad stays at its default instead of collapsing or turning into NaN.
    sized.set_size({256, 128}, {0.5f, 0.5f});
    expect_corners(sized, square(64), 0);
    EXPECT_EQ(sized.size, Point2f(256, 128));

    // A damaged record with scale 0 and a dragged quad: refused at once, nothing changed.
    for (float damaged_scale : {0.0f, std::nanf("")}) {
        // NaN matters beside 0 because it compares unequal to everything, so a check for zero
        // alone would let it through. For the same reason the corners are compared below, and not
        // the whole record.
        PositionDrawingParams p;
        p.corners = {Point2f{-64, -64}, Point2f{64, -64}, Point2f{80, 70}, Point2f{-64, 64}};
        p.scale = damaged_scale;
        const std::array<Point2f, 4> before = p.corners;
        EXPECT_FALSE(p.set_scale(2));
        EXPECT_EQ(p.corners, before);
    }
}

TEST(PositionDrawingParams, RotatedPivot)
{
    const Point2f size{200, 100};
    // Angle 0 must hand back the pivot exactly, with no rounding from the trigonometry.
    EXPECT_EQ(rotated_pivot(size, 0, {0.2f, 0.9f}), Point2f(0.2f, 0.9f));
    // The centre of the image is also the centre of its turned box, so (0.5, 0.5) maps to itself
    // at any angle, negative ones included.
    for (float angle : {0.3f, 1.0f, 2.5f, -1.2f}) {
        const Point2f centre = rotated_pivot(size, angle, {0.5f, 0.5f});
        EXPECT_NEAR(centre.x(), 0.5f, 1e-6f) << angle;
        EXPECT_NEAR(centre.y(), 0.5f, 1e-6f) << angle;
    }
    // A quarter turn carries the top-left corner of a square to the bottom-left of its box.
    const Point2f turned = rotated_pivot({100, 100}, std::numbers::pi_v<float> / 2, {0, 0});
    EXPECT_NEAR(turned.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y(), 1.0f, 1e-5f);
}

TEST(PositionDrawingParams, IsRectangleWithinAToleranceOfOneTenth)
{
    // The second quad is off by 0.05 and passes. The third has equal opposite sides, so it is the
    // diagonals, about 14.36 and 13.93 long, that give it away.
    const struct {
        Quad quad;
        bool rectangle;
    } cases[] = {
        {square(64), true},
        {{Point2f{-64, -64}, Point2f{64, -64}, Point2f{64, 64}, Point2f{-64.05f, 64}}, true},
        {{Point2f{0, 0}, Point2f{10, 0}, Point2f{10.3f, 10}, Point2f{0.3f, 10}}, false},  // diagonals differ
        {{Point2f{-64, -64}, Point2f{64, -64}, Point2f{80, 70}, Point2f{-64, 64}}, false},
    };
    for (const auto& c : cases) {
        PositionDrawingParams p;
        p.corners = c.quad;
        EXPECT_EQ(p.is_rectangle(), c.rectangle) << c.quad[2].x();
    }
}

TEST(PositionDrawingParams, EdgesLongEnoughNeedsHalfAPixel)
{
    // The limit is inclusive: edges of exactly 0.5 pass. In the second quad the short edges of
    // 0.49 are enough to fail it, although the others are 5 long.
    EXPECT_TRUE(edges_long_enough({Point2f{0, 0}, Point2f{0.5f, 0}, Point2f{0.5f, 0.5f}, Point2f{0, 0.5f}}));
    EXPECT_FALSE(edges_long_enough({Point2f{0, 0}, Point2f{0.49f, 0}, Point2f{0.49f, 5}, Point2f{0, 5}}));
}

// The record as written by a given version, field by field, for the values of `filled()`.
std::string record_of_version(std::uint8_t version)
{
    testing::Bytes b;
    b.u8(version).f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).f32(0.5f);  // brightness .. alpha
    b.f32(0.75f).f32(1.5f).u8(1).i32(10).i32(-20).i32(30);              // angle, scale, tint
    // The corners as x, y pairs, in the same order as the array in filled().
    for (float v : {-1.f, -2.f, 3.f, -4.f, 5.f, 6.f, -7.f, 8.f})
        b.f32(v);
    // Later versions append fields and leave the earlier layout alone. Version 0 comes to 74 bytes
    // and version 7 to 74 + 16 + 2 + 12 + 1 = 105.
    if (version >= 4)
        b.f32(64).f32(32).f32(0.25f).f32(0.75f);
    if (version >= 5)
        b.u8(1).u8(0);
    if (version >= 6)
        b.f32(7).f32(8).f32(9);
    if (version >= 7)
        b.u8(0);
    return b.str();
}

PositionDrawingParams filled()
{
    PositionDrawingParams p;
    p.brightness = 0.1f;
    p.contrast = 0.2f;
    p.saturation = 0.3f;
    p.hue = 0.4f;
    p.alpha = 0.5f;
    p.angle = 0.75f;
    p.scale = 1.5f;
    p.tint = true;
    p.tint_color = {10, -20, 30};
    p.corners = {Point2f{-1, -2}, Point2f{3, -4}, Point2f{5, 6}, Point2f{-7, 8}};
    p.size = {64, 32};
    p.pivot = {0.25f, 0.75f};
    p.flip_horizontal = true;
    p.extra_params = {7, 8, 9};
    // Kept false on purpose of the comparison: records before version 7 must read back as true, so
    // the stored byte and the fallback can be told apart.
    p.size_set = false;
    return p;
}

TEST(PositionDrawingParams, WritesTheCurrentRecordByteForByte)
{
    testing::BytesOut out;
    filled().write(out.stream());
    // The bytes are compared with a record assembled by hand, so a changed field order or width
    // fails here even if reading and writing still agree with each other.
    EXPECT_EQ(out.bytes(), record_of_version(7));
    EXPECT_EQ(out.bytes().size(), PositionDrawingParams::record_size);
}

TEST(PositionDrawingParams, ReadsEveryVersion)
{
    // Version 8 runs past the current one: its record has the version 7 layout under a higher
    // number and must read the same. Versions 0 to 3 differ in the version byte alone.
    for (std::uint8_t version = 0; version <= 8; ++version) {
        SCOPED_TRACE(static_cast<int>(version));
        PositionDrawingParams expected = filled();
        // Fields that an old record lacks get fixed values instead of being left to chance: size
        // and pivot fall back to the defaults of a new record.
        if (version < 4) {
            expected.size = PositionDrawingParams::default_size;
            expected.pivot = PositionDrawingParams::default_pivot;
        }
        if (version < 5)
            expected.flip_horizontal = false;
        if (version < 6)
            expected.extra_params = {};  // kept as they were: a new record's zeros
        // A new record starts with size_set false, so true here shows that reading an old version
        // sets it itself.
        if (version < 7)
            expected.size_set = true;

        testing::BytesIn in(record_of_version(version));
        PositionDrawingParams read;
        read.read(in.stream());
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(read, expected);
    }
}

TEST(PositionDrawingParams, ShortRecordFailsTheStream)
{
    const std::string whole = record_of_version(7);
    // Dropping 5 bytes removes the last extra parameter and the size_set byte, so the stream runs
    // out near the end of the record.
    testing::BytesIn in(whole.substr(0, whole.size() - 5));
    PositionDrawingParams read;
    read.read(in.stream());
    EXPECT_FALSE(in.stream());

    // Ten bytes end one byte into the third float. With exceptions enabled on the stream, the same
    // shortage must surface as a throw and not just as a failed state.
    testing::BytesIn throwing(whole.substr(0, 10), io::Stream::default_exceptions);
    EXPECT_THROW(read.read(throwing.stream()), io::Failure);
}

}  // namespace
}  // namespace kovra::game::logic
