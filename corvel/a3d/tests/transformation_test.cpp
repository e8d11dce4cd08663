// Placement of mesh objects: the matrix inverse, the order scale - turn - move after the base
// placement, rotations from tracks and as stored, the time range and copies.

#include "corvel/a3d/transformation_controller.h"

#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using kovra::PtrRef;
using kovra::g::Matrix4;
using kovra::g::QuaternionTrack;
using kovra::g::TransformationController;
using kovra::g::Vector3Track;
using kovra::g::Vector4;
using kovra::math::Quaternion;
using kovra::math::Vector3;

namespace {

// Sine and cosine of 45 degrees, half of a quarter turn, as a quaternion stores them: {0, 0, r, r}
// turns by 90 degrees about z.
constexpr float r = 0.70710677f;

// Points are row vectors multiplied from the left, so the shift sits in the fourth row.
Matrix4 translation(float x, float y, float z)
{
    Matrix4 m;
    m.at(3, 0) = x;
    m.at(3, 1) = y;
    m.at(3, 2) = z;
    return m;
}

// Builds the matrix for time t and sends the point through it; w is 1 so that the move applies.
Vector4 place(const TransformationController& c, Vector3<float> p, float t = 0)
{
    Matrix4 m;
    c.build_transform(t, m);
    return kovra::g::transform({p.x(), p.y(), p.z(), 1}, m);
}

}  // namespace

TEST(Matrix4, InverseTimesMatrixIsTheIdentity)
{
    Matrix4 a;
    // The determinant is 25, so the inverse exists and its entries stay small enough for the
    // tolerance below.
    const float values[16] = {2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, -2, 7, 1};
    for (int i = 0; i < 16; ++i)
        a.m[i] = values[i];
    Matrix4 swapped;  // needs a row exchange: the first pivot is 0
    const float rows[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        swapped.m[i] = rows[i];
    for (const Matrix4& m : {a, swapped, translation(5, -6, 7)}) {
        const Matrix4 product = m * kovra::g::inverse(m);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product.m[i], Matrix4().m[i], 1e-5) << i;
    }
}

TEST(Matrix4, ASingularMatrixGivesLargeFiniteNumbersNotAnError)
{
    Matrix4 singular;
    // The second row is now all zero, which leaves no pivot for it.
    singular.at(1, 1) = 0;
    const Matrix4 inv = kovra::g::inverse(singular);
    // The missing pivot shows up as a huge value in its own place, while the untouched first row
    // still inverts to exactly 1.
    EXPECT_GT(std::fabs(inv.at(1, 1)), 1e19f);
    EXPECT_EQ(inv.at(0, 0), 1);
    Matrix4 zeros;
    zeros.m.fill(0);
    // A NaN would spread through every later product, so none may appear even when no row has a
    // pivot.
    for (float v : kovra::g::inverse(zeros).m)
        EXPECT_FALSE(std::isnan(v));
}

TEST(TransformationController, BuildsScaleThenTurnThenMove)
{
    // The combined case fixes the order: (1, 0, 0) is scaled to (2, 0, 0), turned to (0, -2, 0)
    // and moved to (10, -2, 0). The base matrix is applied inverted, so a point at (5, 0, 0) on a
    // base moved by 5 lands at the origin. For the rotation of length 2, z and w are both about
    // 1.414, so 1 - 2zz = -3 and -2zw = -4 instead of the 0 and -1 of a unit quaternion.
    const struct {
        const char* what;
        Vector3<float> position, scale;
        Quaternion<float> rotation;
        Matrix4 base;
        Vector3<float> point;
        Vector4 expect;
    } cases[] = {
        {"a move", {1, 2, 3}, {1, 1, 1}, {}, {}, {0, 0, 0}, {1, 2, 3, 1}},
        {"a scale", {0, 0, 0}, {2, 2, 2}, {}, {}, {1, 1, 1}, {2, 2, 2, 1}},
        {"a quarter turn about z", {0, 0, 0}, {1, 1, 1}, {0, 0, r, r}, {}, {1, 0, 0}, {0, -1, 0, 1}},
        {"the base placement comes off first", {0, 0, 0}, {1, 1, 1}, {}, translation(5, 0, 0), {5, 0, 0}, {0, 0, 0, 1}},
        {"scaled, then turned, then moved", {10, 0, 0}, {2, 2, 2}, {0, 0, r, r}, {}, {1, 0, 0}, {10, -2, 0, 1}},
        {"a stored rotation of length 2 is used as it stands", {0, 0, 0}, {1, 1, 1}, {0, 0, 2 * r, 2 * r}, {}, {1, 0, 0},
         {-3, -4, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TransformationController controller;
        controller.set_position(c.position);
        controller.set_scale(c.scale);
        controller.set_rotation(c.rotation);
        controller.set_base_matrix(c.base);
        const Vector4 got = place(controller, c.point);
        EXPECT_NEAR(got.x, c.expect.x, 1e-5);
        EXPECT_NEAR(got.y, c.expect.y, 1e-5);
        EXPECT_NEAR(got.z, c.expect.z, 1e-5);
        EXPECT_NEAR(got.w, c.expect.w, 1e-5);
    }
    // A position alone must give the plain translation without any rounding, hence the exact
    // comparison.
    TransformationController plain;
    plain.set_position({1, 2, 3});
    Matrix4 m;
    plain.build_transform(0, m);
    EXPECT_EQ(m, translation(1, 2, 3));
}

TEST(TransformationController, TrackRotationsAreNormalisedAndALengthOfZeroIsNoTurn)
{
    TransformationController controller;
    PtrRef<QuaternionTrack> turns(new QuaternionTrack);
    // The same values set through set_rotation would give (-3, -4), as in the test above; from a
    // track they are brought to length 1 first and give (0, -1).
    turns->insert({{0, 0, 2 * r, 2 * r}, 0});  // a quarter turn, length 2
    turns->insert({{0, 0, 0, 0}, 5});          // no rotation at all
    controller.set_rotation_track(turns);
    const Vector4 turned = place(controller, {1, 0, 0}, 0);
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, -1, 1e-5);
    // Time 6 is past the last key, so the zero rotation is used alone. It cannot be scaled to
    // length 1 and counts as no turn.
    const Vector4 unturned = place(controller, {1, 0, 0}, 6);
    EXPECT_FLOAT_EQ(unturned.x, 1);
    EXPECT_FLOAT_EQ(unturned.y, 0);
}

TEST(TransformationController, TimeRangeComesFromTheTracks)
{
    TransformationController none;
    none.take_time_range_from_tracks();
    // With no tracks the begin stays above the end. The end starts from 0 here, unlike in the
    // texture transformation controller.
    EXPECT_EQ(none.time_begin(), 100000.0f);
    EXPECT_EQ(none.time_end(), 0.0f);

    TransformationController both;
    PtrRef<Vector3Track> position(new Vector3Track);
    position->set_time_range(0, 2);
    PtrRef<Vector3Track> scale(new Vector3Track);
    scale->set_time_range(1, 4);
    both.set_position_track(position);
    both.set_scale_track(scale);
    both.take_time_range_from_tracks();
    // The earliest begin and the latest end win: 0 to 2 and 1 to 4 together give 0 to 4.
    EXPECT_EQ(both.time_begin(), 0);
    EXPECT_EQ(both.time_end(), 4);
}

TEST(TransformationController, RecordReadsBackAndCopiesShareTheTracks)
{
    TransformationController controller;
    PtrRef<Vector3Track> position(new Vector3Track);
    position->insert({{0, 0, 0}, 0});
    position->insert({{4, 8, 0}, 2});
    position->set_time_range(0, 2);
    controller.set_position_track(position);
    controller.set_rotation({0, 0, r, r});
    controller.set_scale({1, 2, 3});
    controller.set_base_matrix(translation(1, 1, 1));
    controller.set_loop_mode(kovra::g::Controller::clamp);

    TransformationController back;
    kovra::corvel::a3d::testing::QuietReader reader(
        kovra::corvel::a3d::testing::saved_bytes([&](auto& out) { controller.save(out); }));
    back.load(reader.in);
    ASSERT_TRUE(reader.in);
    EXPECT_EQ(back.rotation(), controller.rotation());
    EXPECT_EQ(back.scale(), controller.scale());
    EXPECT_EQ(back.base_matrix(), controller.base_matrix());
    // The read controller has its range right after load, without a call to
    // take_time_range_from_tracks.
    EXPECT_EQ(back.time_begin(), 0);
    EXPECT_EQ(back.time_end(), 2);
    // Time 1 lies midway between the two keys, so equal matrices also show that the track's keys
    // came back intact.
    back.update(1);
    controller.take_time_range_from_tracks();
    controller.update(1);
    EXPECT_EQ(back.matrix(), controller.matrix());

    const TransformationController copy(controller);
    EXPECT_EQ(copy.position_track().get(), controller.position_track().get());
    // The owners are the local variable, the controller and its copy; the controller read from the
    // stream has a track of its own.
    EXPECT_EQ(position.use_count(), 3);
}
