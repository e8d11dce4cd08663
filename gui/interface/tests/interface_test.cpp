// The in-game interface: the clock's catch-up and format, the score text (0 once the mission is
// failed), the background's hit test and what the tip charge draws.

#include "gui/interface/interface.h"

#include "base/testing/log_capture.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/fouls/ghost.h"
#include "gui/interface/bonus_task_interface.h"
#include "gui/interface/interface_clock.h"
#include "gui/interface/interface_desktop.h"
#include "gui/lib/image_cache.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/tests/effects_desktop.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/game_context.h"
#include "logic/game/mission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace kovra::game::gui {
namespace {

// Fractions of a second are cut off, not rounded, so 59.9 still shows 59. The hours have at least
// two digits and grow to a third instead of wrapping: 360000 s is 100 hours.
TEST(InterfaceClock, ShowsHoursMinutesAndSecondsWithLeadingZeros)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},    {59.9f, "00:00:59"},      {61.0f, "00:01:01"},
        {3599.9f, "00:59:59"}, {36000.0f, "10:00:00"},   {360000.0f, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_clock(c.seconds), c.text) << c.seconds;
}

TEST(InterfaceClock, CatchesUpAJumpAtItsPaceAndFollowsADropAtOnce)
{
    InterfaceClock clock;
    clock.update(100.0f, 0.1f, 5.0f);
    EXPECT_FLOAT_EQ(clock.displayed(), 100.0f);  // the first frame takes the total as it is
    // The pace of 5 over a frame of 0.1 s allows 0.5 per update, so the display goes from 100 to
    // 101.5 in three frames while the total is already 200.
    for (const float expected : {100.5f, 101.0f, 101.5f}) {
        clock.update(200.0f, 0.1f, 5.0f);
        EXPECT_FLOAT_EQ(clock.displayed(), expected);
    }
    // A lower total is taken over at once, with no counting down.
    clock.update(50.0f, 0.1f, 5.0f);
    EXPECT_FLOAT_EQ(clock.displayed(), 50.0f);
    // The gap of 0.2 is less than the 0.5 allowed, so the clock lands on the total and does not
    // overshoot it.
    clock.update(50.2f, 0.1f, 5.0f);  // within the pace: met exactly
    EXPECT_FLOAT_EQ(clock.displayed(), 50.2f);
}

TEST(InterfaceScore, ReplacesTheValueAndShowsZeroForAFailedMission)
{
    // Every occurrence of the placeholder is replaced, a negative score is kept as it is, and a
    // text without the placeholder comes back unchanged.
    const struct {
        const char* skin;
        int score;
        bool failed;
        const char16_t* text;
    } cases[] = {
        {"Score: %value%", 1234, false, u"Score: 1234"},
        {"Score: %value%", 1234, true, u"Score: 0"},
        {"%value% / %value%", -5, false, u"-5 / -5"},
        {"no number", 7, false, u"no number"},
    };
    for (const auto& c : cases) {
        const std::string skin = c.skin;
        // The skin texts are ASCII, so copying them character by character gives valid UTF-16.
        EXPECT_EQ(score_text(std::u16string(skin.begin(), skin.end()), c.score, c.failed), c.text) << c.skin;
    }
}

// The effects desktop with the interface's questions answered by the test.
class HudTestDesktop final : public InterfaceDesktop {
public:
    logic::Game* game() const override { return inner.game(); }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& r) override { inner.add_renderer(r); }
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& o) const override
    {
        return inner.renderer_obj(o);
    }
    ObjVisualsCache& obj_visuals_cache() override { return inner.obj_visuals_cache(); }
    math::Point2<int> mouse_position() const override { return inner.mouse_position(); }
    logic::CampaignProgressData* campaign_progress() override { return &inner.score; }
    float total_play_time() const override { return play_time; }
    bool interface_allowed() const override { return allowed; }
    bool may_leave_level() const override { return true; }
    std::optional<math::Rect2<float>> separate_window_rect() const override { return window; }
    void save_level_for_restart() override { ++saved; }

    mutable testing::EffectsDesktop inner;
    // These members are the answers a test can change between frames; saved counts the requests to
    // save the level.
    float play_time = 0.0f;
    bool allowed = true;
    int saved = 0;
    // Empty means that no separate window is open.
    std::optional<math::Rect2<float>> window;
};

// Holds the pictures, skins and desktop for an interface at 100;200. The pictures come from memory
// through a replaced image loader, so no data files are needed.
class Hud : public ::testing::Test {
protected:
    Hud()
    {
        auto background = std::make_shared<Tulo::MemoryImage>(nullptr);
        background->SetSize(20, 10);
        for (int i = 0; i < 20 * 10; ++i)
            background->GetBits()[i] = i % 20 < 10 ? 0xFF336699u : 0x00000000u;  // right half clear
        images["data/Gui/backgrounds/hud"] = background;
        auto ghost = std::make_shared<Tulo::MemoryImage>(nullptr);
        ghost->SetSize(8, 8);
        std::fill(ghost->GetBits(), ghost->GetBits() + 64, 0xFFFFFFFFu);
        images["data/gui/images/ghost"] = ghost;
        // The loader is installed for the whole program and captures this fixture. A path that is
        // not in the map gives null, like a picture that cannot be found.
        lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto found = images.find(path);
            return found != images.end() ? found->second : nullptr;
        });
        corvel::testing::make_skin_with(
            fixture, resources,
            R"(<menu><game><interface position="100;200" background="data/Gui/backgrounds/hud">)"
            R"(<score position="10;0"/><time position="50;0"/>)"
            R"(<tasks_list position="0;0" dimensions="100;40" rows_num="1" cols_num="2" element_ly_type="const")"
            R"( element_text_ly="20" element_image_ly="20" elements_interval_y="4" appear_alpha_speed="510">)"
            R"(<joining acceleration="600" speed_max="300" back_acceleration="600"/></tasks_list>)"
            R"(<fouls position="200;0" dimensions="60;30" p0="200;0" p1="260;0" p2="260;30">)"
            R"(<ghost speed_average="20" scale_time="0.5" wait_time_min="0.2" wait_time_max="0.4" num_rows="1")"
            R"( time_animation="0.5"/></fouls>)"
            R"(</interface></game></menu>)",
            R"(<menu><game><interface><score>Score: %value%</score></interface></game></menu>)");
    }
    // Removes the loader, which would otherwise keep using the destroyed fixture's map in later
    // tests.
    ~Hud() override { lib::set_image_loader({}); }

    // One frame as the game runs it: the ghost meter is advanced first, then everything is drawn
    // into a throwaway picture. Texts and button states are brought up to date here, so tests call
    // it after a change and before they look.
    void frame(Interface& hud, float dt = 0.1f)
    {
        Tulo::MemoryImage target(nullptr);
        target.SetSize(320, 240);
        Tulo::Graphics g(&target);
        hud.update_ghost_meter(dt);
        hud.draw(g, dt);
    }

    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    corvel::testing::TestResources resources;
    corvel::testing::SkinFixture fixture;
    HudTestDesktop desktop;
};

TEST_F(Hud, DrawsTheClockAndTheScoreAndAFailedMissionScoresZero)
{
    Interface hud(&desktop);
    // 3725 s is 1 h, 2 min and 5 s. The first frame takes the total as it is, so the clock has
    // nothing to catch up.
    desktop.play_time = 3725.0f;
    desktop.inner.score.credits = {{340, 0}};
    frame(hud);
    EXPECT_EQ(hud.time_text(), u"01:02:05");
    EXPECT_EQ(hud.score_text(), u"Score: 340");

    // With no fouls left the mission fails, but only once it is updated. The credits stay at 340,
    // so the 0 shown below comes from the mission's state and not from the player's score.
    desktop.inner.started.creator.campaign.fouls = 0;
    desktop.game()->mission()->update();
    ASSERT_EQ(desktop.game()->mission()->state(), logic::Mission::State::failed);
    frame(hud);
    EXPECT_EQ(hud.score_text(), u"Score: 0");
}

TEST_F(Hud, APressHitsOnlyTheOpaquePixelsOfTheBackground)
{
    Interface hud(&desktop);
    // The picture is 20 x 10 at 100;200; the right and bottom edges, 120 and 210, are exclusive.
    EXPECT_EQ(hud.background_rect(), (math::Rect2<int>{100, 200, 120, 210}));
    // 109 is the last opaque column and 209 the last row. At x 110 the point is inside the
    // rectangle but on a clear pixel, while the last two cases lie just outside it.
    const struct {
        math::Point2i at;
        bool hit;
    } cases[] = {{{100, 200}, true}, {{109, 209}, true}, {{110, 205}, false}, {{99, 205}, false}, {{105, 210}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(hud.hit_test(c.at), c.hit) << c.at.x() << ',' << c.at.y();
}

TEST_F(Hud, NotShownItHidesItsButtonsAndDrawsNothing)
{
    Interface hud(&desktop);
    // A frame in the shown state comes first, so that the hiding below is a real change.
    frame(hud);
    EXPECT_TRUE(hud.button(Interface::menu_button)->is_visible());
    EXPECT_FALSE(hud.button(Interface::close_button)->is_visible());  // no separate window open
    desktop.allowed = false;
    frame(hud);
    // Relies on the button indexes being consecutive, from the menu button to the close button.
    for (int i = Interface::menu_button; i <= Interface::close_button; ++i)
        EXPECT_FALSE(hud.button(i)->is_visible()) << i;
}

TEST_F(Hud, AListenerRefusingTheCampaignDisablesOnlyThatButton)
{
    Interface hud(&desktop);
    frame(hud);  // the first frame subscribes to the game's bus
    logic::GamePacketClient refuser;
    logic::connect_to_registry(*desktop.game(), refuser);
    // The handler refuses whatever this action asks about, without looking at which button it is
    // for. That the other buttons stay enabled shows that they do not depend on the answer.
    refuser.subscribe(logic::GameActionId::interface_flag, [](logic::GameAction& action) {
        if (auto answer = action.data<logic::GameActionId::interface_flag>())
            answer->value = false;
    });
    frame(hud);
    EXPECT_FALSE(hud.button(Interface::campaign_button)->is_enabled());
    for (const int i : {Interface::menu_button, Interface::restart_button, Interface::tip_button_index})
        EXPECT_TRUE(hud.button(i)->is_enabled()) << i;
    // The question is asked again in each frame, so the button comes back as soon as nobody
    // refuses.
    refuser.disconnect_all();
    frame(hud);
    EXPECT_TRUE(hud.button(Interface::campaign_button)->is_enabled());
}

TEST_F(Hud, TheCloseButtonStandsAtTheSeparateWindowsTopRightWhileOneIsOpen)
{
    Interface hud(&desktop);
    corvel::ImageTextPushButton& close = *hud.button(Interface::close_button);
    // The fractions are there on purpose: the edges are cut down to 300 and 50 before the button
    // is placed, and its right side meets the window's right edge.
    desktop.window = math::Rect2<float>{100.7f, 50.2f, 300.9f, 250.0f};
    frame(hud);
    EXPECT_TRUE(close.is_visible());
    EXPECT_EQ(close.position(), (math::Point2i{300 - close.dimensions().width(), 50}));
    desktop.window.reset();
    frame(hud);
    EXPECT_FALSE(close.is_visible());
}

TEST_F(Hud, TheGhostMeterHoldsThePlayersGhostsAndGivesTheNewestUp)
{
    Interface hud(&desktop);
    // The place comes from the fouls element alone; the interface's own position of 100;200 is not
    // added.
    EXPECT_EQ(hud.fouls_rect(), (math::Rect2<int>{200, 0, 260, 30}));
    frame(hud);
    EXPECT_EQ(hud.ghosts_held(), 0u);
    {
        // Limited to this block so that only the take from an empty meter is counted: it returns
        // null and is reported once.
        kovra::testing::LogCapture log;
        EXPECT_EQ(hud.take_ghost(), nullptr);
        EXPECT_EQ(log.expectations("!m_ghosts.empty()"), 1);
    }

    desktop.inner.score.ghosts = 2;
    // The meter reads the player's count during a frame; setting the count alone changes nothing
    // in it.
    frame(hud);
    ASSERT_EQ(hud.ghosts_held(), 2u);
    const std::shared_ptr<Ghost> first = hud.take_ghost();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->image(), nullptr);
    EXPECT_EQ(hud.ghosts_held(), 1u);
    // The foul that released it lowers the player's count; the meter does not grow back.
    desktop.inner.score.ghosts = 1;
    frame(hud);
    EXPECT_EQ(hud.ghosts_held(), 1u);
    // The ghost taken earlier is still held by the test, so comparing the pointers proves that a
    // second one was given out.
    const std::shared_ptr<Ghost> second = hud.take_ghost();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(hud.ghosts_held(), 0u);
}

TEST_F(Hud, TheCampaignButtonSavesTheLevelForARestartWhileTheMissionRuns)
{
    Interface hud(&desktop);
    int campaign = 0;
    hud.set_on_campaign([&] { ++campaign; });
    // Called directly, without a frame or a press. The fixture's mission is still running, which
    // is the condition for saving; the callback runs as well.
    hud.on_campaign_button();
    EXPECT_EQ(desktop.saved, 1);
    EXPECT_EQ(campaign, 1);
}

}  // namespace
}  // namespace kovra::game::gui
