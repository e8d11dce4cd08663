// The figures on the field: the hint fairy (catching, its charge, its exits, its fading) and the
// released ghost (hits, the kill, its boost, the faster level clock and the no-ghost flag).

#include "gui/fouls/ghost_renderer.h"
#include "gui/view/fairy_renderer.h"

#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/fouls/ghost.h"
#include "gui/lib/image_cache.h"
#include "gui/testing/game_desktop.h"
#include "gui/testing/test_images.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/testing/game_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kovra::game::gui {
namespace {

using V = math::Vector2<float>;

// Fixture for the fairy and ghost tests. Pictures come from the images map and numbers from the
// skins made here, so a renderer has to be built after this constructor has run. A test changes a
// renderer's world by editing the map, a skin or the fake desktop, then builds the renderer and
// steps it by hand.
class FieldFiguresTest : public ::testing::Test {
protected:
    FieldFiguresTest()
    {
        // A fixed seed makes the fairies' random starts and leaving times the same on each run, so
        // the counts and ranges checked below cannot fail by chance.
        platform::srand(21);
        images["data/gui/images/fairy_hint"] = kovra::testing::solid_image(32, 32, 0xFFFFFFFFu);
        // A path without an entry yields null, so a test makes a picture missing by erasing its
        // entry. The lambda holds this, which ties it to the fixture's lifetime.
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto it = images.find(path);
            return it == images.end() ? nullptr : it->second;
        });
        skins.make_common_skin("<menu><game><fairy speed_average=\"200\" num_points=\"3\" speed_after_click=\"400\" "
                               "animation_num_rows=\"1\" animation_time=\"1\"/></game></menu>");
        skins.make_skin("<menu><game><interface><fouls><ghost_big speed_average=\"100\" num_points=\"3\">"
                        "<wave segment_height=\"4\" wave_speed=\"2\" wave_amplitude_max=\"6\" wave_stretching=\"0.1\"/>"
                        "</ghost_big></fouls></interface></game></menu>");
    }
    // The loader reads images through this; clearing it here, before the members are destroyed,
    // keeps a later load from reaching a dead map.
    ~FieldFiguresTest() override { lib::set_image_loader({}); }

    // A press on the field at the point, as the desktop sends it; true while the game may have it.
    bool press(math::Point2<int> at)
    {
        desktop.mouse = at;
        // The data is shared with whoever answers on the bus: a fairy that is caught turns proceed
        // off, and press reads that back after the send.
        auto data = std::make_shared<logic::GameActionData_OnClick>();
        auto action = logic::GameAction::with<logic::GameActionId::on_click>(data);
        started.bus.send(action);
        return data->proceed;
    }
    static math::Point2<int> truncated(V p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    corvel::testing::SkinFixture skins;
    // Declared before desktop, which is built from started.game and so must also be destroyed
    // first.
    logic::testing::StartedGame started;
    testing::GameDesktop desktop{started.game};
};

TEST_F(FieldFiguresTest, AFairyIsCaughtWithinSeventyPixelsAfterTruncation)
{
    // The distance must be strictly below 70. (42, 56) lies exactly at 70, as 1764 + 3136 = 4900,
    // and misses; (41, 56) gives 4817, about 69.4, and catches.
    const struct {
        int dx, dy;
        bool caught;
    } cases[] = {{70, 0, false}, {69, 0, true}, {0, -70, false}, {42, 56, false}, {41, 56, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ',' << c.dy);
        desktop.sounds.clear();
        // Built anew inside the loop, so one fairy at a time answers the press and exactly one
        // sound is expected.
        FairyRenderer fairy(&desktop);
        const math::Point2<int> at = truncated(*fairy.position());
        EXPECT_EQ(press({at.x() + c.dx, at.y() + c.dy}), !c.caught);
        EXPECT_EQ(fairy.clicked(), c.caught);
        ASSERT_EQ(desktop.sounds.size(), 1u);
        EXPECT_EQ(desktop.sounds[0], c.caught ? "data//sound//game//fairy_kill" : "data//sound//game//fairy_miss");
    }
}

TEST_F(FieldFiguresTest, ACaughtFairyChargesTheTipMeterOnceAtItsEnd)
{
    // Empties the meter first, so the quarter checked at the end can only come from the fairy.
    started.game.add_tip_charge(-1.0f);
    {
        FairyRenderer fairy(&desktop);
        const math::Point2<int> at = truncated(*fairy.position());
        press(at);
        press(truncated(*fairy.position()));  // caught again on its way: still one charge
        // Two catches have happened and the meter is still at 0: the charge does not come with the
        // press.
        EXPECT_EQ(started.game.tip_charge(), 0.0f);
        int steps = 0;
        // The step limit, 100 seconds of flight, turns a fairy that never arrives into a failed
        // check instead of a hanging test.
        while (!fairy.is_finished() && steps++ < 10000)
            fairy.update(0.01f);
        EXPECT_TRUE(fairy.is_finished());
    }
    // Read after the block has destroyed the fairy, so a charge given on destruction would count
    // too. A charge for each catch would show as 0.5.
    EXPECT_FLOAT_EQ(started.game.tip_charge(), 0.25f);

    {
        FairyRenderer missed(&desktop);  // never caught: no charge
    }
    EXPECT_FLOAT_EQ(started.game.tip_charge(), 0.25f);
}

TEST_F(FieldFiguresTest, ACaughtFairyFadesOverItsLastHundredPixels)
{
    FairyRenderer fairy(&desktop);
    const V at = *fairy.position();
    // A button far from most starting points, in place before the press; the cases then move it.
    desktop.tip_button = {0, 0, 2, 2};
    press(truncated(at));
    // Alpha falls in proportion over the last 100 pixels: at 50 it is 255 * 50 / 100 = 127.5, cut
    // to 127. From 100 pixels on it stays at 255.
    const struct {
        float distance;
        int alpha;
    } cases[] = {{150.0f, 255}, {100.0f, 255}, {50.0f, 127}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // The button moves under the fairy: its centre is where the fading is measured from
        // (truncated to whole pixels, hence the tolerance).
        const int cx = static_cast<int>(at.x() + c.distance);
        const int cy = static_cast<int>(at.y());
        // A box without size has its centre exactly at (cx, cy). The fairy is not updated between
        // cases, so at stays its position. One pixel of truncation is worth 2.55 levels of alpha,
        // hence 3.
        desktop.tip_button = {cx, cy, cx, cy};
        EXPECT_NEAR(fairy.alpha(), c.alpha, 3);
    }
}

TEST_F(FieldFiguresTest, AFairyComesInFromJustOutsideTheScreenOnEveryEdge)
{
    // The 32 x 32 fairy centred on the border of the 1024 x 768 screen grown by half its size.
    int left = 0, top = 0, right = 0, bottom = 0;
    // An even spread would put about 50 of the 200 fairies on each edge; more than 20 is asked of
    // each.
    for (int i = 0; i < 200; ++i) {
        const FairyRenderer fairy(&desktop);
        const V p = *fairy.position();
        // Exact comparison works because the border lies on whole numbers: -16, 1024 + 16 and 768
        // + 16. A fairy in a corner counts for both its edges.
        const bool on_left = p.x() == -16.0f, on_right = p.x() == 1040.0f;
        const bool on_top = p.y() == -16.0f, on_bottom = p.y() == 784.0f;
        ASSERT_TRUE(on_left || on_right || on_top || on_bottom) << p.x() << ',' << p.y();
        // The check above puts one coordinate on the border; this one keeps the other from running
        // past its ends.
        ASSERT_TRUE(p.x() >= -16.0f && p.x() <= 1040.0f && p.y() >= -16.0f && p.y() <= 784.0f) << p.x() << ',' << p.y();
        left += on_left;
        top += on_top;
        right += on_right;
        bottom += on_bottom;
    }
    for (const int edge : {left, top, right, bottom})
        EXPECT_GT(edge, 20);
}

TEST_F(FieldFiguresTest, AnUncaughtFairyLeavesTheScreenWhenItsTimeIsUp)
{
    FairyRenderer fairy(&desktop);
    EXPECT_GE(fairy.disappear_time(), 20.0f);
    EXPECT_LE(fairy.disappear_time(), 30.0f);
    int steps = 0;
    while (!fairy.is_finished() && steps++ < 10000) {
        // Both clocks must advance: the leaving time is measured in the game's play time, while
        // the fairy's own update moves it. The limit of 100 seconds leaves ample room after the
        // latest leaving time of 30.
        started.game.update(0.01f);
        fairy.update(0.01f);
    }
    ASSERT_TRUE(fairy.is_finished());
    EXPECT_GE(started.game.play_time(), fairy.disappear_time());
    const V p = *fairy.position();
    // Leaving by the left edge alone is not accepted: the fairy must be past the top, right or
    // bottom.
    EXPECT_TRUE(p.y() < 0.0f || p.x() > 1024.0f || p.y() > 768.0f) << p.x() << ',' << p.y();
}

TEST_F(FieldFiguresTest, AFairyWithoutItsSkinNumbersIsLeftOut)
{
    // Replaces the whole skin by one without speed_after_click and the animation numbers; the
    // fairy then counts as finished from the start.
    skins.make_common_skin("<menu><game><fairy speed_average=\"200\" num_points=\"3\"/></game></menu>");
    FairyRenderer fairy(&desktop);
    EXPECT_TRUE(fairy.is_finished());
    images.erase("data/gui/images/fairy_hint");
    // The numbers are complete again, so the erased picture is the one reason left for the second
    // fairy to be finished.
    skins.make_common_skin("<menu><game><fairy speed_average=\"200\" num_points=\"3\" speed_after_click=\"400\" "
                           "animation_num_rows=\"1\" animation_time=\"1\"/></game></menu>");
    FairyRenderer no_picture(&desktop);
    EXPECT_TRUE(no_picture.is_finished());
}

// Adds a ghost picture with three bands of alpha, and helpers that release a ghost and aim at a
// column of it.
class GhostRendererTest : public FieldFiguresTest {
protected:
    GhostRendererTest()
    {
        // Columns by alpha: 0 on the left, 99 in the middle, 100 on the right.
        std::vector<std::uint32_t> pixels(60 * 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                pixels[static_cast<std::size_t>(y * 60 + x)] = x < 20 ? 0u : x < 40 ? 0x63FFFFFFu : 0x64FFFFFFu;
        images["data/gui/images/ghost_big"] = kovra::testing::image_of(60, 20, pixels);
    }
    // The life bar's offset is shared by every ghost of the process: later tests find it as it was.
    ~GhostRendererTest() override { GhostRenderer::set_life_bar_offset(m_saved_life_bar_offset); }
    // The fixture keeps the ghost as well, so tests can read its state beside the renderer's. A
    // second call replaces that ghost, and column then aims at the new one.
    std::shared_ptr<GhostRenderer> release()
    {
        ghost = std::make_shared<Ghost>(&desktop, 1.0f);
        return std::make_shared<GhostRenderer>(&desktop, ghost);
    }
    // A point of the ghost's box at column x, row 10.
    math::Point2<int> column(int x) const
    {
        // The position is the centre of the 60 x 20 box: 30 back gives its left edge, and 10 up
        // then 10 down gives row 10. It is read on each call, so the aim follows a ghost that has
        // moved.
        const math::Point2<int> c = truncated(ghost->position());
        return {c.x() - 30 + x, c.y() - 10 + 10};
    }

    std::shared_ptr<Ghost> ghost;

private:
    // Initialised before the constructor's body and the test run, so it holds the offset from
    // before any change.
    int m_saved_life_bar_offset = GhostRenderer::life_bar_offset();
};

TEST_F(GhostRendererTest, OnlyPixelsOfAlphaAtTheThresholdHit)
{
    auto renderer = release();
    ASSERT_TRUE(renderer->is_active());
    // Column 25 has alpha 99 and is missed, 45 has alpha 100 and is hit. 59 is the last column of
    // the box, -1 and 60 lie just outside.
    const struct {
        int x;
        bool hits;
    } cases[] = {{5, false}, {25, false}, {45, true}, {59, true}, {60, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(renderer->hit(column(c.x)), c.hits);
    }
    desktop.sounds.clear();
    renderer->on_click(column(25));
    EXPECT_EQ(desktop.sounds, std::vector<std::string>{"data//sound//game//ghost_miss"});
    EXPECT_EQ(renderer->life(), 1.0f);
}

TEST_F(GhostRendererTest, TheTenthHitKillsWithTheKillSoundAndNoBoost)
{
    auto renderer = release();
    for (int i = 0; i < 9; ++i)
        renderer->on_click(column(50));
    // Each hit takes 0.1001 of the life: 1 - 9 * 0.1001 = 0.0991. The tenth would go to -0.001 and
    // is held at 0, so ten hits kill without a rounding remainder.
    EXPECT_NEAR(renderer->life(), 0.0991f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->boost_time(), 9.0f);
    EXPECT_EQ(desktop.sounds.back(), "data//sound//game//ghost_damage");
    renderer->on_click(column(50));
    EXPECT_EQ(renderer->life(), 0.0f);
    // Each earlier hit added one second of boost; the killing hit adds none, though it still
    // counts as a kick below.
    EXPECT_FLOAT_EQ(renderer->boost_time(), 9.0f);
    EXPECT_EQ(desktop.sounds.back(), "data//sound//game//ghost_kill");
    EXPECT_EQ(desktop.ghost_kicks, 10);
    EXPECT_TRUE(ghost->is_disappearing());
    EXPECT_FALSE(renderer->is_active());
    // Up to 1.01 seconds of updates: the killed ghost has to vanish in about one second.
    for (int i = 0; i < 101 && !renderer->is_finished(); ++i)
        renderer->update(0.01f);
    EXPECT_TRUE(renderer->is_finished());
}

TEST_F(GhostRendererTest, PressesWhileTheGhostEntersDoNothing)
{
    ghost = std::make_shared<Ghost>(&desktop, 1.0f);
    // An image set with a path to travel leaves the ghost smaller than full size, which is what
    // makes it not yet active; release sets none, and its ghosts can be hit at once.
    ghost->set_image(kovra::testing::solid_image(10, 10, 0xFFFFFFFFu), 1.0f, {0.0f, 0.0f}, {400.0f, 0.0f},
                     {400.0f, 300.0f});
    GhostRenderer renderer(&desktop, ghost);
    EXPECT_LT(ghost->scale(), 1.0f);
    EXPECT_FALSE(renderer.is_active());
    renderer.on_click(column(50));
    // Not even the miss sound is played: the press is ignored, not judged a miss.
    EXPECT_TRUE(desktop.sounds.empty());
    EXPECT_EQ(renderer.life(), 1.0f);
}

TEST_F(GhostRendererTest, AHitRampsTheSpeedUpHoldsItAndRampsItDown)
{
    auto renderer = release();
    renderer->on_click(column(50));
    renderer->on_click(column(50));  // two hits: two seconds of boost
    // Seconds until each phase ends, stepped as a 100 Hz frame would.
    float t = 0.0f, top_reached = -1.0f, boost_over = -1.0f, calm = -1.0f;
    // The phases follow one another: half a second from factor 1 to 2, two seconds at the top,
    // half a second back. The boost runs down only at the top, since the two seconds are counted
    // from top_reached.
    while (calm < 0.0f && t < 10.0f) {
        renderer->update(0.01f);
        t += 0.01f;
        if (top_reached < 0.0f && renderer->speed_factor() >= 2.0f) {
            top_reached = t;
            // The skin's speed of 100 times a factor of 2. The narrow tolerance also shows that
            // the factor stops at 2 and does not overshoot.
            EXPECT_NEAR(ghost->speed(), 200.0f, 1e-3f);
        }
        if (boost_over < 0.0f && renderer->boost_time() == 0.0f)
            boost_over = t;
        // Exact equality needs the factor to be clamped to 1 at the end of the ramp.
        if (boost_over >= 0.0f && renderer->speed_factor() == 1.0f)
            calm = t;
    }
    EXPECT_NEAR(top_reached, 0.5f, 0.015f);
    EXPECT_NEAR(boost_over - top_reached, 2.0f, 0.015f);
    EXPECT_NEAR(calm - boost_over, 0.5f, 0.015f);
}

TEST_F(GhostRendererTest, TheLevelClockRunsThreeTimesAsFastWhileTheGhostLives)
{
    auto renderer = release();
    for (int i = 0; i < 100; ++i)
        renderer->update(0.01f);
    // The renderer adds only the two extra seconds; the ordinary one is not part of this sum.
    EXPECT_NEAR(desktop.level_time, 2.0f, 1e-4f);  // one second of play counts three
    renderer->update(0.0f);                        // paused: no penalty
    EXPECT_NEAR(desktop.level_time, 2.0f, 1e-4f);
    for (int i = 0; i < 10; ++i)
        renderer->on_click(column(50));
    // The ghost is dead but its renderer still runs, and adds nothing more.
    renderer->update(0.5f);
    EXPECT_NEAR(desktop.level_time, 2.0f, 1e-4f);
}

TEST_F(GhostRendererTest, TheLifeBarSlidesUpToRestAndAfterTheKillBackDownForTheNextGhost)
{
    // The map is searched by the exact string, so these keys need the backslashes and capitals of
    // the paths asked for.
    images["data\\Gui\\Images\\ghost_life"] = kovra::testing::solid_image(100, 10, 0xFF00FF00u);
    images["data\\Gui\\Images\\ghost_life_background"] = kovra::testing::solid_image(100, 10, 0xFF000000u);
    GhostRenderer::set_life_bar_offset(150);
    // Grey with green at 32, so the black empty bar, with green at 0, can be told from bare
    // screen.
    auto screen = kovra::testing::solid_image(1024, 668, 0xFF202020u);
    Tulo::Graphics g(screen.get());
    auto renderer = release();
    std::vector<int> offsets;
    for (int i = 0; i < 3; ++i) {
        renderer->draw(&g);
        offsets.push_back(GhostRenderer::life_bar_offset());
    }
    // In whole numbers: 150 - 21 = 129, 129 - 18 = 111, 111 - 15 = 96.
    EXPECT_EQ(offsets, (std::vector<int>{129, 111, 96}));  // offset - offset / 7
    for (int i = 0; i < 60; ++i)
        renderer->draw(&g);
    EXPECT_EQ(GhostRenderer::life_bar_offset(), 6);  // where offset / 7 is 0
    for (int i = 0; i < 10; ++i)
        renderer->on_click(column(50));
    renderer->draw(&g);
    // The added 1 gets the bar moving again, as 6 / 7 is 0. From 7 the offsets grow to 121, 139
    // and 159, well within the 100 draws below.
    EXPECT_EQ(GhostRenderer::life_bar_offset(), 7);  // offset + offset / 7 + 1
    for (int i = 0; i < 100; ++i)
        renderer->draw(&g);
    const int rested = GhostRenderer::life_bar_offset();
    EXPECT_GE(rested, 150);
    auto next = release();
    EXPECT_EQ(GhostRenderer::life_bar_offset(), rested);
    // The bar sits centred at the field's foot, offset rows lower, filled as far as the life left.
    for (int i = 0; i < 5; ++i)
        next->on_click(column(50));  // 0.4995 of the life: 49 of 100 columns
    // A small offset that a draw leaves alone, as 2 / 7 is 0, so the sampled row is known: 668 -
    // 20 + 2 = 650.
    GhostRenderer::set_life_bar_offset(2);
    next->draw(&g);  // life > 0 and offset 2: 2 - 2 / 7
    const int y = 668 - 2 * 10 + 2;
    const auto green = [&](int x) { return (screen->GetBits()[static_cast<std::size_t>(y * 1024 + x)] >> 8) & 0xFFu; };
    // The bar covers columns 462 to 561. With 49 filled, 510 is the last green one and 511 the
    // first empty one.
    EXPECT_GT(green(512 - 50), 200u);
    EXPECT_GT(green(512 - 50 + 48), 200u);
    EXPECT_LT(green(512 - 50 + 49), 10u);  // the empty bar
    EXPECT_LT(green(512 + 49), 10u);
}

TEST_F(GhostRendererTest, TheNoGhostFlagComesBackOnlyWithTheLastGhost)
{
    {
        auto renderer = release();
        EXPECT_FALSE(desktop.no_ghost_on_field);
        // Stands for the count the renderer finds when it is destroyed at the end of the block:
        // with one left, the flag stays off.
        desktop.ghost_renderers = 1;  // another ghost still on the field
    }
    EXPECT_FALSE(desktop.no_ghost_on_field);
    {
        auto renderer = release();
        desktop.ghost_renderers = 0;
    }
    EXPECT_TRUE(desktop.no_ghost_on_field);
}

}  // namespace
}  // namespace kovra::game::gui
