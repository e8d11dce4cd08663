// The walk persons on a small scene: walking and turning the short way, the hero following the
// held button, the enemies' patrols (shuttle, loop, rotations at a point) and their turn to the
// hero, and the vision's sight test and fan.

#include "minigames/walk/walk_person.h"
#include "minigames/walk/tests/walk_scene.h"

#include "base/config/config_store.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <numbers>

namespace kovra::walk {
namespace {

using testing::picture;
using testing::Scene;


// Builds a path whose points have no rotations; a test that needs some adds them to the result
// before it makes the enemy.
WalkEnemyPath path_of(const std::vector<math::Point2<float>>& points, bool closed)
{
    WalkEnemyPath path;
    for (const auto p : points)
        path.points.push_back({p, {}});
    path.closed = closed;
    return path;
}

TEST(WalkPerson, AStepThatEqualsTheRemainingDistanceLandsOnTheTarget)
{
    Scene scene;
    WalkHero hero;
    hero.bind(&scene);
    // The hero starts at (10, 10), so the step of 0.1 seconds covers exactly the 10 pixels left.
    // The comparison is exact because the hero must be put on the target and not just near it.
    hero.set_target({20.0f, 10.0f});  // 10 pixels at 100 pixels a second
    hero.update(0.1f);
    EXPECT_EQ(hero.position(), (math::Point2<float>{20.0f, 10.0f}));
    // This target is 25 pixels away, more than one step, so the hero goes 10 pixels and ends at x
    // = 30.
    hero.set_target({45.0f, 10.0f});
    hero.update(0.1f);
    EXPECT_NEAR(hero.position().x(), 30.0f, 1e-4f);
}

TEST(WalkPerson, TurnsTheShortWayAcrossAFullTurn)
{
    Scene scene;
    WalkHero hero;
    hero.bind(&scene);
    hero.set_angle(6.2f);
    // At 1 radian a second an update turns by 0.05. The angle goes 6.25, then past 2 pi (about
    // 6.283) to 0.017, then 0.067, and the fourth step is cut short at 0.1. The long way down from
    // 6.2 would not arrive within the ten updates.
    hero.set_target_angle(0.1f, 1.0f);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        hero.update(0.05f);
        seen.push_back(hero.angle());
    }
    EXPECT_GT(seen[0], 6.2f);              // up from 6.2 ...
    EXPECT_LT(seen[2], 0.1f);              // ... through 2 pi to just above 0 ...
    EXPECT_EQ(seen.back(), 0.1f);          // ... and it stops on the target
    // The angle is brought back into the range from 0 up to, but not including, 2 pi after each
    // step, also on the step that crosses it.
    for (const float a : seen) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 2.0f * std::numbers::pi_v<float>);
    }
    hero.set_target_angle(3.0f, 0.0f);
    hero.update(1.0f);
    EXPECT_EQ(hero.angle(), 0.1f);  // a rotation speed of 0 leaves it
}

TEST(WalkPerson, TheHeroFollowsTheHeldButtonAndStopsWhereItStandsOnRelease)
{
    Scene scene;
    WalkHero hero;
    scene.the_hero = &hero;
    hero.bind(&scene);
    // Binding alone places the hero: its position and angle come from the scene's settings before
    // any update.
    EXPECT_EQ(hero.position(), scene.settings.hero_start_position);
    EXPECT_FLOAT_EQ(hero.angle(), 0.5f);
    scene.mouse_at = {110, 10};
    hero.lbutton_down();
    hero.update(0.02f);
    EXPECT_EQ(hero.target(), (math::Point2<float>{110.0f, 10.0f}));
    EXPECT_EQ(scene.actions_23, 1);
    // The mouse is level with the hero and to its right, which is angle 0, so the hero turns away
    // from its starting angle of 0.5.
    EXPECT_FLOAT_EQ(hero.target_angle(), 0.0f);
    hero.update(0.5f);
    hero.lbutton_up();
    const math::Point2<float> stopped = hero.position();
    EXPECT_GT(stopped.x(), 10.0f);
    hero.update(0.5f);
    EXPECT_EQ(hero.position(), stopped);
    // One action for each of the two updates with the button held; the update after the release
    // adds none.
    EXPECT_EQ(scene.actions_23, 2);

    // In edit mode the hero stays at its start whatever the mouse does.
    scene.current_mode = WalkWorld::edit;
    hero.lbutton_down();
    // The hero had already walked away from its start, so in edit mode an update puts it back
    // there and does not merely keep it still.
    hero.update(0.5f);
    EXPECT_EQ(hero.position(), scene.settings.hero_start_position);
}

TEST(WalkPerson, WithTheDeveloperSwitchTheArrowKeysSteerTheHero)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    store.set("debug/@cheating", std::string("1"));
    (void)store.load_values();
    Scene scene;
    WalkHero hero;
    hero.bind(&scene);
    hero.reset({10.0f, 10.0f}, 0.0f);
    scene.keys = {platform::vk_up};  // up: a step forward
    // The two updates together move the hero by 10 pixels, which is one step of 0.1 seconds at 100
    // pixels a second, and not by 20.
    hero.update(0.1f);
    hero.update(0.1f);
    EXPECT_NEAR(hero.position().x(), 20.0f, 1e-4f);
    scene.keys = {platform::vk_right};  // right: turns clockwise
    // Half a second turns the hero by 0.33 pi, so a full second would give 0.66 pi. The left key
    // turns at the same rate and brings the angle back to 0.
    hero.update(0.5f);
    EXPECT_NEAR(hero.angle(), std::numbers::pi_v<float> * 0.33f, 1e-4f);
    scene.keys = {platform::vk_left};
    hero.update(0.5f);
    EXPECT_NEAR(hero.angle(), 0.0f, 1e-4f);
    (void)store.load("");
    (void)store.load_values();
    scene.keys = {platform::vk_right};
    hero.update(0.5f);
    EXPECT_NEAR(hero.angle(), 0.0f, 1e-4f);  // without the switch the keys do nothing
}

// Drives the enemy until it has walked through `arrivals` points; the indices in order.
std::vector<int> patrol(WalkEnemy& enemy, int arrivals)
{
    // The starting index is entered first, so the result has one entry more than the arrivals
    // asked for.
    std::vector<int> visited{enemy.point_index()};
    // The limit of 10000 updates, 200 seconds of game time, ends the loop for an enemy that never
    // gets on. The list is then too short and the comparison in the test fails.
    for (int i = 0; i < 10000 && static_cast<int>(visited.size()) <= arrivals; ++i) {
        enemy.update(0.02f);
        if (enemy.point_index() != visited.back())
            visited.push_back(enemy.point_index());
    }
    return visited;
}

TEST(WalkEnemy, AnOpenPathIsWalkedBackAndForthAClosedOneRoundAndRound)
{
    Scene scene;
    // With two points, an open path simply alternates between them.
    WalkEnemy shuttle(path_of({{0, 0}, {40, 0}}, false));
    shuttle.bind(&scene);
    EXPECT_EQ(patrol(shuttle, 4), (std::vector<int>{0, 1, 0, 1, 0}));

    // After its last point a closed path goes straight on to point 0, so the order is 0, 1, 2, 0.
    WalkEnemy loop(path_of({{0, 0}, {40, 0}, {40, 40}}, true));
    loop.bind(&scene);
    EXPECT_EQ(patrol(loop, 5), (std::vector<int>{0, 1, 2, 0, 1, 2}));

    // The same points left open: the enemy turns round at point 2 and goes back through 1, without
    // visiting an end point twice in a row.
    WalkEnemy three(path_of({{0, 0}, {40, 0}, {40, 40}}, false));
    three.bind(&scene);
    EXPECT_EQ(patrol(three, 5), (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST(WalkEnemy, TheRotationsOfAPointRunInOrderBeforeTheWalkOn)
{
    Scene scene;
    WalkEnemyPath path = path_of({{0, 0}, {100, 0}}, false);
    // A rotation is a change of angle and the seconds it takes. The first turns by 1 radian in 0.5
    // seconds, and the second turns back by 0.5 in 0.25 seconds.
    path.points[0].rotations = {{1.0f, 0.5f}, {-0.5f, 0.25f}};
    WalkEnemy enemy(path);
    enemy.bind(&scene);
    EXPECT_FLOAT_EQ(enemy.angle(), 0.0f);  // facing its second point
    // 26 updates make 0.52 seconds, just past the end of the first turn. The 13 that follow add
    // 0.26 seconds for the second turn, which starts from where the first one ended: 1 - 0.5 =
    // 0.5.
    for (int i = 0; i < 26; ++i)
        enemy.update(0.02f);
    EXPECT_NEAR(enemy.angle(), 1.0f, 1e-4f);
    EXPECT_EQ(enemy.position(), (math::Point2<float>{0.0f, 0.0f}));
    for (int i = 0; i < 13; ++i)
        enemy.update(0.02f);
    EXPECT_NEAR(enemy.angle(), 0.5f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        enemy.update(0.02f);
    EXPECT_GT(enemy.position().x(), 0.0f);  // walking to point 1 now
    // The index names the point the enemy is heading for, so it has changed as soon as the walk
    // begins.
    EXPECT_EQ(enemy.point_index(), 1);
}

TEST(WalkEnemy, AStandingEnemyFollowsTheHeroInRangeWithItsEyes)
{
    Scene scene;
    WalkHero hero;
    scene.the_hero = &hero;
    hero.bind(&scene);
    hero.reset({0.0f, 30.0f}, 0.0f);  // 30 pixels below the enemy: in range
    // A single point gives the enemy nowhere to walk to, so a change of angle can come only from
    // the hero.
    WalkEnemy enemy(path_of({{0, 0}}, false));
    enemy.bind(&scene);
    enemy.update(0.02f);
    EXPECT_TRUE(enemy.turning_to_hero());
    for (int i = 0; i < 60; ++i)
        enemy.update(0.02f);
    // Angles grow clockwise on the screen because y points down, so a hero below is at pi / 2 and
    // one to the left is at pi.
    EXPECT_NEAR(enemy.angle(), std::numbers::pi_v<float> / 2, 1e-3f);  // looking down at the hero
    hero.reset({-30.0f, 0.0f}, 0.0f);
    for (int i = 0; i < 60; ++i)
        enemy.update(0.02f);
    EXPECT_NEAR(enemy.angle(), std::numbers::pi_v<float>, 1e-3f);
    hero.reset({0.0f, 51.0f}, 0.0f);  // out of range: it keeps looking where it looked
    for (int i = 0; i < 60; ++i)
        enemy.update(0.02f);
    EXPECT_NEAR(enemy.angle(), std::numbers::pi_v<float>, 1e-3f);
    EXPECT_FALSE(enemy.turning_to_hero());
}

TEST(WalkEnemy, AWalkingEnemyLooksAtTheHeroThenReAimsAtItsPoint)
{
    Scene scene;
    WalkHero hero;
    scene.the_hero = &hero;
    hero.bind(&scene);
    hero.reset({0.0f, 30.0f}, 0.0f);
    WalkEnemy enemy(path_of({{0, 0}, {400, 0}}, false));
    enemy.bind(&scene);
    // After 0.1 seconds the hero at (0, 30) is still in range and off to the side, so the turn has
    // started but is not finished.
    for (int i = 0; i < 5; ++i)
        enemy.update(0.02f);
    EXPECT_TRUE(enemy.turning_to_hero());
    EXPECT_GT(enemy.angle(), 0.1f);  // the turn is under way while it walks on
    for (int i = 0; i < 85; ++i)
        enemy.update(0.02f);
    EXPECT_FALSE(enemy.turning_to_hero());
    EXPECT_EQ(enemy.angle(), 0.0f);  // the put-aside walk turned it back to its point
    // By now the enemy is more than 100 pixels past the hero and so out of range, which is what
    // ended the turn.
    EXPECT_GT(enemy.position().x(), 100.0f);
}

TEST(WalkEnemy, AnEnemyFacingTheHeroStartsNoTurn)
{
    Scene scene;
    WalkHero hero;
    scene.the_hero = &hero;
    hero.bind(&scene);
    // The distance of 30 is the same as in the tests where the enemy does turn. Only the direction
    // differs: the angle to the hero is already the enemy's own.
    hero.reset({30.0f, 0.0f}, 0.0f);  // straight ahead
    WalkEnemy enemy(path_of({{0, 0}, {400, 0}}, false));
    enemy.bind(&scene);
    for (int i = 0; i < 3; ++i)
        enemy.update(0.02f);
    EXPECT_FALSE(enemy.turning_to_hero());
    EXPECT_EQ(enemy.angle(), 0.0f);
    EXPECT_GT(enemy.position().x(), 0.0f);  // and walks on
}

TEST(WalkEnemy, APathWithoutPointsLeavesAnIdleEnemy)
{
    Scene scene;
    // There is no first point to start from, so the enemy stays at the origin with index -1, and
    // neither bind() nor update() may reach for a point.
    WalkEnemy enemy(path_of({}, false));
    enemy.bind(&scene);
    enemy.update(0.02f);
    EXPECT_EQ(enemy.point_index(), -1);
    EXPECT_EQ(enemy.position(), (math::Point2<float>{0.0f, 0.0f}));
}

TEST(WalkVision, SeesInRangeInsideTheSectorAndNotThroughWalls)
{
    Scene scene;
    WalkEnemy enemy(path_of({{0, 0}, {100, 0}}, false));  // at the origin facing +x
    enemy.bind(&scene);
    WalkVision& vision = enemy.vision();
    EXPECT_EQ(vision.range(), 5.0f);
    EXPECT_FLOAT_EQ(vision.cos_half_angle(), 0.8f);
    struct Case {
        const char* name;
        math::Point2<float> p;
        bool seen;
    };
    // Both limits are inclusive. (4, 3) is 5 away and its cosine is 4 / 5 = 0.8, so it passes on
    // both. (3.99, 3.01) is still within the range, but its cosine of about 0.798 falls below 0.8.
    const Case cases[] = {
        {"straight ahead at the range", {5.0f, 0.0f}, true},
        {"just beyond the range", {5.01f, 0.0f}, false},
        {"on the sector's side", {4.0f, 3.0f}, true},
        {"just outside the side", {3.99f, 3.01f}, false},
        {"behind", {-2.0f, 0.0f}, false},
        {"its own position", {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vision.sees(c.p), c.seen) << c.name;

    // The wall crosses the line from the eye to (4, 0) at x = 3. Adding it again in the same place
    // with the flag set shows that the flag alone decides whether it hides the point.
    scene.walls.add_segment({math::Segment2<float>({3.0f, -1.0f}, {3.0f, 1.0f}), false});
    EXPECT_TRUE(vision.sees({4.0f, 0.0f})) << "a wall that does not block sight";
    scene.walls.add_segment({math::Segment2<float>({3.0f, -1.0f}, {3.0f, 1.0f}), true});
    EXPECT_FALSE(vision.sees({4.0f, 0.0f}));
    EXPECT_TRUE(vision.sees({2.0f, 0.0f})) << "in front of the wall";

    // The range comes from this picture and is looked up at each call, so removing the picture
    // takes the sight away from an enemy that already exists.
    scene.images.erase("walk/vision_sector");
    EXPECT_EQ(vision.range(), 0.0f);
    EXPECT_FALSE(vision.sees({2.0f, 0.0f}));
}

TEST(WalkVision, TheFanCoversThePictureAndStopsAtAWallAcrossIt)
{
    Scene scene;
    // Replaced before the enemy is made. The fan lays this picture out 100 pixels wide and 80
    // long, from the enemy forwards.
    scene.images["walk/vision_sector"] = picture(100, 80);
    WalkEnemy enemy(path_of({{200, 200}, {200, 100}}, false));  // facing up
    enemy.bind(&scene);
    const VisionFan& open = enemy.vision().build_fan();
    // The enemy stands in the middle of the picture's near side, at (200, 200). Three triangles
    // from there cover the left, far and right parts: 2000 + 4000 + 2000 = 8000 square pixels.
    ASSERT_EQ(open.count, 3u);
    float area = 0.0f;
    for (std::size_t t = 0; t < open.count; ++t) {
        const auto& v = open.triangles[t];
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // order of its corners irrelevant.
        area += std::fabs(math::cross(math::Point2<float>{v[1].x, v[1].y} - math::Point2<float>{v[0].x, v[0].y},
                                      math::Point2<float>{v[2].x, v[2].y} - math::Point2<float>{v[0].x, v[0].y})) / 2;
        // The first corner of each triangle is the enemy's place, at the middle of the picture's
        // lower edge.
        EXPECT_FLOAT_EQ(v[0].u, 0.5f);
        EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    }
    EXPECT_NEAR(area, 100.0f * 80.0f, 1.0f);

    // A wall 30 pixels in front, wider than the picture: nothing of the fan reaches beyond it.
    scene.walls.add_segment({math::Segment2<float>({100.0f, 170.0f}, {300.0f, 170.0f}), true});
    const VisionFan& cut = enemy.vision().build_fan();
    // Without this check an empty fan would pass, because the loop below would have nothing to
    // compare.
    ASSERT_GT(cut.count, 0u);
    for (std::size_t t = 0; t < cut.count; ++t)
        for (const auto& v : cut.triangles[t])
            EXPECT_GE(v.y, 170.0f - 0.01f) << "triangle " << t;
    // The points lie 50 and 20 pixels ahead, one behind the wall and one before it, so the sight
    // test must agree with the shape of the fan.
    EXPECT_FALSE(enemy.vision().sees({200.0f, 150.0f}));
    EXPECT_TRUE(enemy.vision().sees({200.0f, 180.0f}));
}

}  // namespace
}  // namespace kovra::walk
