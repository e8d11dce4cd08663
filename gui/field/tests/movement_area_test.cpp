// Random points of a movement area, the even-speed paths of the flying figures and the smooth
// movement of the hint fairy.

#include "gui/field/even_speed_path.h"
#include "gui/field/movement_area.h"
#include "gui/field/smooth_movement.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace kovra::game::gui {
namespace {

using V = math::Vector2<float>;

float fraction(platform::Random& r)
{
    return static_cast<float>(r.next()) / 32767.0f;
}

TEST(MovementArea, RandomPointsKeepTheFigureInsideAndFollowTheSeed)
{
    const struct {
        const char* name;
        V size;
        V margin;  // the figure's half size, cut to half the axis
    } cases[] = {
        {"point", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"figure", {20.0f, 10.0f}, {10.0f, 5.0f}},
        {"wider than the area", {300.0f, 10.0f}, {100.0f, 5.0f}},
        {"taller than the area", {20.0f, 90.0f}, {10.0f, 25.0f}},
    };
    MovementArea area;
    area.set_rect(10.0f, 20.0f, 210.0f, 70.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::srand(77);
        platform::Random expected(77);
        const float r1 = fraction(expected);  // the second axis draws first
        const float r2 = fraction(expected);
        const V p = area.random_point(c.size);
        EXPECT_NEAR(p.x(), 10.0f + c.margin.x() + (200.0f - 2.0f * c.margin.x()) * r2, 1e-3f);
        EXPECT_NEAR(p.y(), 20.0f + c.margin.y() + (50.0f - 2.0f * c.margin.y()) * r1, 1e-3f);
    }
}

TEST(MovementArea, AParallelogramTakesItsFourthCornerFromTheOtherThree)
{
    MovementArea area;
    area.set({0.0f, 0.0f}, {100.0f, 0.0f}, {150.0f, 100.0f});  // c3 = (50, 100)
    platform::srand(3);
    for (int i = 0; i < 200; ++i) {
        const V p = area.random_point({0.0f, 0.0f});
        // Inside: 0 <= y <= 100 and between the slanted sides x = y / 2 and x = 100 + y / 2.
        EXPECT_GE(p.y(), -1e-3f);
        EXPECT_LE(p.y(), 100.0f + 1e-3f);
        EXPECT_GE(p.x(), p.y() / 2.0f - 1e-3f);
        EXPECT_LE(p.x(), 100.0f + p.y() / 2.0f + 1e-3f);
    }
}

TEST(MovementArea, AnEmptyAreaAnswersTheOriginWithoutDrawing)
{
    platform::srand(5);
    const MovementArea area;
    EXPECT_EQ(area.random_point({10.0f, 10.0f}), V(0.0f, 0.0f));
    platform::Random expected(5);
    EXPECT_EQ(platform::rand(), expected.next());
}

TEST(EvenSpeedPath, KeysAreTimedByTheCurvesLengthAndTheEndsAreAtRest)
{
    Path2 path;
    make_even_speed_path(path, {{0.0f, 0.0f}, {100.0f, 0.0f}}, 0.01f);
    ASSERT_EQ(path.key_count(), 2u);
    EXPECT_NEAR(path.last_key().time, 100.0f, 0.5f);
    EXPECT_EQ(path.value(0.0f), V(0.0f, 0.0f));
    EXPECT_EQ(path.value(1000.0f), V(100.0f, 0.0f));
    // From rest: the first hundredth of the time covers far less than a hundredth of the way.
    EXPECT_LT(path.value(1.0f).x(), 0.1f);
    EXPECT_NEAR(path.value(50.0f).x(), 50.0f, 1e-3f);

    // A bent path is longer than its chords.
    make_even_speed_path(path, {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}}, 0.01f);
    ASSERT_EQ(path.key_count(), 3u);
    EXPECT_GT(path.keys()[1].time, 100.0f);
    EXPECT_GT(path.last_key().time, 200.0f);
    EXPECT_LT(path.last_key().time, 240.0f);
}

TEST(EvenSpeedPath, OnePointStaysPut)
{
    Path2 path;
    make_even_speed_path(path, {{7.0f, 8.0f}}, 0.0f);
    ASSERT_EQ(path.key_count(), 1u);
    EXPECT_EQ(path.value(5.0f), V(7.0f, 8.0f));
}

TEST(SmoothMovement, WandersWithoutPauseUntilSentToATargetWhereItStops)
{
    platform::srand(11);
    SmoothMovement movement(0.01f);
    movement.set_area(0.0f, 0.0f, 400.0f, 300.0f);
    movement.set_position({200.0f, 150.0f});
    movement.set_speed_and_points(100.0f, 3);
    for (int i = 0; i < 2000; ++i) {
        movement.update(0.01f);
        ASSERT_FALSE(movement.is_arrived());
    }
    movement.fly_to({500.0f, 50.0f});
    int steps = 0;
    while (!movement.is_arrived() && steps < 100000) {
        movement.update(0.01f);
        ++steps;
    }
    ASSERT_TRUE(movement.is_arrived());
    const float last_time = movement.path().last_key().time;
    for (int i = 0; i < 100; ++i)
        movement.update(0.01f);
    EXPECT_EQ(movement.path().last_key().time, last_time);  // no further path
    EXPECT_NEAR(movement.position().x(), 500.0f, 1.5f);
    EXPECT_NEAR(movement.position().y(), 50.0f, 1.5f);
}

TEST(SmoothMovement, FlyingToWhereItStandsArrivesAtOnce)
{
    SmoothMovement movement(0.01f);
    movement.set_position({30.0f, 40.0f});
    movement.fly_to({30.0f, 40.0f});
    EXPECT_TRUE(movement.is_arrived());
}

TEST(SmoothMovement, StartsWithoutSpeedAndWithTwoPointsPerPath)
{
    // Speed and points are set before any update: nothing moves, and a path has two keys.
    SmoothMovement movement(0.01f);
    movement.set_area(0.0f, 0.0f, 100.0f, 100.0f);
    movement.update(0.1f);
    EXPECT_EQ(movement.position(), V(0.0f, 0.0f));
    EXPECT_EQ(movement.path().key_count(), 2u);
}

TEST(SmoothMovement, AnAreaNeverSetKeepsThePointAtTheOrigin)
{
    SmoothMovement movement(0.01f);
    movement.set_position({10.0f, 10.0f});
    movement.set_speed_and_points(100.0f, 2);
    for (int i = 0; i < 1000; ++i)
        movement.update(0.001f);
    // Within one step of the origin: a path shorter than a step ends before it is evaluated.
    EXPECT_NEAR(movement.position().x(), 0.0f, 0.1f);
    EXPECT_NEAR(movement.position().y(), 0.0f, 0.1f);
}

TEST(SmoothMovement, TheSameSeedFliesTheSamePath)
{
    const auto fly = [] {
        platform::srand(2024);
        SmoothMovement movement(0.01f);
        movement.set_area(0.0f, 0.0f, 800.0f, 600.0f);
        movement.set_speed_and_points(150.0f, 4);
        std::vector<V> points;
        for (int i = 0; i < 500; ++i) {
            movement.update(0.02f);
            points.push_back(movement.position());
        }
        return points;
    };
    EXPECT_EQ(fly(), fly());
}

}  // namespace
// The fairy's case: it comes in from below the screen, across the band, and then wanders the
// field above the band. A curve through points near the field's edge swung the fairy past it,
// down over the band (and up over the top edge).
TEST(SmoothMovement, APointThatCameIntoTheAreaWandersOnlyInsideIt)
{
    constexpr float kBottom = 596.0f;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        platform::srand(seed);
        SmoothMovement movement(0.032f);
        movement.set_position({500.0f, 792.0f});
        movement.set_area(24.0f, 24.0f, 1000.0f, kBottom);
        movement.set_speed_and_points(120.0f, 4);
        bool came_in = false;
        for (int i = 0; i < 900; ++i) {
            movement.update(0.032f);
            const V p = movement.position();
            came_in = came_in || p.y() <= kBottom;
            if (came_in)
                ASSERT_TRUE(p.x() >= 24.0f && p.x() <= 1000.0f && p.y() >= 24.0f && p.y() <= kBottom)
                    << p.x() << ", " << p.y() << " at step " << i;
        }
        ASSERT_TRUE(came_in);
    }
}

// A slanted area: points inside stay, points outside go to the nearest place along its sides.
TEST(MovementArea, APointOutsideIsClampedAlongTheSides)
{
    MovementArea area;
    area.set({0.0f, 0.0f}, {100.0f, 0.0f}, {150.0f, 50.0f});  // the fourth corner is (50, 50)
    const struct {
        V point;
        bool inside;
        V clamped;
    } cases[] = {
        {{60.0f, 25.0f}, true, {60.0f, 25.0f}},
        {{50.0f, 50.0f}, true, {50.0f, 50.0f}},
        {{110.0f, 80.0f}, false, {80.0f, 50.0f}},  // below: back onto the lower side, along the slant
        {{60.0f, 80.0f}, false, {50.0f, 50.0f}},   // beyond two sides: their corner
        {{-20.0f, 10.0f}, false, {10.0f, 10.0f}},
        {{200.0f, 20.0f}, false, {120.0f, 20.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x() << ", " << c.point.y());
        EXPECT_EQ(area.contains(c.point), c.inside);
        const V got = area.clamped(c.point);
        EXPECT_NEAR(got.x(), c.clamped.x(), 0.01f);
        EXPECT_NEAR(got.y(), c.clamped.y(), 0.01f);
    }
    EXPECT_FALSE(MovementArea().contains({0.0f, 0.0f}));
}

}  // namespace kovra::game::gui
