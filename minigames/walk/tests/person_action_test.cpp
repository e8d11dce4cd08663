#include "minigames/walk/person_action.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kovra::walk {
namespace {

constexpr float kTwoPi = 2.0f * 3.1415927f;

// speed_abs is what a move copies into rotation_speed, which starts at 0 so that the write shows.
struct Person final : ActingPerson {
    math::Point2<float> pos;
    math::Point2<float> target;
    float angle_now = 0, target_angle_now = 0, rotation_speed = 0, speed_abs = 2;

    math::Point2<float> position() const override { return pos; }
    float angle() const override { return angle_now; }
    float target_angle() const override { return target_angle_now; }
    float rotation_speed_abs() const override { return speed_abs; }
    void set_target(math::Point2<float> p) override { target = p; }
    void set_target_angle(float a) override { target_angle_now = a; }
    void set_rotation_speed(float s) override { rotation_speed = s; }
};

TEST(WalkPersonActions, Move)
{
    Person person;
    person.pos = {10, 10};
    PersonActionMove move(person, {10, 0});  // straight up the screen
    move.start();
    EXPECT_EQ(person.target, math::Point2<float>(10, 0));
    // With y growing downwards, (0, -10) has the angle -pi / 2, brought into the range from 0 to 2
    // pi.
    EXPECT_FLOAT_EQ(person.target_angle_now, kTwoPi - 3.1415927f / 2);
    EXPECT_EQ(person.rotation_speed, 2.0f);
    EXPECT_FALSE(move.is_done());
    person.pos = {10, 0};
    EXPECT_TRUE(move.is_done());

    PersonActionMove stay(person, {10, 0});
    stay.start();
    EXPECT_TRUE(stay.is_done());
    EXPECT_EQ(person.target_angle_now, 0.0f);  // the angle of the zero vector
}

TEST(WalkPersonActions, Rotation)
{
    // The target is angle + dangle wrapped to below 2 pi, so 0.5 - 1 becomes 2 pi - 0.5 and
    // exactly 2 pi becomes 0. The speed is the size of dangle over dtime, 1.5 / 2 = 0.75; a dtime
    // of zero or less makes it infinite and is reported.
    const struct { const char* what; float angle, dangle, dtime, target, speed; bool reported; } cases[] = {
        {"a turn in two seconds", 1, 1.5f, 2, 2.5f, 0.75f, false},
        {"backwards across 0", 0.5f, -1, 1, kTwoPi - 0.5f, 1, false},
        {"ending exactly at 2 pi", kTwoPi - 0.5f, 0.5f, 1, 0, 0.5f, false},
        {"no time: at once", 1, 1, 0, 2, std::numeric_limits<float>::infinity(), true},
        {"a negative time", 1, 1, -1, 2, std::numeric_limits<float>::infinity(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Person person;
        person.angle_now = c.angle;
        PersonActionRotation rotation(person, {c.dangle, c.dtime});
        // Set up before start() and anew for each row, so the count covers this rotation alone.
        testing::LogCapture log;
        rotation.start();
        EXPECT_FLOAT_EQ(person.target_angle_now, c.target);
        EXPECT_EQ(person.rotation_speed, c.speed);
        EXPECT_EQ(log.expectations("m_rotation.dtime > 0"), c.reported ? 1 : 0);
        EXPECT_FALSE(rotation.is_done());
        person.angle_now = person.target_angle_now;
        EXPECT_TRUE(rotation.is_done());
    }

    // A turn by zero has its goal at the present angle, so it is done straight after start().
    Person still;
    still.angle_now = 3;
    PersonActionRotation none(still, {0, 1});
    none.start();
    EXPECT_TRUE(none.is_done());
}

}  // namespace
}  // namespace kovra::walk
