/*
 * Drives the menu boxes through a screen stack and checks both what they answer and whether they
 * leave. Two tables pair a box with one input: the test builds the box with a maker function,
 * pushes it over a plain screen, sends the input, compares the notes taken by the callbacks, and
 * looks at the stack again after a tick. The order is part of the check, since answers are
 * expected before the tick and pops only after it. The smaller tests cover the buttons' places,
 * keys with two boxes stacked, and the pause box, which answers a step later than the others.
 */
#include "gui/menus/choice_screens.h"
#include "gui/menus/confirm_close_game_screen.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/credits_screen.h"
#include "gui/menus/game_pause_screen.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/level_loading_screen.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/menus/results_screens.h"
#include "gui/menus/select_player_screen.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/menus/tests/modal_fixture.h"

#include "core/results/game_score_result.h"
#include "core/results/result_entry.h"
#include "core/skin/trophy.h"
#include "corvel/controls/image_text_push_button.h"
#include "logic/game/game.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::Heard;
using testing::ModalFixture;
using testing::vk_escape;
using testing::vk_return;
using testing::vk_space;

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
  <LevelCompleteScreen type="box"><continue position="0;0" dimensions="50;20"/><restart position="60;0" dimensions="50;20"/><records position="120;0" dimensions="50;20"/></LevelCompleteScreen>
  <LevelRecordsScreen position="0;0" dimensions="400;300"><ok position="0;0" dimensions="50;20"/></LevelRecordsScreen>
  <best-results position="0;0" dimensions="400;300"><cancel position="0;0" dimensions="50;20"/><clear position="60;0" dimensions="50;20"/></best-results>
  <LevelLoadingScreen position="0;0" dimensions="1024;768"/>
  <credits position="0;0" dimensions="1024;768"><ok position="0;0" dimensions="50;20"/></credits>
</menu>)";

// The level loading screen keeps loading while the table presses its keys.
constexpr const char* kModalCommonSkin = R"(<menu><LevelLoadingScreen loading_time_min="100"/></menu>)";

// Every menu screen the table pushes: made over the fixture, its callbacks noting what they heard.
using ScreenMaker = std::function<std::shared_ptr<corvel::BasicScreen>(ModalFixture&)>;

// Makes a maker for boxes whose callback receives the id of the button. The constructor arguments
// are copied into the maker, because it runs later, once the table has been built. A break box
// closed with "/exit" leaves "answer 0" in the fixture's list.
template <class Box, class... Args>
ScreenMaker answering_with_id(Args... args)
{
    return [=](ModalFixture& m) {
        auto box = std::make_shared<Box>(&m.f.system, args...);
        // Bound to the fixture's own list, so the note is visible to the test as soon as the
        // callback has run; the fixture has to outlive any call of it.
        box->set_callback([&heard = m.heard](ButtonId id) { heard.push_back("answer " + std::to_string(id)); });
        return box;
    };
}

// The counterpart for callbacks without an argument. Extra arguments follow the screen system in
// the box's constructor, as the player's name "Anna" does for the remove-player box.
template <class Box, class... Args>
ScreenMaker answering(Args... args)
{
    return [=](ModalFixture& m) {
        auto box = std::make_shared<Box>(&m.f.system, args...);
        box->set_callback([&heard = m.heard] { heard.push_back("answer"); });
        return box;
    };
}

// Both outcomes have a callback here, so a refusal is heard as "resume", whereas the other
// yes-or-no boxes made with answering() stay silent when refused.
ScreenMaker close_game()
{
    return [](ModalFixture& m) {
        auto box = std::make_shared<ConfirmCloseGameScreen>(&m.f.system);
        box->set_callback([&heard = m.heard] { heard.push_back("exit"); });
        box->set_cancel_callback([&heard = m.heard] { heard.push_back("resume"); });
        return box;
    };
}

// Two separate callbacks, one given to the constructor and one set afterwards. The table expects
// "answer" before "restart", which pins the order in which the box runs them, and neither of them
// on a refusal.
ScreenMaker level_restart()
{
    return [](ModalFixture& m) {
        auto box = std::make_shared<ConfirmLevelRestartScreen>(&m.f.system, [&heard = m.heard] { heard.push_back("restart"); });
        box->set_callback([&heard = m.heard] { heard.push_back("answer"); });
        return box;
    };
}

// No callback is set: the box answers with a game action, and the fixture's subscription turns it
// into "take yes" or "take no". That is why a refusal is heard here too.
ScreenMaker take_obj()
{
    return [](ModalFixture& m) { return std::make_shared<ConfirmTakeObjScreen>(&m.f.system); };
}

// The restart callback is there to show that it does not run too early: a click on "/restart" must
// leave the list empty and only open the question above the box.
ScreenMaker level_complete()
{
    return [](ModalFixture& m) {
        auto box = std::make_shared<LevelCompleteScreen>(&m.f.system, "forest", [&heard = m.heard] { heard.push_back("continue"); });
        box->set_restart([&heard = m.heard] { heard.push_back("restart"); });
        box->set_result(1200, 2);
        return box;
    };
}

// With one row, so that "/clear" is on.
ScreenMaker best_results()
{
    return [](ModalFixture& m) {
        // Added before the screen is made, so the row is in the session whenever the screen reads
        // it.
        m.session.add_result(core::ResultEntry("Anna", std::make_shared<core::GameScoreResult>(300)));
        return make_best_results_screen(&m.f.system);
    };
}

// Has no callback to note, so its rows can only be told apart by the stack: the button and Escape
// leave, Enter does nothing.
ScreenMaker level_records()
{
    return [](ModalFixture& m) { return make_level_records_screen(&m.f.system, "forest"); };
}

// Loading nothing, but for longer than the table takes.
ScreenMaker level_loading()
{
    // With an empty list of renderers, only the minimum time in kModalCommonSkin holds the screen
    // open. The callback is set so that a key which ended the loading early would be heard as
    // "loaded".
    return [](ModalFixture& m) {
        auto screen = std::make_shared<LevelLoadingScreen>(&m.f.system, LevelLoadingScreen::Renderers{});
        screen->set_callback([&heard = m.heard] { heard.push_back("loaded"); });
        return screen;
    };
}

// Like the level records, it reports nothing, and the table checks only whether it leaves the
// stack.
ScreenMaker credits()
{
    return [](ModalFixture& m) { return std::make_shared<CreditsScreen>(&m.f.system); };
}

// The screen's button at the key ("/ok" ...), or null.
corvel::Control* button_of(corvel::BasicScreen& screen, const std::string& key)
{
    // Boxes of this base look their buttons up by key. The screens below are asked through their
    // own accessors instead, so a new kind of screen clicked by the first table needs a branch
    // here.
    if (auto* box = dynamic_cast<ModalBox*>(&screen))
        return box->button(key);
    // A key that the screen does not have gives null, not some other button, so a misspelt row
    // fails instead of testing the wrong click.
    if (auto* results = dynamic_cast<BestResultsScreen*>(&screen))
        return key == "/cancel" ? &results->cancel_button() : key == "/clear" ? &results->clear_button() : nullptr;
    if (auto* records = dynamic_cast<LevelRecordsScreen*>(&screen))
        return key == "/ok" ? &records->ok_button() : nullptr;
    if (auto* credits_screen = dynamic_cast<CreditsScreen*>(&screen))
        return key == "/ok" ? &credits_screen->ok_button() : nullptr;
    // Screens tested with keys alone, such as the loading screen, do not need a branch.
    return nullptr;
}

// Where the stack stands one tick after the answer.
enum class After {
    gone,   // the screen popped itself: the plain screen is on top again
    stays,  // it waits for its owner
    above,  // it opened another screen over itself
};

// The contract of each box in one table. An empty list means that nothing may be heard, not that
// it goes unchecked. Escape is not the same answer everywhere: in the saved-game box it gives 0,
// as "/cancel" does, but in the break box it gives 1, the answer of "/continue" and not of
// "/exit".
TEST(ModalScreens, EveryAnswerCallsBackAndLeavesTheStackAsTheBoxSays)
{
    const struct {
        const char* box;
        // A maker and not a finished box, since the box needs the screen system of a fixture that
        // is only built when its row runs.
        ScreenMaker make;
        const char* input;  // a button's key, "enter" or "escape"
        Heard heard;
        After after;
    } cases[] = {
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "/ok", {"answer"}, After::gone},
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "enter", {"answer"}, After::gone},
        {"shuffle", answering<QuorbixNeedShuffleScreen>(), "escape", {}, After::gone},
        {"close game", close_game(), "/ok", {"exit"}, After::gone},
        {"close game", close_game(), "/cancel", {"resume"}, After::gone},
        {"close game", close_game(), "enter", {"exit"}, After::gone},
        {"close game", close_game(), "escape", {"resume"}, After::gone},
        {"level restart", level_restart(), "/ok", {"answer", "restart"}, After::gone},
        {"level restart", level_restart(), "/cancel", {}, After::gone},
        {"level restart", level_restart(), "enter", {"answer", "restart"}, After::gone},
        {"level restart", level_restart(), "escape", {}, After::gone},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "/ok", {"answer"}, After::gone},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "/cancel", {}, After::gone},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "enter", {"answer"}, After::gone},
        {"remove player", answering<ConfirmRemovePlayerScreen>(std::string("Anna")), "escape", {}, After::gone},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "/ok", {"answer"}, After::gone},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "/cancel", {}, After::gone},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "enter", {"answer"}, After::gone},
        {"remove results", answering<ConfirmRemoveResultsScreen>(), "escape", {}, After::gone},
        {"take object", take_obj(), "/ok", {"take yes"}, After::gone},
        {"take object", take_obj(), "/cancel", {"take no"}, After::gone},
        {"take object", take_obj(), "enter", {"take yes"}, After::gone},
        {"take object", take_obj(), "escape", {"take no"}, After::gone},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/load-saved-game", {"answer 1"}, After::stays},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/start-new-game", {"answer 2"}, After::stays},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "/cancel", {"answer 0"}, After::stays},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "enter", {}, After::stays},
        {"saved game", answering_with_id<ContinueSavedGameScreen>(), "escape", {"answer 0"}, After::stays},
        {"break", answering_with_id<GameBreakScreen>(), "/continue", {"answer 1"}, After::stays},
        {"break", answering_with_id<GameBreakScreen>(), "/options", {"answer 2"}, After::stays},
        {"break", answering_with_id<GameBreakScreen>(), "/exit", {"answer 0"}, After::stays},
        {"break", answering_with_id<GameBreakScreen>(), "enter", {}, After::stays},
        {"break", answering_with_id<GameBreakScreen>(), "escape", {"answer 1"}, After::stays},
        {"lose life", answering<LoseLifeScreen>(), "/continue", {"answer"}, After::stays},
        {"lose life", answering<LoseLifeScreen>(), "enter", {"answer"}, After::stays},
        {"lose life", answering<LoseLifeScreen>(), "escape", {"answer"}, After::stays},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "/restart", {"answer 0"}, After::stays},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "enter", {}, After::stays},
        {"mission failed", answering_with_id<MissionFailedScreen>(), "escape", {}, After::stays},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/campaign", {"answer 0"}, After::stays},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/single", {"answer 1"}, After::stays},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "/back", {"answer 2"}, After::stays},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "enter", {}, After::stays},
        {"game mode", answering_with_id<SelectGameModeScreen>(), "escape", {}, After::stays},
        {"pause", answering<GamePauseScreen>(), "enter", {}, After::stays},
        {"pause", answering<GamePauseScreen>(), "escape", {}, After::stays},
        {"level complete", level_complete(), "/continue", {"continue"}, After::stays},
        {"level complete", level_complete(), "/restart", {}, After::above},
        {"level complete", level_complete(), "/records", {}, After::above},
        {"level complete", level_complete(), "enter", {}, After::stays},
        {"level complete", level_complete(), "escape", {}, After::stays},
        {"level records", level_records(), "/ok", {}, After::gone},
        {"level records", level_records(), "enter", {}, After::stays},
        {"level records", level_records(), "escape", {}, After::gone},
        {"best results", best_results(), "/cancel", {}, After::gone},
        {"best results", best_results(), "/clear", {}, After::above},
        {"best results", best_results(), "enter", {}, After::stays},
        {"best results", best_results(), "escape", {}, After::gone},
        {"level loading", level_loading(), "enter", {}, After::stays},
        {"level loading", level_loading(), "escape", {}, After::stays},
        {"credits", credits(), "/ok", {}, After::gone},
        {"credits", credits(), "enter", {}, After::stays},
        {"credits", credits(), "escape", {}, After::gone},
    };
    // The trace names the box and the input, because all rows fail on the same source lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + ", " + c.input);
        // A new fixture for each row starts with an empty list and only the plain screen on the
        // stack, so no row depends on the ones before it.
        ModalFixture m(kModalSkin, kModalCommonSkin);
        const std::shared_ptr<corvel::BasicScreen> box = c.make(m);
        m.push(box);
        // The input goes to the top screen, so a box that is not there would make the rest of the
        // row meaningless. A failed ASSERT also ends the whole test, later rows included.
        ASSERT_EQ(m.f.system.top_screen(), box.get());
        // The input is a plain character pointer; making a std::string of the word compares the
        // letters and not the addresses.
        if (c.input == std::string("enter"))
            m.key(vk_return);
        else if (c.input == std::string("escape"))
            m.key(vk_escape);
        else {
            corvel::Control* button = button_of(*box, c.input);
            // Stops before the dereference below when button_of() does not know the key.
            ASSERT_NE(button, nullptr);
            m.click(*button);
        }
        // The callback runs at once, while the pop is still queued.
        EXPECT_EQ(m.heard, c.heard);
        EXPECT_EQ(m.f.system.top_screen(), box.get());
        // One tick is all a box gets to carry out its pop or its push, so one that needed two
        // would fail here.
        m.f.tick();
        switch (c.after) {
        case After::gone:
            EXPECT_EQ(m.f.system.top_screen(), &m.plain);
            break;
        case After::stays:
            EXPECT_EQ(m.f.system.top_screen(), box.get());
            break;
        case After::above:
            // The opened screen is created inside the box and the test has no pointer to it. It is
            // recognised by what it is not, together with the box still being in the stack below
            // it.
            EXPECT_NE(m.f.system.top_screen(), box.get());
            EXPECT_NE(m.f.system.top_screen(), &m.plain);
            EXPECT_TRUE(m.f.system.contains(box.get()));
            break;
        }
        // Holds for all three outcomes: a box that popped once too often would take the plain
        // screen with it.
        EXPECT_EQ(m.f.system.contains(&m.plain), true);
    }
}

// The options, player and purchase boxes: the same answers, each box over its own skin, and
// what an answer changed (a purchase, a player logged in) noted beside what was heard.
struct MenuBoxMade {
    // Shared with the stack, so the box and its buttons remain valid for the test even after the
    // box has been popped.
    std::shared_ptr<screens::Screen> screen;
    // Finds a button by its key. Each maker supplies its own lookup, which spares these boxes a
    // place in button_of().
    std::function<corvel::Control*(const std::string&)> button;
    // Adds to the list what the answer changed outside the callbacks. The default does nothing, so
    // makers whose box reports all that matters through its callback give only the first two
    // members.
    std::function<void(Heard&)> observe = [](Heard&) {};
};
using MenuBoxMaker = std::function<MenuBoxMade(testing::MenusFixture&, Heard&)>;

// The list is passed in separately because MenusFixture has none of its own, and the callback
// keeps a reference to it. OK is heard as "answer 0" and Escape as "answer 1".
MenuBoxMaker options_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        auto box = std::make_shared<OptionsScreen>(&m.f.system);
        box->set_callback([&heard](ButtonId id) { heard.push_back("answer " + std::to_string(id)); });
        // Raw pointers into the box, usable because MenuBoxMade holds the box beside them. A key
        // outside the map makes at() throw, so a wrong row cannot pass unnoticed.
        std::map<std::string, corvel::Control*> buttons{{"/ok", &box->ok_button()}, {"/cancel", &box->cancel_button()}};
        return MenuBoxMade{box, [buttons](const std::string& key) { return buttons.at(key); }};
    };
}

// The callback reports a name for both outcomes. Accepting gives "name Bob"; refusing gives an
// empty name, which the table writes as "name " with the blank at its end.
MenuBoxMaker new_player_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        auto box = std::make_shared<NewPlayerScreen>(&m.f.system, true);
        box->set_callback([&heard](const std::string& name) { heard.push_back("name " + name); });
        box->edit().set_text(u"Bob");
        // Ticked by hand, since the box is not on the stack yet and the system's ticks do not
        // drive it.
        box->edit().Tick();
        std::map<std::string, corvel::Control*> buttons{{"/ok", &box->ok_button()}, {"/cancel", &box->cancel_button()}};
        return MenuBoxMade{box, [buttons](const std::string& key) { return buttons.at(key); }};
    };
}

// The result is read from the session, not from a callback. With two profiles and no row chosen,
// OK must log in Anna, and Escape must leave "(nobody)", as adding a profile does not select it.
MenuBoxMaker select_player_box()
{
    return [](testing::MenusFixture& m, Heard&) {
        m.add_profile("Anna");
        m.add_profile("Bob");
        auto box = std::make_shared<SelectPlayerScreen>(&m.f.system);
        // Ignores the key and returns the OK button, which is enough while "/ok" is the only
        // button the table clicks for this box.
        return MenuBoxMade{box, [box](const std::string&) { return &box->ok_button(); },
                           [&m](Heard& heard) { heard.push_back("player " + m.current_name()); }};
    };
}

// The purchase is seen in the player's money: the first tip costs 30 in the fixture's prices, so
// 100 becomes 70 when accepted and stays 100 when refused.
MenuBoxMaker tip_buy_box()
{
    return [](testing::MenusFixture& m, Heard&) {
        auto game = std::make_shared<logic::Game>();
        auto player = testing::player_with_score(100);
        auto box = std::make_shared<TipBuyScreen>(&m.f.system, *game, player);
        // The observer captures the game without using it. The box was given the game by
        // reference, and this capture keeps it alive after the maker returns.
        return MenuBoxMade{box, [box](const std::string& key) { return box->button(key); },
                           [game, player](Heard& heard) {
                               heard.push_back("score " + std::to_string(player->progress()->score(0)));
                           }};
    };
}

// The price of 50 is within the player's 100, so the purchase can go through. Only the callback is
// noted: "trophy lamp" when bought, nothing when refused.
MenuBoxMaker trophy_buy_box()
{
    return [](testing::MenusFixture& m, Heard& heard) {
        // The box is handed no player, unlike the tip box, so the one with the money is logged in
        // to the session before the box is made.
        m.session.select_profile(m.add_profile("Anna", testing::player_with_score(100)));
        core::Trophy trophy;
        trophy.fname = "lamp";
        trophy.price = 50;
        auto box = std::make_shared<TrophyBuyScreen>(&m.f.system, trophy);
        box->set_callback([&heard](const core::Trophy& t) { heard.push_back("trophy " + t.fname); });
        return MenuBoxMade{box, [box](const std::string& key) { return box->button(key); }};
    };
}

// The same steps as the first table, over the other fixture. The options and new-player boxes stay
// until their owner removes them, while the select-player, tip and trophy boxes pop themselves
// whether the answer is yes or no.
TEST(ModalScreens, OptionsPlayerAndPurchaseBoxesAnswerAndLeaveTheStackAsTheySay)
{
    const struct {
        const char* box;
        MenuBoxMaker make;
        const char* input;  // a button's key, "enter" or "escape"
        Heard heard;
        // A yes or no is enough here, because no row expects the box to open another screen over
        // itself.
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
        // Declared before the box is made, since the makers' callbacks keep a reference to it.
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
        // Called before the tick, so a purchase or a login has to be complete when the input
        // returns and may not wait for the pop. What it adds goes behind the callbacks' notes in
        // the same list.
        made.observe(heard);
        EXPECT_EQ(heard, c.heard);
        // Even a box that pops itself is still on top here, as its pop waits for the next tick.
        EXPECT_EQ(m.f.system.top_screen(), made.screen.get());
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), c.pops ? static_cast<screens::Screen*>(&m.plain) : made.screen.get());
    }
}


// Compares the buttons of the ModalBox screens with the skin. The boxes are made but not pushed,
// so they can share one fixture: nothing is clicked and the stack does not change.
TEST(ModalScreens, EachBoxHasTheButtonsOfItsSkinRoot)
{
    ModalFixture m(kModalSkin);
    const struct {
        ScreenMaker make;
        // Order counts, because the whole list is compared; the pause box must have no buttons at
        // all.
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
        {level_complete(), {"/continue", "/restart", "/records"}},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<ModalBox> box = std::dynamic_pointer_cast<ModalBox>(c.make(m));
        // A maker whose screen is not a ModalBox ends the test here, before root() is called on
        // null.
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->root());
        EXPECT_EQ(box->button_keys(), c.keys);
        // The keys begin with a slash, so root and key join into the path of the button's entry in
        // the skin, and both sides must give the same position.
        for (const std::string& key : c.keys)
            EXPECT_EQ(box->button(key)->position(), corvel::Skin::instance()->position(box->root() + key));
    }
}

// The lower box is chosen because it would react: the first table shows that Escape makes a break
// box answer 1. A key falling through would therefore be heard as "lower 1".
TEST(ModalScreens, KeysReachOnlyTheTopBox)
{
    ModalFixture m(kModalSkin);
    auto lower = std::make_shared<GameBreakScreen>(&m.f.system);
    lower->set_callback([&m](ButtonId id) { m.heard.push_back("lower " + std::to_string(id)); });
    auto upper = std::make_shared<MissionFailedScreen>(&m.f.system);
    m.push(lower);
    // Pushed second, so it covers the break box. It has no callback, and its own silence is judged
    // by its staying on top.
    m.push(upper);
    m.key(vk_escape);  // the mission-failed box ignores Escape; the break box lies below it
    m.key(vk_return);
    m.f.tick();
    EXPECT_TRUE(m.heard.empty());
    EXPECT_EQ(m.f.system.top_screen(), upper.get());
}

// The pause box notes the click or key and answers at its next step, unlike the boxes in the
// tables, which answer during the input. The rows also show that Return is ignored and that a
// click meant for a covering box does not close the pause beneath it.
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
        ModalFixture m(kModalSkin);
        auto pause = std::make_shared<GamePauseScreen>(&m.f.system);
        // Captures the fixture itself, whose list is read after each of the two ticks below.
        pause->set_callback([&m] { m.heard.push_back("answer"); });
        m.push(pause);
        EXPECT_EQ(m.f.app.calls.back(), "low cpu");  // no appearing effect: it is shown at once
        // Made in all rows but pushed only in the covered one; in the others it never reaches the
        // stack.
        auto above = std::make_shared<MissionFailedScreen>(&m.f.system);
        if (c.covered) {
            m.push(above);
            // The newest request to the application shows that covering the pause ends its low
            // processor use.
            EXPECT_EQ(m.f.app.calls.back(), "normal cpu");
        }
        // Zero can stand for a click because none of the keys in the table has that code.
        if (c.key)
            m.key(c.key);
        else
            m.click_at({500, 500});
        EXPECT_TRUE(m.heard.empty());  // the box closes at its next step
        // The first tick lets the box take its step and call back. The second carries out the pop
        // and would also reveal a repeated answer.
        m.f.tick();
        EXPECT_EQ(m.heard, c.heard);
        m.f.tick();
        // Derived from the expected list, as in this test an answer and leaving the stack go
        // together: one note means gone, none means still there.
        const bool closed = !c.heard.empty();
        EXPECT_EQ(m.f.system.contains(pause.get()), !closed);
        EXPECT_EQ(m.heard.size(), c.heard.size());  // one answer, though the flag stays set
        // Checked only after closing, because the row with Return leaves the pause open and makes
        // no claim about the processor mode.
        if (closed) {
            EXPECT_EQ(m.f.app.calls.back(), "normal cpu");
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
