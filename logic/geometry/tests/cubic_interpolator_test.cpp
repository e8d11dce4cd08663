/*
 * Checks a keyed cubic curve on floats and on 2D vectors: its values between and beyond the keys,
 * the tangents it forms, and its stream record. Keys are added as value first, then time. Tests
 * that look at tangents or at saved bytes evaluate the curve once beforehand and drop the result,
 * relying on that call to have the tangents formed.
 */
#include "logic/geometry/cubic_interpolator.h"

#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

namespace kovra::g {
namespace {

using Vector = math::Vector2<float>;

// Rises from 0 at time 0 to 10 at time 1. Without given end tangents the curve forms its own.
CubicInterpolator<float> zero_to_ten(bool given_end_tangents)
{
    CubicInterpolator<float> curve;
    curve.add_key(0, 0);
    curve.add_key(10, 1);
    if (given_end_tangents) {
        curve.set_start_tangent(0);
        curve.set_end_tangent(0);
    }
    return curve;
}

TEST(CubicInterpolator, ValuesOfTwoKeys)
{
    const struct {
        bool given;
        float t, expected;
    } cases[] = {
        {true, 0.5f, 5},  {true, -1, 0},   {true, 2, 10},      {true, 1, 10},  {true, 0, 0},
        {true, 0.25f, 1.5625f},  // 10 * (3u^2 - 2u^3): eased
        {false, 0.25f, 2.5f},    // tangents 10: a straight line
        {false, 0.75f, 7.5f},
    };
    // Times -1 and 2 lie outside the keys and must give the nearest key's value, not a continued
    // curve.
    for (const auto& c : cases) {
        const CubicInterpolator<float> curve = zero_to_ten(c.given);
        EXPECT_FLOAT_EQ(curve.value(c.t), c.expected) << c.given << " t=" << c.t;
    }
}

TEST(CubicInterpolator, KeysAddedOutOfOrderEvaluateAsIfInOrder)
{
    CubicInterpolator<float> ordered, shuffled;
    const float keys[][2] = {{0, 0}, {4, 1}, {1, 2}, {7, 3}};
    for (const auto& k : keys)
        ordered.add_key(k[0], k[1]);
    // Adds the times in the order 2, 0, 3, 1, so the key added last is not the latest one.
    for (int i : {2, 0, 3, 1})
        shuffled.add_key(keys[i][0], keys[i][1]);
    for (float t = -0.5f; t < 3.5f; t += 0.25f)
        EXPECT_EQ(shuffled.value(t), ordered.value(t)) << t;
    EXPECT_EQ(shuffled.last_key().time, 3.0f);
}

TEST(CubicInterpolator, MiddleTangentsAreTheMeanOfTheNeighbouringDifferences)
{
    CubicInterpolator<Vector> curve;
    curve.add_key({0, 0}, 0);
    curve.add_key({2, 4}, 1);
    curve.add_key({8, 0}, 2);
    (void)curve.value(0);
    const auto& middle = curve.keys()[1];
    EXPECT_EQ(middle.out_tangent, Vector(4, 0));  // ((2, 4) + (6, -4)) / 2
    EXPECT_EQ(middle.in_tangent, Vector(4, 0));
    EXPECT_EQ(curve.value(1), Vector(2, 4));  // a key's own time starts the segment after it

    curve.set_tension(0.5f);
    curve.set_bias(0.5f);
    curve.set_continuity(0.5f);
    (void)curve.value(0);
    // a = 1.5 * (2, 4) = (3, 6), b = 0.5 * (6, -4) = (3, -2), h = (0, -4)
    EXPECT_EQ(curve.keys()[1].out_tangent, Vector(1.5f, 0));   // (a + 1.5 h) * 0.5
    // h is half of b - a. Without continuity both tangents would start from a + h, the mean of a
    // and b; continuity pulls them apart.
    EXPECT_EQ(curve.keys()[1].in_tangent, Vector(1.5f, 2));    // (a + 0.5 h) * 0.5
}

TEST(CubicInterpolator, OneKeyIsConstant)
{
    CubicInterpolator<float> curve;
    curve.add_key(3, 1);
    // Covers times before, at and after the only key.
    for (float t : {-5.f, 1.f, 9.f})
        EXPECT_EQ(curve.value(t), 3.0f);
}

TEST(CubicInterpolator, RecordRoundTrip)
{
    CubicInterpolator<Vector> curve;
    curve.add_key({1, 2}, 0.5f);
    curve.add_key({3, -4}, 1.5f);
    curve.set_bias(0.25f);
    curve.set_end_tangent({0, 0});
    (void)curve.value(1);

    kovra::game::logic::testing::BytesOut out;
    curve.save(out.stream());
    kovra::game::logic::testing::Bytes expected;
    expected.u32(1).f32(0.25f).f32(0).f32(0).u32(2);
    // A key is seven floats: value, time, out tangent, in tangent. The out tangent here is (3, -4)
    // - (1, 2) = (2, -6).
    expected.f32(1).f32(2).f32(0.5f).f32(2).f32(-6).f32(0).f32(0);   // out tangent formed from the next key
    expected.f32(3).f32(-4).f32(1.5f).f32(0).f32(0).f32(0).f32(0);   // in tangent given
    expected.u8(1).u8(0).u8(1).f32(0).f32(0).f32(0).f32(0);
    EXPECT_EQ(out.bytes(), expected.str());

    kovra::game::logic::testing::BytesIn in(out.bytes());
    CubicInterpolator<Vector> read;
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    for (float t : {0.f, 0.7f, 1.2f, 2.f})
        EXPECT_EQ(read.value(t), curve.value(t)) << t;
}

TEST(CubicInterpolator, DamagedKeyCountFailsTheStream)
{
    kovra::game::logic::testing::Bytes b;
    // The count claims 0x10000000 keys while a single float follows, so load has to fail without
    // keeping any key.
    b.u32(1).f32(0).f32(0).f32(0).u32(0x10000000u).f32(1);
    kovra::game::logic::testing::BytesIn in(b.str());
    CubicInterpolator<float> curve;
    curve.load(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(curve.empty());
}

}  // namespace
}  // namespace kovra::g
