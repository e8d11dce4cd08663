#include "gui/view/rain_drawer.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "corvel/controls/animation_spot.h"
#include "framework/image/graphics.h"
#include "gui/lib/image_cache.h"
#include "gui/testing/test_images.h"
#include "gui/view/darkening.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace kovra::game::gui {
namespace {

// The drop (2 x 10) and splash (4 x 4) pictures under the objects images folder.
class RainPictures {
public:
    RainPictures()
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        images["data\\Gui\\Objects/drop.png"] = kovra::testing::solid_image(2, 10, 0xFFC0C0FFu);
        images["data\\Gui\\Objects/splash.png"] = kovra::testing::solid_image(4, 4, 0xFFFFFFFFu);
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto it = images.find(path);
            return it == images.end() ? nullptr : it->second;
        });
    }
    ~RainPictures() { lib::set_image_loader(nullptr); }
    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
};

logic::RainData rain_data()
{
    logic::RainData data;
    data.drop_image_path = "drop.png";
    data.drop_landing_image_path = "splash.png";
    data.speed_interval = {100.0f, 100.0f};
    data.angle_interval = {1.5707964f, 1.5707964f};
    data.num_per_sec = 10.0f;
    data.drop_landing_animation_time = 0.2f;
    data.drop_landing_animation_center = {2, 3};
    return data;
}

class RainDrawerTest : public ::testing::Test {
protected:
    RainPictures pictures;
};

TEST_F(RainDrawerTest, LandingPointsWeighEachOpaquePixelByItsAlphaColumnByColumn)
{
    // 3 x 2, rows: (0, 10, 0), (255, 0, 1); placed at (10.7, 20.2), taken as (10, 20).
    const auto mask = kovra::testing::image_of(3, 2, {0x00FFFFFFu, 0x0A000000u, 0u, 0xFF000000u, 0u, 0x01000000u});
    const RainDrawer rain(mask, {10.7f, 20.2f}, rain_data());
    const std::map<std::uint64_t, math::Point2<int>> expected{{255, {10, 21}}, {265, {11, 20}}, {266, {12, 21}}};
    EXPECT_EQ(rain.landing_points(), expected);
}

TEST_F(RainDrawerTest, ASeedGivesOneSequenceOfDrops)
{
    // Four opaque pixels in a row at y = 100 (weights 255 each, total 1020); angles and speeds
    // over real intervals.
    auto data = rain_data();
    data.angle_interval = {1.0f, 2.0f};
    data.speed_interval = {50.0f, 150.0f};
    const auto mask = kovra::testing::solid_image(4, 1, 0xFF000000u);
    platform::srand(1);  // draws 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, ...
    RainDrawer rain(mask, {0.0f, 100.0f}, data);
    rain.update(0.1f);  // one drop
    ASSERT_EQ(rain.drops().size(), 1u);
    const auto& drop = *rain.drops().front();
    // Landing: (41 * 32767 + 18467) mod 1020 = 214, under the first key (255): pixel (0, 100).
    const float angle = 1.0f + 1.0f * 6334.0f / 32767.0f;
    EXPECT_FLOAT_EQ(drop.angle, angle);
    EXPECT_FLOAT_EQ(drop.speed, 50.0f + 100.0f * 26500.0f / 32767.0f);
    const float path = 100.0f / std::sin(angle);
    EXPECT_FLOAT_EQ(drop.path_length, path);
    EXPECT_NEAR(drop.start.x(), 0.0f - (path + 10.0f) * std::cos(angle), 1e-3);
    EXPECT_NEAR(drop.start.y(), 100.0f - (path + 10.0f) * std::sin(angle), 1e-3);
    EXPECT_EQ(drop.splash->position(), math::Point2i(0 - 2, 100 - 3));
    // The next drop draws on: (19169 * 32767 + 15724) mod 1020 = 147, the first pixel again,
    // with the angle and speed of 11478 and 29358.
    rain.update(0.1f);
    ASSERT_EQ(rain.drops().size(), 2u);
    EXPECT_EQ(rain.drops().back()->splash->position(), math::Point2i(0 - 2, 100 - 3));
    EXPECT_FLOAT_EQ(rain.drops().back()->angle, 1.0f + 1.0f * 11478.0f / 32767.0f);
    EXPECT_FLOAT_EQ(rain.drops().back()->speed, 50.0f + 100.0f * 29358.0f / 32767.0f);
}

TEST_F(RainDrawerTest, DropsFallStraightDownLandAndSplashAway)
{
    // Only one pixel can be hit, and only with weight 1: every drop lands there.
    const auto mask = kovra::testing::image_of(3, 1, {0u, 0x01000000u, 0u});
    RainDrawer rain(mask, {5.0f, 40.0f}, rain_data());
    rain.update(0.1f);
    ASSERT_EQ(rain.drops().size(), 1u);
    const auto drop = rain.drops().front();
    // Straight down: from a picture height above y = 0 to the landing point, 40 units of path.
    EXPECT_NEAR(drop->start.x(), 6.0f, 1e-4);
    EXPECT_NEAR(drop->start.y(), -10.0f, 1e-4);
    EXPECT_FLOAT_EQ(drop->path_length, 40.0f);
    for (int i = 0; i < 2; ++i)
        rain.update(0.1f);  // 30 units: still falling
    EXPECT_EQ(drop->state, 0);
    rain.update(0.1f);  // 40: lands and splashes
    EXPECT_EQ(drop->state, 1);
    EXPECT_TRUE(drop->splash->is_playing());
    for (const auto& d : rain.drops())
        EXPECT_EQ(d->splash->position(), math::Point2i(6 - 2, 40 - 3));
    rain.update(0.1f);
    rain.update(0.11f);  // the splash (0.2 s) has played: gone
    EXPECT_EQ(std::count(rain.drops().begin(), rain.drops().end(), drop), 0);

    // Drawn as one batch: falling drops hang from their point, splashes show their frame.
    auto screen = kovra::testing::solid_image(20, 60, 0xFF000000u);
    Tulo::Graphics g(screen.get());
    rain.draw(g);
    EXPECT_FALSE(rain.drops().empty());
}

TEST_F(RainDrawerTest, FractionalDropsCarryOverBetweenUpdates)
{
    auto data = rain_data();
    data.num_per_sec = 2.5f;
    const auto mask = kovra::testing::image_of(1, 1, {0xFF000000u});
    RainDrawer rain(mask, {0.0f, 10000.0f}, data);  // far to fall: nothing lands in the test
    std::vector<std::size_t> counts;
    for (int i = 0; i < 8; ++i) {
        rain.update(0.1f);
        counts.push_back(rain.drops().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1, 1, 2}));
}

TEST_F(RainDrawerTest, WithoutMaskOrWithUpwardAnglesNoDropFalls)
{
    const kovra::testing::LogCapture log;
    RainDrawer no_mask(nullptr, {0.0f, 0.0f}, rain_data());
    EXPECT_EQ(log.expectations("landing_mask"), 1);
    EXPECT_TRUE(no_mask.landing_points().empty());
    for (int i = 0; i < 5; ++i)
        no_mask.update(0.5f);
    EXPECT_TRUE(no_mask.drops().empty());
    EXPECT_EQ(log.expectations("!m_landing_points.empty()"), 2);  // building, then once while raining

    // Horizontal or upward rain would never land: such drops are not made.
    auto data = rain_data();
    data.angle_interval = {-0.5f, 0.0f};
    RainDrawer upward(kovra::testing::solid_image(2, 2, 0xFF000000u), {0.0f, 10.0f}, data);
    for (int i = 0; i < 5; ++i)
        upward.update(0.5f);
    EXPECT_TRUE(upward.drops().empty());
    EXPECT_EQ(log.expectations("sin(angle) > 0"), 1);
}

TEST_F(RainDrawerTest, TheDarkeningFadesInFollowsItsCurveAndFadesOutWhenTheRainStops)
{
    auto data = rain_data();
    data.num_per_sec = 0.0f;
    data.darkening_image_path = "gloom.png";
    data.darkening_increasing_decreasing_speed = 1.0f;
    data.darkening_animation_data.keys = {{0.0f, 0.5f}, {1.0f, 1.0f}};
    data.raining_time_interval = {1.0f, 1.0f};
    data.between_rainings_time_interval = {0.0f, 0.0f};  // a dry spell of one update
    const auto mask = kovra::testing::solid_image(1, 1, 0xFF000000u);
    RainDrawer rain(mask, {0.0f, 0.0f}, data);
    EXPECT_EQ(rain.darkening(), nullptr);
    rain.create_darkening();
    ASSERT_NE(rain.darkening(), nullptr);
    EXPECT_EQ(rain.darkening()->intensity(), 0.0f);

    const struct {
        float dt;
        RainDrawer::DarkeningState state;
        float intensity;
        bool raining;
    } steps[] = {
        {0.25f, RainDrawer::darking_increasing, 0.25f, true},
        {0.25f, RainDrawer::darking_animation, 0.5f, true},  // reached the curve's start
        {0.25f, RainDrawer::darking_animation, 0.625f, true},
        {0.3f, RainDrawer::darking_decreasing, 0.325f, false},  // the spell ended: back from where it was
        {0.1f, RainDrawer::darking_increasing, 0.425f, true},   // the dry spell lasted one update
    };
    for (const auto& s : steps) {
        rain.update(s.dt);
        EXPECT_EQ(rain.darkening_state(), s.state) << RainDrawer::darkening_state_name(rain.darkening_state());
        EXPECT_NEAR(rain.darkening()->intensity(), s.intensity, 1e-5);
        EXPECT_EQ(rain.raining(), s.raining);
    }
    rain.remove_darkening();
    EXPECT_EQ(rain.darkening(), nullptr);
    EXPECT_EQ(rain.darkening_state(), RainDrawer::darking_not_exists);
}

TEST_F(RainDrawerTest, ACurveOfOneKeyIsReplacedAndRainWithoutEndRainsForEver)
{
    auto data = rain_data();
    data.darkening_animation_data.keys = {{0.3f, 0.2f}};
    RainDrawer rain(kovra::testing::solid_image(1, 1, 0xFF000000u), {0.0f, 0.0f}, data);
    const std::map<float, float> constant{{0.0f, 1.0f}, {1.0f, 1.0f}};
    EXPECT_EQ(rain.darkening_curve(), constant);
    EXPECT_TRUE(std::isinf(rain.time_left()));
    rain.update(1000.0f);
    EXPECT_TRUE(rain.raining());

    const kovra::testing::LogCapture log;
    data.darkening_animation_data.keys = {{0.5f, 0.2f}, {1.0f, 0.4f}};
    const RainDrawer late(kovra::testing::solid_image(1, 1, 0xFF000000u), {0.0f, 0.0f}, data);
    EXPECT_EQ(log.expectations("time_min == 0 && time_max > time_min"), 1);
}

}  // namespace
}  // namespace kovra::game::gui
