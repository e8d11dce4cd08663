// Tooth geometry, the meshing band, the phases and the contact's engagement.

#include "minigames/gears/contact.h"
#include "minigames/gears/gear_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::gears {
namespace {

// 20 pixels of base circle per tooth: 12 teeth give r = 120 / pi.
const ToothGeometry kTooth{8.0f, 10.0f, 6.0f, 10.0f};

TEST(GearGeometry, RadiiAndAnglesFollowFromTheTeeth)
{
    // 12 teeth of 20 pixels make a circle of 240, so r = 240 / (2 pi) = 38.197; R lies the tooth's
    // 8 pixels further out.
    const GearShape shape = gear_shape(kTooth, 12);
    EXPECT_NEAR(shape.r, 38.19719f, 1e-4f);
    EXPECT_NEAR(shape.R, 46.19719f, 1e-4f);
    EXPECT_NEAR(shape.p * 12.0f, 2.0f * pi, 1e-5f);
    EXPECT_NEAR(shape.a, shape.g, 1e-6f);  // l0 = d
    // Zero teeth must give 0 here, not the infinity of a turn divided by zero.
    EXPECT_EQ(gear_shape(kTooth, 0).p, 0.0f);
}

TEST(GearGeometry, TheMeshingBandIncludesBothEnds)
{
    for (const auto& [na, nb] : {std::pair{12u, 12u}, std::pair{12u, 18u}, std::pair{18u, 7u}}) {
        const float near = mesh_distance(kTooth, na, nb);
        const float far = touch_distance(kTooth, na, nb);
        // The band is as wide as one tooth is high: for two gears of 12 teeth it runs from about
        // 84.4 to 92.4.
        EXPECT_NEAR(far - near, kTooth.h, 1e-4f);
        const struct {
            float distance;
            bool meshes;
        } cases[] = {
            {near, true},
            {far, true},
            {(near + far) / 2, true},
            {near - 0.01f, false},
            {far + 0.01f, false},
            {0.0f, false},
        };
        // meshes_at takes the squared distance, so both ends must still count as inside after the
        // rounding of the square.
        for (const auto& c : cases)
            EXPECT_EQ(meshes_at(kTooth, na, nb, c.distance * c.distance), c.meshes) << na << "/" << nb << " at " << c.distance;
    }
}

TEST(GearGeometry, WrapPiBringsAnglesIntoTheHalfOpenTurn)
{
    // The range is [-pi, pi), so pi itself becomes -pi; 40 loses six whole turns, 40 - 37.699 =
    // 2.301.
    const float cases[][2] = {{0.0f, 0.0f}, {pi, -pi}, {-pi, -pi}, {3 * pi / 2, -pi / 2}, {-5 * pi / 2, -pi / 2}, {40.0f, 40.0f - 12 * pi}};
    for (const auto& c : cases)
        EXPECT_NEAR(wrap_pi(c[0]), c[1], 1e-4f) << c[0];
    // A NaN must not pass through, as it would compare unequal to -pi.
    EXPECT_EQ(wrap_pi(NAN), -pi);
}

TEST(GearGeometry, AGapTurnedToTheRequiredPhaseReceivesTheTooth)
{
    // Driver A at the origin, B to its right at the meshing distance.
    const GearShape a = gear_shape(kTooth, 12);
    const GearShape b = gear_shape(kTooth, 18);
    const math::Point2<float> pa{0.0f, 0.0f};
    const math::Point2<float> pb{mesh_distance(kTooth, 12, 18), 0.0f};
    for (const float x : {0.0f, 0.1f, 0.3f, 1.0f, -2.0f}) {
        // The shapes go in driver first, the centres the other way round, with B's before A's.
        const float required = required_phase(a, b, pb, pa, x);
        EXPECT_GE(required, -pi);
        EXPECT_LT(required, pi);
        // Turn B so that its gap stands at the required phase, then ask again.
        float angle = 0.0f;
        angle += required - gap_phase(b, angle, pb, pa);
        // The difference is wrapped because phases just below pi and just above -pi are
        // neighbours, though their numbers lie almost 2 pi apart.
        EXPECT_NEAR(wrap_pi(gap_phase(b, angle, pb, pa) - required), 0.0f, 1e-4f) << x;
    }
    // A's tooth 0 centred on the line of centres needs B's gap centred too.
    EXPECT_NEAR(required_phase(a, b, pb, pa, -a.a / 2), 0.0f, 1e-5f);
}

TEST(GearContact, EngagesWhenTheRequiredPhaseSweepsOverTheActualOne)
{
    struct Step {
        float act, p, c2;
        bool engaged;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the rows with several steps, p repeats the c2 of the step before, as in a continuous
    // motion. In the third row 0.5 lies outside 0 to 0.2 and 0.2 to 0.4, and the contact engages
    // once 0.4 to 0.6 covers it. The last two rows engage without such a crossing: the actual
    // value jumps from 0.5 to -0.1, or c2 falls back from 0.2 to 0.1.
    const Case cases[] = {
        {"swept over in one step", {{0.2f, 0.0f, 0.3f, true}}},
        {"reached exactly", {{0.3f, 0.0f, 0.3f, true}}},
        {"approaching, then over", {{0.5f, 0.0f, 0.2f, false}, {0.5f, 0.2f, 0.4f, false}, {0.5f, 0.4f, 0.6f, true}}},
        {"moving away", {{-0.5f, 0.0f, 0.2f, false}, {-0.5f, 0.2f, 0.4f, false}}},
        {"actual changes side", {{0.5f, 0.0f, 0.2f, false}, {-0.1f, 0.2f, 0.4f, true}}},
        {"turning back while ahead", {{0.5f, 0.0f, 0.2f, false}, {0.5f, 0.2f, 0.1f, true}}},
    };
    for (const Case& c : cases) {
        // Each row starts with a fresh contact, which then takes all the row's steps in order, so
        // nothing engaged in one row reaches the next.
        Contact contact;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            contact.update(s.act, s.p, s.c2);
            EXPECT_EQ(contact.engaged, s.engaged) << c.name << ", step " << i;
        }
    }
}

}  // namespace
}  // namespace kovra::gears
