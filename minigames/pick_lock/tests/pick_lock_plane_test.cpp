/*
 * Checks the geometry that carries points of the lock's face to the screen, and the arrow drawing
 * that goes with it. The helper plane_of builds a plane from attribute strings, and the tests
 * compare its axes, projections and shadows with values worked out by hand. The final test draws
 * into a small memory image and looks for coloured pixels. Coordinates are screen pixels with y
 * growing downward, and z grows toward the eye.
 */
#include "minigames/pick_lock/pick_lock_plane.h"

#include "minigames/common/minigame_config.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kovra::pick_lock {
namespace {

// A null string leaves its attribute out of the table, which is how the absent direction is
// tested. The configuration is loaded first because the eye stands above half the screen size,
// (512, 384).
PickLockPlane plane_of(const char* normal, const char* axis, const char* dist, math::Point2f keyhole)
{
    (void)corvel::application_config().load_values();  // "screen/@lx", "screen/@ly": 1024 x 768
    corvel::XmlAttributesReader r;
    if (normal)
        r["p/plane/@normal"] = normal;
    if (axis)
        r["p/light_source/@axis"] = axis;
    if (dist)
        r["p/eye/@dist_to_screen"] = dist;
    PickLockPlane plane;
    plane.read(r, "p");
    plane.set_origin(keyhole);
    return plane;
}

void expect_near(math::Point2f got, math::Point2f want, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance);
    EXPECT_NEAR(got.y(), want.y(), tolerance);
}

// Near 1500 neighbouring floats lie about 1.2e-4 apart, so a component that large has to match
// exactly, while unit directions get some room for rounding.
void expect_near(math::Vector3f got, math::Vector3f want, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance);
    EXPECT_NEAR(got.y(), want.y(), tolerance);
    EXPECT_NEAR(got.z(), want.z(), tolerance);
}

TEST(PickLockPlane, ReadsNormalisedDirectionsAndTheEyeAboveTheScreensCentre)
{
    const PickLockPlane p = plane_of("0;3;4", "0;0;2", "1500", {100.0f, 200.0f});
    // The vector 0;3;4 has length 5, hence 0.6 and 0.8.
    expect_near(p.normal(), {0.0f, 0.6f, 0.8f});
    expect_near(p.light_axis(), {0.0f, 0.0f, 1.0f});
    expect_near(p.eye(), {512.0f, 384.0f, 1500.0f});
    expect_near(p.origin(), {100.0f, 200.0f, 0.0f});
}

TEST(PickLockPlane, AFaceParallelToTheScreenShowsItsPointsMirrored)
{
    const PickLockPlane p = plane_of("0;0;1", "0.3;-0.2;1", "1000", {300.0f, 250.0f});
    expect_near(p.axis_y(), {0.0f, -1.0f, 0.0f});
    expect_near(p.axis_x(), {-1.0f, 0.0f, 0.0f});
    const struct { float x, y; } cases[] = {{0, 0}, {10, 0}, {0, 10}, {-25.5f, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const math::Vector3f at = p.point_at(c.x, c.y);
        // Both face axes point against the screen's, so (-25.5, 40) lands at (325.5, 210).
        expect_near(at, {300.0f - c.x, 250.0f - c.y, 0.0f});
        expect_near(p.project(at), {300.0f - c.x, 250.0f - c.y});  // on the screen: seen where it is
        // Whatever the light, the shadow of a point on the face is the point itself.
        expect_near(p.project_shadow({at.x(), at.y()}), {at.x(), at.y()});
    }
}

TEST(PickLockPlane, PointsOffTheScreenAreSeenAlongTheLineToTheEye)
{
    const PickLockPlane p = plane_of("0;0;1", "0;0;1", "1000", {0.0f, 0.0f});
    // The third point lies between the eye and the screen's centre, so it is seen at (512, 384)
    // whatever its depth.
    const math::Vector3f points[] = {{600.0f, 100.0f, -500.0f}, {100.0f, 700.0f, 400.0f}, {512.0f, 384.0f, 300.0f}};
    const math::Vector3f eye = p.eye();
    for (const math::Vector3f& point : points) {
        // Similar triangles: z = -500 gives k = 1000 / 1500 = 2/3, so x = 600 is seen at 512 + 88
        // * 2/3 = 570.7.
        const float k = 1000.0f / (1000.0f - point.z());
        expect_near(p.project(point), {eye.x() + (point.x() - eye.x()) * k, eye.y() + (point.y() - eye.y()) * k});
    }
}

TEST(PickLockPlane, ATiltedFacesShadowFallsAlongTheLight)
{
    // The face through (500, 400, 0) leaning back by 45 degrees about the x axis: its points are
    // (x, y, y - 400). A light straight along z meets it at z = y - 400, then seen from the eye.
    const PickLockPlane p = plane_of("0;-1;1", "0;0;1", "1000", {500.0f, 400.0f});
    // The light moves only z, to 350 - 400 = -50; the eye then sees the point at about (519.6,
    // 351.6).
    const math::Vector3f on_face{520.0f, 350.0f, -50.0f};
    expect_near(p.project_shadow({520.0f, 350.0f}), p.project(on_face));
    const math::Vector3f up = p.axis_y();
    EXPECT_NEAR(up.y(), up.z(), 1e-4f);  // up the face is up the screen and away from the eye
    EXPECT_LT(up.y(), 0.0f);
}

TEST(PickLockPlane, ALineAlongThePlaneDoesNotMeetIt)
{
    const math::Plane3f plane({0.0f, 0.0f, 2.0f}, -4.0f);  // z = 2
    // The constructor divides the offset by the normal's length too: -4 / 2.
    EXPECT_EQ(plane.d, -2.0f);
    math::Vector3f hit{7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(math::intersect({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, plane, hit));
    // A miss leaves the output argument as it was.
    EXPECT_EQ(hit, math::Vector3f(7.0f, 7.0f, 7.0f));
    ASSERT_TRUE(math::intersect({{1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, plane, hit));
    expect_near(hit, {1.0f, 2.0f, 2.0f});
}

TEST(PickLockPlane, MissingOrZeroDirectionsAreReportedAndFaceTheScreen)
{
    const struct { const char* normal; const char* axis; int reports; } cases[] = {
        {nullptr, "0;0;1", 2},  // absent: not there, and no direction
        {"0;0;0", "0;0;1", 1},
        {"0;0;1", "0;0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normal ? c.normal : "(absent)");
        // The capture has to exist before plane_of runs, since the reports come from building the
        // plane.
        kovra::testing::LogCapture log;
        const PickLockPlane p = plane_of(c.normal, c.axis, "1000", {10.0f, 10.0f});
        EXPECT_EQ(log.count("EXPECT: "), c.reports) << log.text();
        expect_near(p.normal(), {0.0f, 0.0f, 1.0f});
        expect_near(p.light_axis(), {0.0f, 0.0f, 1.0f});
        expect_near(p.project_shadow({40.0f, 50.0f}), {40.0f, 50.0f});
    }
}

TEST(PickLockArrow, DrawsAHeadAtTheEndAndNothingForPointsAPixelApart)
{
    Tulo::MemoryImage image(nullptr);
    image.SetSize(60, 40);
    Tulo::Graphics g(&image);
    const auto coloured = [&] {
        return std::count_if(image.GetBits(), image.GetBits() + 60 * 40, [](std::uint32_t p) { return p != 0; });
    };
    draw_arrow(g, {10.0f, 10.0f}, {11.0f, 10.0f}, Tulo::Color(255, 0, 0));
    // A count of 0 also shows that the image starts blank, so the next count belongs to the long
    // arrow alone.
    EXPECT_EQ(coloured(), 0);
    draw_arrow(g, {5.0f, 20.0f}, {50.0f, 20.0f}, Tulo::Color(255, 0, 0));
    EXPECT_GT(coloured(), 45);
    // The head's barbs reach 3 pixels either side, 10 back from the tip.
    const auto row_has_colour = [&](int y, int x0, int x1) {
        return std::any_of(image.GetBits() + y * 60 + x0, image.GetBits() + y * 60 + x1, [](std::uint32_t p) { return p != 0; });
    };
    // The tip is at x = 50, so the barbs end near x = 40 on rows 20 - 3 and 20 + 3; x1 is
    // exclusive.
    EXPECT_TRUE(row_has_colour(17, 38, 44));
    EXPECT_TRUE(row_has_colour(23, 38, 44));
    // Nothing is drawn beside the shaft, so the tail has no head of its own.
    EXPECT_FALSE(row_has_colour(23, 0, 36));
}

}  // namespace
}  // namespace kovra::pick_lock
