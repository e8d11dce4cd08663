// Stars, their container, the burst where a coin lands and the scattering of stars along an outline.

#include "gui/view/effect_renderer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/star_builders.h"
#include "logic/objects/static_obj.h"
#include "gui/view/tests/effects_desktop.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/testing/test_images.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::game::gui {
namespace {

// Makes a star whose life and play time are the same, so a test sets one number to decide when it
// finishes. Without further arguments it stands still.
std::shared_ptr<SpotRenderer> star(float life, math::Point2<float> velocity = {}, math::Point2<float> accel = {})
{
    StarParams p;
    p.image = kovra::testing::solid_image(4, 4, 0xFFFFFFFFu);
    p.velocity = velocity;
    p.acceleration = accel;
    p.t1 = p.play_time = life;
    return std::make_shared<SpotRenderer>(p);
}

TEST(SpotRenderer, MovesWithTheNewVelocityAndFinishesWhenItsLifeRunsOut)
{
    auto s = star(1.0f, {10.0f, 0.0f}, {0.0f, 20.0f});
    s->update(0.5f);
    // velocity first (10, 10), then the position with it.
    EXPECT_FLOAT_EQ(s->position().x(), 5.0f);
    // The acceleration of 20 over 0.5 s makes the y velocity 10, and 10 * 0.5 gives 5. Moving with
    // the old velocity would leave y at 0.
    EXPECT_FLOAT_EQ(s->position().y(), 5.0f);
    EXPECT_FALSE(s->is_finished());
    s->update(0.5f);
    // The two steps use up the life of 1.0 exactly, so a star with nothing left counts as
    // finished; it need not go below zero.
    EXPECT_TRUE(s->is_finished());
    // A star made with no life at all ends at its first update.
    EXPECT_TRUE([] { auto z = star(0.0f); z->update(0.01f); return z->is_finished(); }());
}

TEST(EffectRenderer, AnEntryWaitsForItsStartTimeThenGetsThatFramesWholeStep)
{
    // The stars are shared pointers, so the test can watch through its own list what the effect
    // does to them.
    StarList list{{0.0f, star(10.0f, {1.0f, 0.0f})}, {2.0f, star(10.0f, {1.0f, 0.0f})}};
    EffectRenderer stars(list);
    stars.update(1.5f);
    EXPECT_FLOAT_EQ(list.front().star->position().x(), 1.5f);
    EXPECT_FLOAT_EQ(list.back().star->position().x(), 0.0f);  // clock 1.5 < 2.0: untouched
    stars.update(1.0f);                                        // clock 2.5: starts with dt 1.0
    // The clock passes 2.0 in the middle of this step, but the star moves by the full 1.0 and not
    // by the 0.5 since its start time. Its life drops from 10 to 9 in the same way.
    EXPECT_FLOAT_EQ(list.back().star->position().x(), 1.0f);
    EXPECT_FLOAT_EQ(list.back().star->life(), 9.0f);
}

TEST(EffectRenderer, DropsFinishedStarsAndTheSimpleRendererEndsWithTheLastOne)
{
    EffectRendererSimple effect(nullptr, {{0.0f, star(0.5f)}, {0.0f, star(1.0f)}}, 500000000);
    // Such a renderer is left out of the drawing while the game is paused.
    EXPECT_FALSE(effect.visible_in_pause());
    // 0.6 s outlasts the star with 0.5 s of life and leaves the other 0.4 s, so one entry is
    // removed and the effect goes on.
    effect.update(0.6f);
    EXPECT_EQ(effect.size(), 1u);
    EXPECT_FALSE(effect.is_finished());
    effect.update(0.6f);
    EXPECT_TRUE(effect.is_finished());
}

class ExplosionTest : public ::testing::Test {
protected:
    // Wraps the attributes in an element that create_explosion finds under the path "menu/boom".
    void make_skin(const std::string& attributes)
    {
        skins.make_common_skin("<menu><boom " + attributes + "/></menu>");
    }
    corvel::testing::SkinFixture skins;
    testing::EffectsDesktop desktop;
};

// Three stars with speeds from 10 to 20 and no acceleration. The string ends in a space because
// callers append more attributes to it.
constexpr const char* burst = "star_fname=\"star.png\" num_rows=\"1\" play_time=\"1\" stars_num=\"3\" "
                              "star_speed_interval=\"10;20\" star_accel_interval=\"0;0\" ";

TEST_F(ExplosionTest, StarsFlyOutInTheDrawnOrderAndTheScaleNeverDropsBelowOne)
{
    make_skin(std::string(burst) + "scaling_speed=\"-5\" scaling_accel=\"0\"");
    desktop.cache.images()["star.png"] = kovra::testing::solid_image(2, 2, 0xFFFFFFFFu);
    // The generator is seeded twice with the same number: first to read the two draws the first
    // star will use, then to rewind it, so that create_explosion gets the same ones. Elements of a
    // braced list are evaluated from left to right, so r[0] is the first draw.
    platform::srand(7);
    const float r[4] = {static_cast<float>(platform::rand()) / 32767.0f, static_cast<float>(platform::rand()) / 32767.0f,
                        0.0f, 0.0f};
    platform::srand(7);
    auto boom = create_explosion(&desktop, {50.0f, 50.0f}, "menu/boom");
    ASSERT_EQ(boom->size(), 3u);
    // First star: angle from the first draw, speed from the second.
    const float a = r[0] * 6.2831854820251465f;
    // Maps a draw from 0..1 onto the speed interval: 0 gives 10 and 1 gives 20. A change in the
    // order of draws would break this check and the one for the angle.
    const float speed = 10.0f + 10.0f * r[1];
    const auto v = boom->stars().front().star->velocity();
    EXPECT_NEAR(v.x(), std::cos(a) * speed, 1e-3);
    EXPECT_NEAR(v.y(), std::sin(a) * speed, 1e-3);

    // The explosion holds the desktop back from completing for as long as it exists, and its
    // destructor lifts that.
    EXPECT_FALSE(desktop.may_complete());
    boom->update(0.1f);
    // With a scaling speed of -5 this step would otherwise shrink the scale below 1.
    EXPECT_FLOAT_EQ(boom->scale(), 1.0f);
    boom.reset();
    EXPECT_TRUE(desktop.may_complete());
}

TEST_F(ExplosionTest, WithoutStarPictureOrRowsItMakesNoStarsAndEndsAtOnce)
{
    // The first row has no usable row count, while the second has a valid one, so there the
    // missing picture alone must be enough to prevent stars.
    for (const char* rows : {"num_rows=\"0\"", "num_rows=\"1\""}) {
        make_skin(std::string("star_fname=\"missing.png\" play_time=\"1\" stars_num=\"5\" scaling_speed=\"0\" "
                              "scaling_accel=\"0\" ") + rows);
        // Stores a null picture under the name, so the cache has an entry but no image.
        desktop.cache.images()["missing.png"] = nullptr;
        auto boom = create_explosion(&desktop, {0.0f, 0.0f}, "menu/boom");
        // True before the first update, so whoever waits for the effect doesn't wait a frame for
        // nothing.
        EXPECT_TRUE(boom->is_finished()) << rows;
    }
}

TEST(StarScatter, SpacingIsTotalOverMaximumButNeverBelowTheInterval)
{
    const Polyline line300{{0, 0}, {300, 0}};
    const Polyline line4{{0, 0}, {4, 0}};
    struct Case {
        std::vector<Polyline> outline;
        float interval;
        unsigned max;
        std::vector<float> first;  // distances of the first stars
        std::size_t count;
    };
    const Case cases[] = {
        {{line300}, 1.0f, 200, {0.0f, 1.5f, 3.0f}, 200},
        {{line300}, 5.0f, 200, {0.0f, 5.0f, 10.0f}, 60},
        {{line4}, 1.5f, 200, {0.0f, 1.5f, 3.0f}, 3},
        {{Polyline{{2, 2}}, line4}, 1.5f, 200, {0.0f, 1.5f, 3.0f}, 3},  // a lone point gets no star
        {{}, 1.0f, 200, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> at;
        scatter_along_outline(c.outline, c.interval, c.max, [&](math::Point2<float> q, float d, float) {
            // The lines that get stars start at x = 0 and run along x, so a star's x equals its
            // distance along the outline.
            EXPECT_FLOAT_EQ(q.x(), d);
            at.push_back(d);
        });
        EXPECT_EQ(at.size(), c.count);
        for (std::size_t i = 0; i < c.first.size() && i < at.size(); ++i)
            EXPECT_FLOAT_EQ(at[i], c.first[i]);
    }
}

TEST(StarScatter, TheOutlineClosesAroundTheVisiblePixelsOfTheArea)
{
    // A 3 x 3 block inside a 6 x 6 image, a lone pixel in a corner, a faint pixel below the threshold.
    std::vector<std::uint32_t> pixels(36, 0);
    // Fills x and y from 1 to 3. The loops leave a transparent border around the block.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            pixels[static_cast<std::size_t>(y * 6 + x)] = 0xFF000000u;
    pixels[5] = 0xFF000000u;
    // Index 30 is the pixel (0, 5). Its alpha of 0x10 is below the threshold of 0x20 passed to
    // trace_outline, so it must not add a third outline.
    pixels[30] = 0x10000000u;
    auto image = kovra::testing::image_of(6, 6, pixels);
    const auto outline = trace_outline(*image, {0, 0, 6, 6}, 0x20);
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0].size(), 1u);  // the lone pixel (5, 0) comes first in raster order
    // The outline runs from pixel to pixel through the 8 outer pixels of the block in 8 steps of
    // length 1. The block's centre is not part of it.
    EXPECT_FLOAT_EQ(polyline_length(outline[1]), 8.0f);
    // The first point is repeated at the end, so the length includes the closing step.
    EXPECT_EQ(outline[1].front(), outline[1].back());
    EXPECT_TRUE(trace_outline(*kovra::testing::image_of(4, 4, {}), {0, 0, 4, 4}, 0).empty());
}

}  // namespace
}  // namespace kovra::game::gui

namespace kovra::game::gui {
namespace {

TEST(StarScatter, InnerStarsCountTruncatesTheFloatRate)
{
    // 100 * 50 * 0.01 would be 50, but the nearest float to 0.01 is slightly smaller and the
    // product is about 49.999999, cut to 49. This needs a product wider than float, since in float
    // it would round up to 50.
    EXPECT_EQ(inner_stars_count(100, 50, 0.01f), 49);  // the float rate lies just below 0.01
    // The product is 50.5, so the fraction is dropped and not rounded up.
    EXPECT_EQ(inner_stars_count(100, 50, 0.0101f), 50);
    EXPECT_EQ(inner_stars_count(0, 50, 0.5f), 0);
}

TEST_F(ExplosionTest, CompoundPartStarsWithoutAPictureReportAndEndAtOnce)
{
    skins.make_common_skin("<menu><part star_image_path=\"\"/></menu>");
    auto picture = kovra::testing::solid_image(4, 4, 0xFFFFFFFFu);
    auto stars = create_outline_stars(&desktop, picture, {0, 0, 4, 4}, {0, 0}, {}, {0.0f, 0.0f}, "menu/part");
    // Even without stars an effect object comes back instead of null, and it is already finished.
    ASSERT_TRUE(stars);
    EXPECT_TRUE(stars->is_finished());
}

TEST_F(ExplosionTest, OpenObjectStarsStartFromBothEndsAndTheCallbackRunsWhenTheyAreGone)
{
    corvel::ConfigStore& store = corvel::application_config();
    // One second for the stars to spread along the contour. The rate of 0 below removes the inner
    // stars, so every entry in the list belongs to the contour.
    store.set("effect_open_obj/@stars_contour_time_creation", "1.0");
    store.set("effect_open_obj/@stars_inside_rate", "0");
    (void)store.load_values();
    // A 1 x 5 bar: its outline runs down and back up, 8 pixels long.
    auto picture = kovra::testing::solid_image(1, 5, 0xFFFFFFFFu);
    // The callback refers to this variable, so it is declared before the effect and outlives it.
    bool called = false;
    auto open = create_open_obj_stars(&desktop, picture, {10.0f, 10.0f}, logic::Position(0, -1, {0.0f, 0.0f}, 1, 1),
                                      [&] { called = true; });
    ASSERT_TRUE(open);
    // Collected before the first update, because updates remove stars that have finished.
    std::vector<float> starts;
    for (const StarEntry& e : open->stars())
        starts.push_back(e.start_time);
    ASSERT_EQ(starts.size(), 8u);
    EXPECT_FLOAT_EQ(starts.front(), 0.01f);  // an end
    // Star 4 lies 4 pixels along the 8 pixel outline, at the far turn of the bar, so it starts a
    // full second after the first one.
    EXPECT_FLOAT_EQ(starts[4], 1.01f);       // the middle
    // At most 4 seconds of play, so an effect that never ends fails the check below instead of
    // hanging.
    for (int i = 0; i < 400 && !open->is_finished(); ++i)
        open->update(0.01f);
    EXPECT_TRUE(open->is_finished());
    // The callback is checked after the effect has been destroyed, so the test doesn't depend on
    // whether it runs at the end of the stars or in the destructor.
    open.reset();
    EXPECT_TRUE(called);
    // The store is shared with the other tests of the process, so both values are set again and
    // reloaded.
    store.set("effect_open_obj/@stars_contour_time_creation", "0");
    store.set("effect_open_obj/@stars_inside_rate", "0.01");
    (void)store.load_values();
}

TEST_F(ExplosionTest, AStarPictureTheSkinLacksIsNamedAndTheEffectGoesOnWithoutStars)
{
    // A main skin without star pictures: the effect must not end the game; it has no stars, so
    // the opening object opens at once, and the log names the pictures that were missing.
    skins.make_skin("<menu/>");
    // Created after the skin is loaded, so the counts below cover what creating the effect logs.
    const kovra::testing::LogCapture log;
    auto picture = kovra::testing::solid_image(4, 4, 0xFFFFFFFFu);
    bool called = false;
    auto open = create_open_obj_stars(&desktop, picture, {10.0f, 10.0f}, logic::Position(0, -1, {0.0f, 0.0f}, 1, 1),
                                      [&] { called = true; });
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->stars().empty());
    // No update has run yet: an effect without stars has nothing to wait for.
    EXPECT_TRUE(open->is_finished());
    open.reset();
    // The callback must run even when there was nothing to show, or the object would never open.
    EXPECT_TRUE(called);
    EXPECT_EQ(log.count("Image resource not found: effect_open_obj__star_moving"), 1);
    EXPECT_EQ(log.count("Image resource not found: effect_open_obj__star_inside"), 1);
}

}  // namespace
}  // namespace kovra::game::gui

namespace kovra::game::gui {
namespace {

TEST(EffectRenderer, DrawsOnlyTheStartedStarsThatMayDrawNow)
{
    Tulo::InitRasterizerTable();  // the application does it at start-up
    Tulo::MemoryImage target(nullptr);
    target.SetSize(32, 16);
    target.ClearToTransparent();
    Tulo::Graphics g(&target);
    g.SetColor(Tulo::Color(255, 255, 255));
    StarParams p;
    p.image = kovra::testing::solid_image(4, 4, 0xFFFF0000u);
    p.t1 = p.play_time = 1.0f;
    p.draw_without_acceleration = true;
    p.additive = false;  // a memory destination has no additive triangles; the 3-D device draws those
    p.position = {8.0f, 8.0f};
    // The first star is built before p.position changes, so one parameter set serves for two stars
    // at different places.
    StarList list{{0.0f, std::make_shared<SpotRenderer>(p)}};
    p.position = {24.0f, 8.0f};
    list.push_back({5.0f, std::make_shared<SpotRenderer>(p)});  // not started yet
    EffectRenderer stars(list);
    // Drawn without an update, so the clock is still at 0: the entry with start time 0 may draw
    // and the one with 5 may not.
    stars.draw(&g);
    // Pixels are stored row by row, so y * 32 + x finds (8, 8), where the first star stands. The
    // shift keeps the alpha, which must be opaque.
    EXPECT_EQ(target.GetBits()[8 * 32 + 8] >> 24, 0xFFu);
    // The place of the second star, (24, 8), is still as transparent as after the clearing.
    EXPECT_EQ(target.GetBits()[8 * 32 + 24], 0u);
}

}  // namespace
}  // namespace kovra::game::gui

namespace kovra::game::gui {
namespace {

TEST(EffectTipRenderer, EndsWithItsObjectRendererEvenWithStarsLeft)
{
    // Declared first so that it is destroyed last and the game lasts as long as the object and its
    // renderers.
    logic::testing::StartedGame game;
    auto obj = std::make_shared<logic::StaticObj>();
    auto renderer = std::make_shared<ObjRenderer>(nullptr, obj);
    // The star would live 5 seconds and just 0.1 s is played, so the end seen below can't come
    // from the stars running out.
    EffectTipRenderer tip(nullptr, {{0.0f, star(5.0f)}}, renderer, 510000000);
    tip.update(0.1f);
    EXPECT_FALSE(tip.is_finished());
    // Drops the test's pointer. The tip must not own the object's renderer, or it would keep it
    // alive and never end this way.
    renderer.reset();
    EXPECT_TRUE(tip.is_finished());
}

}  // namespace
}  // namespace kovra::game::gui
