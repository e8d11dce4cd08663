/*
 * Checks the two rules that depend on an object's taking region type: hit_map_box() turns a plane
 * box into the box entered in the map, and is_near_point() decides whether a tolerance box counts
 * as near the object. A type outside the known values gives an empty box and is never near.
 * BoxShape and taking() supply inputs simple enough to work out each expected result by hand.
 */
#include "logic/objects/hit_map_regions.h"

#include "logic/geometry/shape.h"
#include "logic/objects_data/presentation_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::logic {
namespace {

// A shape whose visible pixels are one rectangle.
class BoxShape final : public Shape {
public:
    explicit BoxShape(math::Rect2f pixels) : m_pixels(pixels) {}
    bool is_ready() const override { return true; }
    math::Rect2f bounding_box() const override { return m_pixels; }
    math::Rect2f visible_box() const override { return m_pixels; }
    bool contains(math::Point2f point) const override { return m_pixels.contains(point); }
    // Image and level coordinates coincide here, so the expected values need no conversion.
    math::Point2f image_to_level(math::Point2f image_point) const override { return image_point; }
    void release() override {}

private:
    math::Rect2f m_pixels;
};

PresentationData taking(TakingRegionType type, math::Rect2i box = {})
{
    PresentationData data;
    data.taking_region_type = type;
    data.taking_box = box;
    return data;
}

// Compares edge by edge, so a failure shows which side is off.
void expect_box(math::Rect2f got, math::Rect2f expect)
{
    EXPECT_EQ(got.left(), expect.left());
    EXPECT_EQ(got.top(), expect.top());
    EXPECT_EQ(got.right(), expect.right());
    EXPECT_EQ(got.bottom(), expect.bottom());
}

TEST(HitMapRegions, EnteredBoxByRegionType)
{
    const math::Rect2f plane_box{10, 20, 30, 60};  // centre (20, 40)
    expect_box(hit_map_box(nullptr, plane_box), {});
    const PresentationData by_image = taking(take_by_image);
    const PresentationData by_image_box = taking(take_by_image_box);
    const PresentationData by_box = taking(take_by_box, {4, -2, 14, 4});  // 10 x 6, shifted (4, -2)
    const PresentationData unknown = taking(static_cast<TakingRegionType>(7));
    expect_box(hit_map_box(&by_image, plane_box), plane_box);
    expect_box(hit_map_box(&by_image_box, plane_box), plane_box);
    // The 10 x 6 box is centred on (20, 40), giving {15, 37, 25, 43}, and then shifted by (4, -2).
    expect_box(hit_map_box(&by_box, plane_box), {19, 35, 29, 41});
    expect_box(hit_map_box(&unknown, plane_box), {});
    // Without a shape the plane box is empty: a box-taken object sits around the plane origin.
    expect_box(hit_map_box(&by_box, {}), {-1, -5, 9, 1});
}

TEST(HitMapRegions, NearnessByRegionType)
{
    const BoxShape shape({10, 10, 20, 20});
    // For the image type a corner must hit pixels: (18, 18) lies within 10 to 20, but a box
    // spanning x 8 to 22 has its corners outside on both sides although it crosses the shape. The
    // touching row starts at x 20, exactly the shape's right edge, so the overlap has no width.
    const struct {
        const char* what;
        TakingRegionType type;
        math::Rect2f tolerance;
        bool exact, near;
    } cases[] = {
        {"image: a corner on the pixels", take_by_image, {18, 18, 23, 23}, false, true},
        {"image: overlapping without a corner inside", take_by_image, {8, 12, 22, 14}, false, false},
        {"image: never for an exact query", take_by_image, {18, 18, 23, 23}, true, false},
        {"image box: overlapping", take_by_image_box, {8, 12, 22, 14}, true, true},
        {"image box: only touching", take_by_image_box, {20, 12, 25, 14}, false, false},
        {"box: anywhere", take_by_box, {100, 100, 105, 105}, false, true},
        {"unknown type", static_cast<TakingRegionType>(9), {18, 18, 23, 23}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // taking() gets no box here, so the box type's row is near without any taking box being
        // set.
        EXPECT_EQ(is_near_point(taking(c.type), shape, c.tolerance, c.exact), c.near);
    }
}

}  // namespace
}  // namespace kovra::game::logic
