/*
 * Drives a campaign screen over the fixture's small campaign and checks which level buttons it
 * shows, which levels it starts and which screen ends up on top. The tests play levels to move the
 * progress on, pass the map the notices a campaign manager would give, and read from the fixture
 * what was started. Button checks call on_calculate directly, while the tests of screen changes
 * run whole ticks, because pushes and pops are queued first and take effect later. Table rows
 * build a fixture of their own, except in the first test, whose rows share one map.
 */
#include "gui/campaign_map/campaign_screen.h"

#include "gui/campaign_map/tests/map_fixture.h"
#include "gui/interface/level_button.h"
#include "gui/menus/choice_screens.h"

#include "corvel/controls/image_text_push_button.h"
#include "base/testing/log_capture.h"
#include "corvel/screens/screen_control.h"

#include "logic/actions/game_action_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MapFixture;

constexpr const char* kMapSkin = R"(<menu><campaign position="0;0" dimensions="1024;768">
  <back position="20;700" dimensions="100;40"/>
  <level-button><forest image="forest"/><river image="river"/><cave image="cave"/></level-button>
</campaign>
<dialogs><box dimensions="400;300"/></dialogs>
<game-break type="box"><continue position="0;0" dimensions="50;20"/><options position="60;0" dimensions="50;20"/><exit position="120;0" dimensions="50;20"/></game-break>
</menu>)";

constexpr const char* kMapTexts = R"(<menu><campaign><levels>
  <l0_0><tooltip>The forest</tooltip></l0_0>
</levels></campaign></menu>)";

// Keeps the order of the buttons, so the comparisons below check the order as well as the ids.
std::vector<std::string> campaign_button_ids(const CampaignScreen& map)
{
    std::vector<std::string> ids;
    for (const auto& button : map.level_buttons())
        ids.push_back(button->level_id());
    return ids;
}

TEST(CampaignScreen, OneButtonForEachOpenLevelThatTheCampaignNamesALookFor)
{
    // The tower opens with the river but its button name is empty: it gets no button.
    const struct {
        const char* play;
        std::vector<std::string> buttons;
    } steps[] = {
        {nullptr, {"0;0"}},
        {"0;0", {"0;1"}},
        {"0;1", {}},  // the tower is the only open level left
        {"0;2", {"1;0"}},
    };
    // One map lives through all the steps, so each row starts from the levels played in the rows
    // before it.
    MapFixture m(kMapSkin, "<common/>", kMapTexts);
    CampaignScreen map(&m.f.system, false, m.makers, m.map_player());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.play ? step.play : "start");
        if (step.play) {
            m.play(step.play);
            m.actions_over();  // the campaign manager's notice
        }
        // A rebuild is due both after construction and after the notice. It is carried out in
        // on_calculate, so the button list may be compared only after that call.
        EXPECT_TRUE(map.rebuild_pending());
        map.on_calculate();
        EXPECT_EQ(campaign_button_ids(map), step.buttons);
    }
}

TEST(CampaignScreen, ALevelsTooltipTextGoesByItsIdElseByItsButtonName)
{
    // The open level is 0;0 and its button name is forest. In the first row the text stands under
    // that name and nothing is reported. In the second the only text belongs to river, so neither
    // the id nor the name finds one and a single expectation is logged.
    const struct {
        const char* texts;
        int expectations;
    } cases[] = {
        {"<menu><campaign><levels><forest><tooltip>By name</tooltip></forest></levels></campaign></menu>", 0},
        {"<menu><campaign><levels><river><tooltip>Another level</tooltip></river></levels></campaign></menu>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts);
        // Starts before the map exists, so reports made while it is built or updated are counted
        // too.
        kovra::testing::LogCapture log;
        MapFixture m(kMapSkin, "<common/>", c.texts);
        CampaignScreen map(&m.f.system, false, m.makers, m.map_player());
        map.on_calculate();
        ASSERT_EQ(campaign_button_ids(map), std::vector<std::string>{"0;0"});
        EXPECT_EQ(log.expectations("skin && skin->exists(text_key)"), c.expectations);
    }
}

TEST(CampaignScreen, RebuildingKeepsTheButtonsOfLevelsThatStayOpen)
{
    MapFixture m(kMapSkin, "<common/>");
    CampaignScreen map(&m.f.system, false, m.makers, m.map_player());
    map.on_calculate();
    ASSERT_EQ(map.level_buttons().size(), 1u);
    // The plain address is kept to tell after the rebuild whether this is the same button or a new
    // one with the same level.
    const LevelButton* forest = map.level_buttons().front().get();
    // Thirty ticks of 17 ms make 510 ms. The fade must still be unfinished here, or the last check
    // could not see alpha rise further.
    for (int i = 0; i < 30; ++i)
        map.on_calculate();  // 17 ms a tick: the button has faded in part of the way
    const float alpha = forest->alpha();
    EXPECT_GT(alpha, 0.0f);
    m.actions_over();
    map.on_calculate();
    ASSERT_EQ(map.level_buttons().size(), 1u);
    EXPECT_EQ(map.level_buttons().front().get(), forest);
    // Alpha going on from its earlier value shows that the rebuild did not start the fade again.
    EXPECT_GT(forest->alpha(), alpha);
}

TEST(CampaignScreen, ALevelClickStartsTheLevelUnlessThePlayerPlaysSingleLevels)
{
    for (const std::uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        MapFixture m(kMapSkin, "<common/>");
        // Mode 0 lets the click start the level; with mode 1 the same click on the same open level
        // must start nothing.
        m.player->set_mode(mode);
        CampaignScreen map(&m.f.system, false, m.makers, m.map_player());
        map.on_calculate();
        map.on_level_click("0;0");
        EXPECT_EQ(m.started, mode == 0 ? std::vector<std::string>{"0;0"} : std::vector<std::string>{});
    }
}

TEST(CampaignScreen, AnswersTheCampaignQuestionByTheChaptersOwnLevel)
{
    // Chapter 1 starts its level 0 by itself; chapter 0 names none.
    const struct {
        std::vector<const char*> played;
        bool answer;
    } cases[] = {
        {{}, true},                          // chapter 0 names no level of its own
        {{"0;0", "0;1", "0;2"}, false},      // chapter 1's own level is open
        {{"0;0", "0;1", "0;2", "1;0"}, false},  // nothing left to play
    };
    for (const auto& c : cases) {
        MapFixture m(kMapSkin, "<common/>");
        for (const char* id : c.played)
            m.play(id);
        CampaignScreen map(&m.f.system, false, m.makers, m.map_player());
        // The question is sent with the opposite of the expected answer, so a map that leaves it
        // unanswered fails the row. For the first row false goes out and true must come back.
        auto question = logic::GameAction::with<logic::GameActionId::interface_flag>(
            std::make_shared<logic::GameActionData_Value<bool>>(!c.answer));
        logic::game_packet_sender(m.session.game_actions())->send(question);
        EXPECT_EQ(question.data<logic::GameActionId::interface_flag>()->value, c.answer) << c.played.size();
    }
}

TEST(CampaignScreen, OnActivationStartsTheChaptersOwnLevelAndTheCurrentLevelWhenAsked)
{
    const struct {
        bool start_current;
        std::vector<const char*> played;
        const char* current;
        bool dialogue_answered;
        std::vector<std::string> started;
    } cases[] = {
        {false, {}, nullptr, false, {}},
        {false, {"0;0", "0;1", "0;2"}, nullptr, false, {"1;0"}},  // chapter 1 starts level 0 by itself
        {true, {}, "0;0", false, {"0;0"}},                          // the player goes on with the level
        {false, {}, nullptr, true, {"0;0"}},  // an answer in a level's last dialogue: the next level
        {false, {}, "0;0", true, {}},         // the answering level runs on: its next action is under way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started.size());
        MapFixture m(kMapSkin, "<common/>");
        for (const char* id : c.played)
            m.play(id);
        // Starting the level in the progress makes it the current one. This comes before the map
        // is built, as it would when a player returns to a level under way.
        if (c.current)
            m.progress().start_level(core::LevelId(std::string(c.current)));
        // The second argument asks the map to go on with the current level; the other tests pass
        // false.
        CampaignScreen map(&m.f.system, c.start_current, m.makers, m.map_player());
        if (c.dialogue_answered)
            m.quest_notice();
        map.on_activated();
        EXPECT_EQ(m.started, c.started);
        // Going on with the level, the map stays unseen under the level's screens.
        EXPECT_EQ(map.control().is_visible(), !c.start_current);
    }
}

TEST(CampaignScreen, WhenNoLevelIsLeftTheMapGivesWayToTheBestResults)
{
    MapFixture m(kMapSkin, "<common/>");
    for (const char* id : {"0;0", "0;1", "0;2", "1;0"})
        m.play(id);
    // A plain screen goes under the map, so that popping the map still leaves something in the
    // stack.
    BasicScreen menu(&m.f.system, "");
    m.f.system.request_push_screen(&menu);
    auto map = std::make_shared<CampaignScreen>(&m.f.system, false, m.makers, m.map_player());
    m.f.system.session_controller()->push_screen(map);
    m.tick();  // pushed
    m.tick();  // its update asks for the pop
    // Carries out what the update queued: the map goes and the best results come up.
    m.tick();
    ASSERT_TRUE(m.best_results);
    EXPECT_EQ(m.f.system.top_screen(), m.best_results.get());
    // The local shared pointer still owns the map after the pop, so its address remains valid for
    // this search.
    EXPECT_FALSE(m.f.system.contains(map.get()));
}

TEST(CampaignScreen, TheBreakMenuLeavesTheMapOpensTheOptionsOrGoesOn)
{
    const struct {
        const char* button;
        const char* top;  // after the answer: "menu", "map" or "options"
    } cases[] = {{"/exit", "menu"}, {"/continue", "map"}, {"/options", "options"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        MapFixture m(kMapSkin, "<common/>");
        m.play("0;0");
        std::shared_ptr<BasicScreen> options;
        m.makers.options = [&options](ScreenSystem& system, std::function<void(int)>) {
            options = std::make_shared<BasicScreen>(&system, "");
            return options;
        };
        BasicScreen menu(&m.f.system, "");
        m.f.system.request_push_screen(&menu);
        auto map = std::make_shared<CampaignScreen>(&m.f.system, false, m.makers, m.map_player());
        m.f.system.session_controller()->push_screen(map);
        m.tick();
        map->on_back_button();
        m.tick();
        // The back button only requests the menu, so it is looked for after a tick. The cast gives
        // null for any other screen, and the assertion then stops before the click.
        auto* box = dynamic_cast<GameBreakScreen*>(m.f.system.top_screen());
        ASSERT_TRUE(box);
        m.click(*box->button(c.button));
        m.tick();
        // Filled only after the click, because options is null until its maker has run. The rows
        // for the menu and the map do not look that entry up.
        const std::map<std::string, screens::Screen*> tops = {
            {"menu", &menu}, {"map", map.get()}, {"options", options.get()}};
        EXPECT_EQ(m.f.system.top_screen(), tops.at(c.top));
    }
}

}  // namespace
}  // namespace kovra::game::gui
