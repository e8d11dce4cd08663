#include "gui/menus/choice_screens.h"
#include "gui/menus/confirm_close_game_screen.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/game_pause_screen.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/menus/select_player_screen.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/session/tests/session_fixture.h"

#include "core/profiles.h"
#include "core/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/corvel_screen_system.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;
using Heard = std::vector<std::string>;

// Every box shares the dialog look "box"; each button stands in a row along the box's top.
constexpr const char* kModalSkin = R"(<menu>
  <dialogs><box dimensions="400;300"/></dialogs>
  <quorbix_need_shuffle type="box"><ok position="0;0" dimensions="50;20"/></quorbix_need_shuffle>
  <confirm-close-game type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></confirm-close-game>
  <ConfirmLevelRestartScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></ConfirmLevelRestartScreen>
  <confirm-remove-player type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/><name position="0;120"/></confirm-remove-player>
  <confirm-remove-results type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></confirm-remove-results>
  <ConfirmTakeObjScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></ConfirmTakeObjScreen>
  <continue-saved-game type="box"><load-saved-game position="0;0" dimensions="50;20"/><start-new-game position="60;0" dimensions="50;20"/><cancel position="120;0" dimensions="50;20"/></continue-saved-game>
  <game-break type="box"><continue position="0;0" dimensions="50;20"/><options position="60;0" dimensions="50;20"/><exit position="120;0" dimensions="50;20"/></game-break>
  <game-pause type="box"/>
  <lose-life type="box"><continue position="0;0" dimensions="50;20"/></lose-life>
  <mission-failed type="box"><restart position="0;0" dimensions="50;20"/></mission-failed>
  <select-gamemode type="box"><campaign position="0;0" dimensions="50;20"/><single position="60;0" dimensions="50;20"/><back position="120;0" dimensions="50;20"/></select-gamemode>
</menu>)";

constexpr std::uintptr_t vk_return = 13;
constexpr std::uintptr_t vk_escape = 27;
constexpr std::uintptr_t vk_space = 32;

// A controller whose session carries a registry of game actions, as the game's does.
class ControllerWithSession final : public SessionControllerBase {
public:
    ControllerWithSession(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

struct ModalFixture {
    ModalFixture() : f(kModalSkin)
    {
        f.system.set_session_controller(std::make_shared<ControllerWithSession>(&f.system, &session));
        auto& sender = *logic::game_packet_sender(session.game_actions());
        sender.subscribe(logic::GameActionId::take_obj_confirmed, [this](logic::GameAction& action) {
            const auto data = action.data<logic::GameActionId::take_obj_confirmed>();
            heard.push_back(std::string("take ") + (data && data->value ? "yes" : "no"));
        });
        f.system.request_push_screen(&plain);
        f.tick();
    }
    void push(const std::shared_ptr<screens::Screen>& box)
    {
        f.system.session_controller()->push_modal_screen(box);
        f.tick();
    }
    void key(std::uintptr_t code) { testing::press_key(f.system, code); }
    void click_at(math::Point2i point) { testing::click_at(f.system, point); }
    void click(const corvel::Control& control)
    {
        const math::Point2i at = control.global_position();
        click_at({at.x() + 5, at.y() + 5});
    }

    SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
    Heard heard;
};

using BoxMaker = std::function<std::shared_ptr<ModalBox>(ScreenSystem*, Heard&)>;

template <class Box, class... Args>
BoxMaker answering_with_id(Args... args)
{
    return [=](ScreenSystem* system, Heard& heard) {
        auto box = std::make_shared<Box>(system, args...);
        box->set_callback([&heard](ButtonId id) { heard.push_back("answer " + std::to_string(id)); });
        return box;
    };
}

template <class Box, class... Args>
BoxMaker answering(Args... args)
{
    return [=](ScreenSystem* system, Heard& heard) {
        auto box = std::make_shared<Box>(system, args...);
        box->set_callback([&heard] { heard.push_back("answer"); });
        return box;
    };
}

BoxMaker close_game()
{
    return [](ScreenSystem* system, Heard& heard) {
        auto box = std::make_shared<ConfirmCloseGameScreen>(system);
        box->set_callback([&heard] { heard.push_back("exit"); });
        box->set_cancel_callback([&heard] { heard.push_back("resume"); });
        return box;
    };
}

BoxMaker level_restart()
{
    return [](ScreenSystem* system, Heard& heard) {
        auto box = std::make_shared<ConfirmLevelRestartScreen>(system, [&heard] { heard.push_back("restart"); });
        box->set_callback([&heard] { heard.push_back("answer"); });
        return box;
    };
}

BoxMaker take_obj()
{
    return [](ScreenSystem* system, Heard&) { return std::make_shared<ConfirmTakeObjScreen>(system); };
}

TEST(ModalScreens, EveryAnswerCallsBackAndLeavesTheStackAsTheBoxSays)
{
    const struct {
        const char* box;
        BoxMaker make;
        const char* input;  // a button's key, "enter" or "escape"
        Heard heard;
        bool pops;  // the box popped itself; else it waits for its owner
    } cases[] = {
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "/ok", {"answer"}, true},
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "enter", {"answer"}, true},
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "escape", {}, true},
        {"close game", close_game(), "/ok", {"exit"}, true},
        {"close game", close_game(), "/cancel", {"resume"}, true},
        {"close game", close_game(), "enter", {"exit"}, true},
        {"close game", close_game(), "escape", {"resume"}, true},
        {"level restart", level_restart(), "/ok", {"answer", "restart"}, true},
        {"level restart", level_restart(), "/cancel", {}, true},
        {"level restart", level_restart(), "enter", {"answer", "restart"}, true},
        {"level restart", level_restart(), "escape", {}, true},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "/ok", {"answer"}, true},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "/cancel", {}, true},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "enter", {"answer"}, true},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "escape", {}, true},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "/ok", {"answer"}, true},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "/cancel", {}, true},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "enter", {"answer"}, true},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "escape", {}, true},
        {"take object", take_obj(), "/ok", {"take yes"}, true},
        {"take object", take_obj(), "/cancel", {"take no"}, true},
        {"take object", take_obj(), "enter", {"take yes"}, true},
        {"take object", take_obj(), "escape", {"take no"}, true},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/load-saved-game", {"answer 1"}, false},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/start-new-game", {"answer 2"}, false},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/cancel", {"answer 0"}, false},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "enter", {}, false},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "escape", {"answer 0"}, false},
        {"break", answering_with_id<GameBreakScreen>(), "/continue", {"answer 1"}, false},
        {"break", answering_with_id<GameBreakScreen>(), "/options", {"answer 2"}, false},
        {"break", answering_with_id<GameBreakScreen>(), "/exit", {"answer 0"}, false},
        {"break", answering_with_id<GameBreakScreen>(), "enter", {}, false},
        {"break", answering_with_id<GameBreakScreen>(), "escape", {"answer 1"}, false},
        {"lose life", answering<LoseLifeScreen>(), "/continue", {"answer"}, false},
        {"lose life", answering<LoseLifeScreen>(), "enter", {"answer"}, false},
        {"lose life", answering<LoseLifeScreen>(), "escape", {"answer"}, false},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "/restart", {"answer 0"}, false},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "enter", {}, false},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "escape", {}, false},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/campaign", {"answer 0"}, false},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/single", {"answer 1"}, false},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/back", {"answer 2"}, false},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "enter", {}, false},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "escape", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + ", " + c.input);
        ModalFixture m;
        const std::shared_ptr<ModalBox> box = c.make(&m.f.system, m.heard);
        m.push(box);
        ASSERT_EQ(m.f.system.top_screen(), box.get());
        if (c.input == std::string("enter"))
            m.key(vk_return);
        else if (c.input == std::string("escape"))
            m.key(vk_escape);
        else {
            corvel::ImageTextPushButton* button = box->button(c.input);
            ASSERT_NE(button, nullptr);
            m.click(*button);
        }
        // The callback runs at once, while the pop is still queued.
        EXPECT_EQ(m.heard, c.heard);
        EXPECT_EQ(m.f.system.top_screen(), box.get());
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), c.pops ? static_cast<screens::Screen*>(&m.plain) : box.get());
        EXPECT_EQ(m.f.system.contains(&m.plain), true);
    }
}

// The options, player and purchase boxes: the same answers, each box over its own skin, and
// what an answer changed (a purchase, a player logged in) noted beside what was heard.
struct MenuBoxMade {
    std::shared_ptr<screens::Screen> screen;
    std::function<corvel::Control*(const std::string&)> button;
    std::function<void(Heard&)> observe = [](Heard&) {};
};
using MenuBoxMaker = std::function<MenuBoxMade(testing::MenusFixture&, Heard&)>;

MenuBoxMaker options_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        auto box = std::make_shared<OptionsScreen>(&m.f.system);
        box->set_callback([&heard](ButtonId id) { heard.push_back("answer " + std::to_string(id)); });
        std::map<std::string, corvel::Control*> buttons{{"/ok", &box->ok_button()}, {"/cancel", &box->cancel_button()}};
        return MenuBoxMade{box, [buttons](const std::string& key) { return buttons.at(key); }};
    };
}

MenuBoxMaker new_player_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        auto box = std::make_shared<NewPlayerScreen>(&m.f.system, true);
        box->set_callback([&heard](const std::string& name) { heard.push_back("name " + name); });
        box->edit().set_text(u"Bob");
        box->edit().Tick();
        std::map<std::string, corvel::Control*> buttons{{"/ok", &box->ok_button()}, {"/cancel", &box->cancel_button()}};
        return MenuBoxMade{box, [buttons](const std::string& key) { return buttons.at(key); }};
    };
}

MenuBoxMaker select_player_box()
{
    return [](testing::MenusFixture& m, Heard&) {
        m.add_profile("Anna");
        m.add_profile("Bob");
        auto box = std::make_shared<SelectPlayerScreen>(&m.f.system);
        return MenuBoxMade{box, [box](const std::string&) { return &box->ok_button(); },
                           [&m](Heard& heard) { heard.push_back("player " + m.current_name()); }};
    };
}

MenuBoxMaker tip_buy_box()
{
    return [](testing::MenusFixture& m, Heard&) {
        auto game = std::make_shared<logic::Game>();
        auto player = testing::player_with_score(100);
        auto box = std::make_shared<TipBuyScreen>(&m.f.system, *game, player);
        return MenuBoxMade{box, [box](const std::string& key) { return box->button(key); },
                           [game, player](Heard& heard) {
                               heard.push_back("score " + std::to_string(player->progress()->score(0)));
                           }};
    };
}

MenuBoxMaker trophy_buy_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        m.session.select_profile(m.add_profile("Anna", testing::player_with_score(100)));
        core::Trophy trophy;
        trophy.fname = "lamp";
        trophy.price = 50;
        auto box = std::make_shared<TrophyBuyScreen>(&m.f.system, trophy);
        box->set_callback([&heard](const core::Trophy& t) { heard.push_back("trophy " + t.fname); });
        return MenuBoxMade{box, [box](const std::string& key) { return box->button(key); }};
    };
}

TEST(ModalScreens, OptionsPlayerAndPurchaseBoxesAnswerAndLeaveTheStackAsTheySay)
{
    const struct {
        const char* box;
        MenuBoxMaker make;
        const char* input;  // a button's key, "enter" or "escape"
        Heard heard;
        bool pops;
    } cases[] = {
        {"options", options_box(), "/ok", {"answer 0"}, false},
        {"options", options_box(), "/cancel", {}, false},  // never shown
        {"options", options_box(), "enter", {}, false},
        {"options", options_box(), "escape", {"answer 1"}, false},
        {"new player", new_player_box(), "/ok", {"name Bob"}, false},
        {"new player", new_player_box(), "/cancel", {"name "}, false},
        {"new player", new_player_box(), "enter", {"name Bob"}, false},
        {"new player", new_player_box(), "escape", {"name "}, false},
        {"select player", select_player_box(), "/ok", {"player Anna"}, true},
        {"select player", select_player_box(), "enter", {"player Anna"}, true},
        {"select player", select_player_box(), "escape", {"player (nobody)"}, true},
        {"tip", tip_buy_box(), "/ok", {"score 70"}, true},
        {"tip", tip_buy_box(), "/cancel", {"score 100"}, true},
        {"tip", tip_buy_box(), "enter", {"score 70"}, true},
        {"tip", tip_buy_box(), "escape", {"score 100"}, true},
        {"trophy", trophy_buy_box(), "/ok", {"trophy lamp"}, true},
        {"trophy", trophy_buy_box(), "/cancel", {}, true},
        {"trophy", trophy_buy_box(), "enter", {"trophy lamp"}, true},
        {"trophy", trophy_buy_box(), "escape", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + ", " + c.input);
        testing::MenusFixture m;
        Heard heard;
        const MenuBoxMade made = c.make(m, heard);
        m.push(made.screen);
        ASSERT_EQ(m.f.system.top_screen(), made.screen.get());
        if (c.input == std::string("enter"))
            m.key(vk_return);
        else if (c.input == std::string("escape"))
            m.key(vk_escape);
        else
            m.click(*made.button(c.input));
        made.observe(heard);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(m.f.system.top_screen(), made.screen.get());
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), c.pops ? static_cast<screens::Screen*>(&m.plain) : made.screen.get());
    }
}

TEST(ModalScreens, EachBoxHasTheButtonsOfItsSkinRoot)
{
    ModalFixture m;
    const struct {
        BoxMaker make;
        std::vector<std::string> keys;
    } cases[] = {
        {answering<QuorbixNeedShuffleScreen>(), {"/ok"}},
        {close_game(), {"/ok", "/cancel"}},
        {answering_with_id<ContinueSavedGameScreen>(), {"/load-saved-game", "/start-new-game", "/cancel"}},
        {answering_with_id<GameBreakScreen>(), {"/continue", "/options", "/exit"}},
        {answering<GamePauseScreen>(), {}},
        {answering<LoseLifeScreen>(), {"/continue"}},
        {answering_with_id<MissionFailedScreen>(), {"/restart"}},
        {answering_with_id<SelectGameModeScreen>(), {"/campaign", "/single", "/back"}},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<ModalBox> box = c.make(&m.f.system, m.heard);
        SCOPED_TRACE(box->root());
        EXPECT_EQ(box->button_keys(), c.keys);
        for (const std::string& key : c.keys)
            EXPECT_EQ(box->button(key)->position(), corvel::Skin::instance()->position(box->root() + key));
    }
}

TEST(ModalScreens, KeysReachOnlyTheTopBox)
{
    ModalFixture m;
    auto lower = std::make_shared<GameBreakScreen>(&m.f.system);
    lower->set_callback([&m](ButtonId id) { m.heard.push_back("lower " + std::to_string(id)); });
    auto upper = std::make_shared<MissionFailedScreen>(&m.f.system);
    m.push(lower);
    m.push(upper);
    m.key(vk_escape);  // the mission-failed box ignores Escape; the break box lies below it
    m.key(vk_return);
    m.f.tick();
    EXPECT_TRUE(m.heard.empty());
    EXPECT_EQ(m.f.system.top_screen(), upper.get());
}

TEST(GamePauseScreen, AClickOrSpaceClosesItOnlyWhileItIsTheTopScreen)
{
    const struct {
        const char* name;
        bool covered;  // an options box lies over the pause
        std::uintptr_t key;  // 0: a click
        Heard heard;
    } cases[] = {
        {"click", false, 0, {"answer"}},
        {"space", false, vk_space, {"answer"}},
        {"return", false, vk_return, {}},
        {"click on the box above", true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalFixture m;
        auto pause = std::make_shared<GamePauseScreen>(&m.f.system);
        pause->set_callback([&m] { m.heard.push_back("answer"); });
        m.push(pause);
        EXPECT_EQ(m.f.app.calls.back(), "low cpu");  // no appearing effect: it is shown at once
        auto above = std::make_shared<MissionFailedScreen>(&m.f.system);
        if (c.covered) {
            m.push(above);
            EXPECT_EQ(m.f.app.calls.back(), "normal cpu");
        }
        if (c.key)
            m.key(c.key);
        else
            m.click_at({500, 500});
        EXPECT_TRUE(m.heard.empty());  // the box closes at its next step
        m.f.tick();
        EXPECT_EQ(m.heard, c.heard);
        m.f.tick();
        const bool closed = !c.heard.empty();
        EXPECT_EQ(m.f.system.contains(pause.get()), !closed);
        EXPECT_EQ(m.heard.size(), c.heard.size());  // one answer, though the flag stays set
        if (closed)
            EXPECT_EQ(m.f.app.calls.back(), "normal cpu");
    }
}

}  // namespace
}  // namespace kovra::game::gui
