/*
 * Checks the free helpers used for drawing objects: building image paths, measuring one frame of a
 * presentation's picture, reading the contour look from the skin, and small rectangle and vector
 * arithmetic. Tests on the fixture load the configuration values first, because the expected paths
 * start with the configured images folder. The measuring test hands over a cache that already
 * holds the picture under the path the helper looks up, so it needs no picture file.
 */
#include "gui/view/obj_drawer_support.h"

#include "base/config/config_store.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/memory_image.h"
#include "logic/objects_data/presentation_data.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

class ObjDrawerSupport : public ::testing::Test {
protected:
    void SetUp() override { (void)corvel::application_config().load_values(); }

    // A cache that already holds a 60 by 90 image under the presentation's path.
    lib::ImageCache cache_with(const logic::PresentationData& data)
    {
        // The key must come from obj_image_path, the same function the assertions use, so the
        // lookup finds this image.
        lib::ImageCache cache;
        auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
        image->SetSize(60, 90);
        cache[obj_image_path(data)] = image;
        return cache;
    }
};

TEST_F(ObjDrawerSupport, PathsLieInTheObjectsImagesFolder)
{
    logic::PresentationData data;
    data.file_name = "lamps/red";
    EXPECT_EQ(obj_image_path(data), "data\\Gui\\Objects/lamps/red");
    EXPECT_EQ(obj_a3d_path(data), "data\\Gui\\Objects/lamps/red.a3d");
}

TEST_F(ObjDrawerSupport, ImageRectIsOneFrameWithTheJunctionAsFractions)
{
    logic::PresentationData data;
    data.file_name = "strip";
    // Three rows cut the 60 by 90 picture into frames of 60 by 30. The junction fractions refer to
    // that frame: 15 / 60 = 0.25 and 45 / 30 = 1.5, so a fraction may exceed 1.
    data.num_rows = 3;
    data.junction_point = {15, 45};
    auto cache = cache_with(data);
    std::array<float, 4> out{-1, -1, -1, -1};
    ASSERT_TRUE(obj_drawer::get_presentation_image_rect(data, cache, out));
    EXPECT_EQ(out, (std::array<float, 4>{60, 30, 0.25f, 1.5f}));

    data.junction_point = {0, 0};
    data.out_type = logic::out_compound;
    ASSERT_TRUE(obj_drawer::get_presentation_image_rect(data, cache, out));
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(cache.at(obj_image_path(data))->GetCelRows(), 1);  // the shared image keeps its own rows

    // For these kinds the helper returns false and must leave the output untouched; the -1 values
    // would reveal a partial write. The cast 7 stands for a value outside the named kinds.
    for (const logic::OutType kind : {logic::out_cyclic, logic::out_rain, logic::out_animation_3d, logic::OutType(7)}) {
        data.out_type = kind;
        out = {-1, -1, -1, -1};
        EXPECT_FALSE(obj_drawer::get_presentation_image_rect(data, cache, out));
        EXPECT_EQ(out, (std::array<float, 4>{-1, -1, -1, -1}));
    }
    data.out_type = logic::out_usual;
    data.file_name = "missing";
    // With neither a cached image nor a file of that name, the call fails instead of giving an
    // empty rectangle.
    lib::ImageCache empty;
    EXPECT_FALSE(obj_drawer::get_presentation_image_rect(data, empty, out));
}

TEST_F(ObjDrawerSupport, ContourLookIsReadAtEveryCall)
{
    core::testing::FakeSkinAttributes common;
    common.values = {{"menu/game/ObjDrawer/contour_params/@color", "255;200;0"},
                     {"menu/game/ObjDrawer/contour_params/@width", "3"},
                     {"menu/game/ObjDrawer/contour_params/@alpha0", "255"},
                     {"menu/game/ObjDrawer/contour_params/@alpha1", "40"}};
    const core::testing::SkinAttributesScope installed(nullptr, &common);
    EXPECT_EQ(contour_color(), Tulo::Color(255, 200, 0));
    EXPECT_EQ(contour_width(), 3);
    EXPECT_EQ(contour_alpha0(), 255);
    EXPECT_EQ(contour_alpha1(), 40);
    // The second read has to see the new width, so a value remembered from the first call would
    // fail here.
    common.values["menu/game/ObjDrawer/contour_params/@width"] = "5";
    EXPECT_EQ(contour_width(), 5);
}

TEST(ObjDrawerValues, RectanglesLinesAndVectors)
{
    math::Rect2<float> r{1, 2, 5, 4};
    EXPECT_EQ(rect_size(r), math::Point2<float>(4, 2));
    EXPECT_EQ(rect_at({1, 2}, {3, 4}), (math::Rect2<float>{1, 2, 4, 6}));
    // Uniting takes the smaller left and top and the larger right and bottom: {1, 2, 5, 4} with
    // {0, 3, 2, 9} gives {0, 2, 5, 9}, changed in place.
    unite(r, {0, 3, 2, 9});
    EXPECT_EQ(r, (math::Rect2<float>{0, 2, 5, 9}));
    const auto line = line_through({1, 1}, {4, 5});
    EXPECT_EQ(line.point(), math::Point2<float>(1, 1));
    EXPECT_EQ(line.direction(), math::Vector2<float>(3, 4));
    EXPECT_EQ(squared_length({1, 1}, {4, 5}), 25.0f);
    math::Vector3<float> a{1, 2, 3};
    EXPECT_EQ(dot(a, {4, 5, 6}), 32.0f);
    add_to(a, {1, 1, 1});
    EXPECT_EQ(a, math::Vector3<float>(2, 3, 4));
    EXPECT_TRUE(equal_ints3({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(equal_ints3({1, 2, 3}, {1, 2, 4}));
}

}  // namespace
}  // namespace kovra::game::gui
