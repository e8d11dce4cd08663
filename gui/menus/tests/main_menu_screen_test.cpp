/*
 * Checks the main menu's decisions: who gets logged in, where Play leads, which screens the
 * buttons open, and the developer's quick start. The menu opens most screens through makers looked
 * up by name; the fixture supplies makers that note each request as text and return a plain modal
 * screen. The comic, the continue question and the game mode question are real screens, recognised
 * by their type. Tests arrange the session first, show the menu, call its handlers and then tick,
 * since pushes and pops wait for a tick.
 */
#include "gui/menus/main_menu_screen.h"

#include "gui/level/tests/forest_home.h"
#include "gui/menus/choice_screens.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/story/comics_screen.h"

#include "base/config/config_store.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/window_input.h"
#include "framework/image_files/image_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::ForestHome;
using testing::SessionFixture;

// Each button has a row of its own, 40 pixels apart and 30 high, so a click point belongs to one
// button only. The click test relies on "/play" covering 100 to 200 across and 100 to 130 down.
constexpr const char* kMainMenuSkin = R"(<menu><main position="0;0" dimensions="1024;768">
  <play position="100;100" dimensions="100;30"/><options position="100;140" dimensions="100;30"/>
  <results position="100;180" dimensions="100;30"/><exit position="100;220" dimensions="100;30"/>
  <logoff position="100;260" dimensions="100;30"/><trophy_room position="100;300" dimensions="100;30"/>
  <gallery position="100;340" dimensions="100;30"/>
</main></menu>)";
constexpr const char* kMainMenuTexts =
    R"(<menu><main><welcome>Hello, %name%!</welcome></main><comics><start text0="Once."/></comics></menu>)";
// Play leads to the campaign map with this skin; the cases that pass a bare menu instead end in
// the trophy room.
constexpr const char* kCampaignEnabled = R"(<menu><campaign enable="true"/></menu>)";

// A controller over the demo level's session, whose player files live in a temporary folder.
class MainMenuController final : public SessionControllerBase {
public:
    MainMenuController(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

// The menu's surroundings: a demo session with a player, a screen system, and a recording maker
// for each screen name. Changes to screens or to the player have to be made before show_menu,
// which hands the makers to the menu and activates it. The makers hold a pointer to this fixture,
// so it must stay where it was built.
struct MainMenuFixture {
    explicit MainMenuFixture(const char* common = kCampaignEnabled) : f(kMainMenuSkin, common, kMainMenuTexts)
    {
        // The opening comic's one picture, in the working folder the demo level's home set.
        std::filesystem::create_directories(std::filesystem::path(MainMenuScreen::kStartComicFolder));
        EXPECT_TRUE(ImageLib::SavePng(std::string(MainMenuScreen::kStartComicFolder) + "/image0.png", ImageLib::Image(8, 6)));
        // The controller gets a raw pointer to the session, which home goes on owning.
        f.system.set_session_controller(std::make_shared<MainMenuController>(&f.system, home.session.get()));
        for (const char* name : {main_menu_screen::new_player, main_menu_screen::select_player, main_menu_screen::options,
                                 main_menu_screen::best_results, main_menu_screen::campaign, main_menu_screen::trophy_room,
                                 main_menu_screen::galleries_manager, main_menu_screen::gallery})
            screens.makers[name] = [this, name](ScreenSystem& system, const MainMenuScreenRequest& request) {
                // The note is written when the menu calls the maker, so opened lists requests in
                // order even before a tick puts the screen up.
                opened.push_back(describe(name, request));
                // Kept so that a test can later call on_name as the name screen would.
                last_request = request;
                return std::make_shared<BasicModalScreen>(&system, "");
            };
    }
    // Adds only the request fields that matter for the given screen, so the expected lists stay
    // short. A trophy room request with mode 1 and a saved game becomes "trophy_room mode 1
    // continued".
    static std::string describe(const std::string& name, const MainMenuScreenRequest& r)
    {
        if (name == main_menu_screen::campaign)
            return name + (r.start_current_level ? " at the current level" : "");
        if (name == main_menu_screen::trophy_room)
            return name + " mode " + std::to_string(r.trophy_mode) + (r.continue_saved_game ? " continued" : "");
        if (name == main_menu_screen::new_player)
            return name + (r.may_cancel ? " cancellable" : "");
        return name;
    }
    // Pushes the menu and runs the tick that activates it.
    void show_menu()
    {
        menu = std::make_shared<MainMenuScreen>(&f.system, screens);
        f.system.session_controller()->push_screen(menu);
        f.tick();
    }
    core::Session& session() const { return *home.session; }
    // Dereferences the player's progress without a check, so a player with progress must be there.
    core::CampaignProgressBase& progress() const { return *home.player().progress(); }

    // Declared first, so it is built before f and destroyed after it: the constructor's body needs
    // the working folder it sets, and the controller in f points to its session.
    ForestHome home;
    SessionFixture f;
    MainMenuScreens screens;
    std::vector<std::string> opened;
    MainMenuScreenRequest last_request;
    std::shared_ptr<MainMenuScreen> menu;
};

using Opened = std::vector<std::string>;

// The menu needs a player whenever it is activated. With no profile it asks for a name, with
// profiles but without the last player it asks to choose, and otherwise it logs the last player in
// without a question.
TEST(MainMenuScreen, EachActivationMakesSureAPlayerIsLoggedIn)
{
    const struct {
        const char* name;
        std::function<void(MainMenuFixture&)> arrange;
        Opened opened;
        const char* logged_in;  // null: nobody
    } cases[] = {
        {"first start: no profile",
         [](MainMenuFixture& m) {
             m.session().logout();
             m.home.profiles.remove(0);
         },
         {"new_player cancellable"}, nullptr},
        {"the last player is gone",
         [](MainMenuFixture& m) {
             // Bob becomes the last player and is then removed. Ann's profile remains, so there is
             // still somebody to choose and the menu need not ask for a new name.
             m.home.profiles.add(std::make_shared<core::Profile>("Bob"));
             m.session().select_profile(m.home.profiles.find("Bob"));
             m.session().logout();
             m.home.profiles.remove(m.home.profiles.index_of("Bob"));
         },
         {"select_player"}, nullptr},
        {"the last player is logged in again", [](MainMenuFixture& m) { m.session().logout(); }, {}, "Ann"},
        {"somebody is logged in", [](MainMenuFixture&) {}, {}, "Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuFixture m;
        // Runs before the menu is shown, because the activation is what looks at the session.
        c.arrange(m);
        m.show_menu();
        EXPECT_EQ(m.opened, c.opened);
        if (!c.logged_in) {
            EXPECT_FALSE(m.session().logged_in());
            // Nobody is logged in here, so there is no profile name or welcome text to compare.
            continue;
        }
        ASSERT_TRUE(m.session().logged_in());
        EXPECT_EQ(m.session().profile()->name(), c.logged_in);
        EXPECT_EQ(m.menu->welcome().text_spot()->text(), u"Hello, Ann!");
    }
}

TEST(MainMenuScreen, ANameMakesAndLogsInThePlayerAndAnEmptyOneAsksAgain)
{
    MainMenuFixture m;
    m.session().logout();
    m.home.profiles.remove(0);
    m.show_menu();
    ASSERT_EQ(m.opened, Opened{"new_player cancellable"});
    m.last_request.on_name("");  // cancelled: no nameless player
    // The empty name makes the menu ask a second time, and that request replaces last_request for
    // the next call.
    m.f.tick();
    EXPECT_EQ(m.home.profiles.count(), 0u);
    EXPECT_EQ(m.opened, (Opened{"new_player cancellable", "new_player cancellable"}));
    m.last_request.on_name("Dora");
    m.f.tick();
    ASSERT_TRUE(m.session().logged_in());
    EXPECT_EQ(m.session().profile()->name(), "Dora");
    EXPECT_EQ(m.menu->welcome().text_spot()->text(), u"Hello, Dora!");
    // Both name screens must be gone, not just the second one.
    EXPECT_EQ(m.f.system.top_screen(), m.menu.get());
}

// Play with the player's progress in each state, then the comic's end or the question's answer.
TEST(MainMenuScreen, PlayLeadsByTheProgressToTheComicOrTheContinueQuestion)
{
    enum class Then { comic_ends, cancel, load_saved_game, start_new_game };
    const struct {
        const char* name;
        float played_seconds;
        bool campaign_finished;
        // Decides between the map and the trophy room as the place where the game starts.
        const char* common_skin;
        Then then;
        // Screens made through the makers only. It is empty for a new game because that case stops
        // while the comic is still showing.
        Opened opened;
        // Starting again brings the 30 seconds back to 0; cancelling or loading keeps them.
        float time_after;
    } cases[] = {
        {"never played", 0.0f, false, kCampaignEnabled, Then::comic_ends, {"campaign"}, 0.0f},
        {"never played, no map", 0.0f, false, "<menu/>", Then::comic_ends, {"trophy_room mode 1"}, 0.0f},
        {"played: cancel", 30.0f, false, kCampaignEnabled, Then::cancel, {}, 30.0f},
        {"played: load", 30.0f, false, kCampaignEnabled, Then::load_saved_game, {"campaign"}, 30.0f},
        {"played: load, no map", 30.0f, false, "<menu/>", Then::load_saved_game, {"trophy_room mode 1 continued"}, 30.0f},
        {"played: new game", 30.0f, false, kCampaignEnabled, Then::start_new_game, {}, 0.0f},
        {"played through: starts again", 30.0f, true, kCampaignEnabled, Then::comic_ends, {"campaign"}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuFixture m(c.common_skin);
        m.progress().add_time(c.played_seconds);
        // Finishes every action of every level, which leaves no level available. The assertion
        // makes sure the progress really is in that state before Play is tried.
        if (c.campaign_finished) {
            const core::CampaignBase* campaign = m.session().campaign();
            for (const core::LevelId& level : campaign->levels_ids())
                for (std::uint32_t action = 0; action < campaign->level_actions(level).size(); ++action)
                    m.progress().finish_level_action(level, action);
            ASSERT_TRUE(m.progress().available_levels().empty());
        }
        m.show_menu();
        m.menu->on_play();
        m.f.tick();
        // The question is asked only when there is something to continue: time has been played and
        // levels are left. 30 seconds with the campaign finished goes straight to the comic.
        const bool question = c.played_seconds > 0.0f && !c.campaign_finished;
        if (question) {
            ASSERT_NE(dynamic_cast<ContinueSavedGameScreen*>(m.f.system.top_screen()), nullptr);
            const ButtonId answer = c.then == Then::cancel            ? ContinueSavedGameScreen::cancel
                                    : c.then == Then::load_saved_game ? ContinueSavedGameScreen::load_saved_game
                                                                      : ContinueSavedGameScreen::start_new_game;
            // Gives the answer to the menu directly, without pressing a button on the question.
            // The tick then carries out the screen changes it asked for.
            m.menu->on_continue_saved_game(answer);
            m.f.tick();
        }
        // A new game chosen in the question joins the path of a first start, so the comic is
        // expected there too.
        const bool comic = !question || c.then == Then::start_new_game;
        if (comic) {
            ASSERT_NE(dynamic_cast<ComicsScreen*>(m.f.system.top_screen()), nullptr);
            // No tick follows, so the menu has to call the next screen's maker within
            // on_start_comics_finished itself.
            if (c.then == Then::comic_ends)
                m.menu->on_start_comics_finished();
        } else if (c.then == Then::cancel) {
            EXPECT_EQ(m.f.system.top_screen(), m.menu.get());
        }
        EXPECT_EQ(m.opened, c.opened);
        // Compared exactly, which works because the time is either the single value added or zero.
        EXPECT_EQ(m.progress().total_time(), c.time_after);
    }
}

TEST(MainMenuScreen, TheGameModeQuestionStoresTheModeOrGoesBack)
{
    const struct {
        ButtonId answer;
        std::uint32_t mode;
        bool comic;
    } cases[] = {
        {SelectGameModeScreen::campaign, 0, true},
        {SelectGameModeScreen::single, 1, true},
        {SelectGameModeScreen::back, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MainMenuFixture m;
        // Makes Play ask for the mode before anything else.
        m.home.player().set_mode_choice(true);
        // 7 differs from both modes the answers store, so a write by mistake would show.
        m.home.player().set_mode(7);  // unchanged by "/back"
        m.show_menu();
        m.menu->on_play();
        m.f.tick();
        ASSERT_NE(dynamic_cast<SelectGameModeScreen*>(m.f.system.top_screen()), nullptr);
        m.menu->on_game_mode_selected(true, c.answer);
        m.f.tick();
        EXPECT_EQ(m.home.player().mode(), c.mode);
        // Both modes go on to the comic, while going back leaves the menu on top.
        EXPECT_EQ(dynamic_cast<ComicsScreen*>(m.f.system.top_screen()) != nullptr, c.comic);
        if (!c.comic) {
            EXPECT_EQ(m.f.system.top_screen(), m.menu.get());
        }
    }
}

TEST(MainMenuScreen, TheButtonsOpenTheirScreensAndAMissingMakerOpensNothing)
{
    const struct {
        const char* name;
        void (MainMenuScreen::*press)();
        Opened opened;
        // True where the opened screen leaves the menu under it enabled.
        bool modal;
    } cases[] = {
        {"options", &MainMenuScreen::on_options, {"options"}, true},
        {"results", &MainMenuScreen::on_results, {"best_results"}, true},
        {"change player", &MainMenuScreen::on_logoff, {"select_player"}, true},
        {"trophy room", &MainMenuScreen::on_trophy_room, {"trophy_room mode 0"}, false},
        {"gallery", &MainMenuScreen::on_gallery, {"gallery"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuFixture m;
        m.show_menu();
        (m.menu.get()->*c.press)();
        m.f.tick();
        EXPECT_EQ(m.opened, c.opened);
        ASSERT_NE(m.f.system.top_screen(), m.menu.get());
        // The makers all return the same kind of modal screen, so the difference comes from how
        // the menu pushes it.
        EXPECT_EQ(m.menu->is_enabled(), c.modal);  // a full screen disables the menu under it
    }
    MainMenuFixture empty;
    // Has to happen before show_menu. All five buttons are then pressed before a single tick, and
    // not one of them may put a screen over the menu.
    empty.screens.makers.clear();
    empty.show_menu();
    for (const auto& c : cases)
        (empty.menu.get()->*c.press)();
    empty.f.tick();
    EXPECT_EQ(empty.f.system.top_screen(), empty.menu.get());
}

TEST(MainMenuScreen, ThePlayButtonIsWiredAndTheGalleryButtonFollowsThePictures)
{
    MainMenuFixture m;
    bool pictures = false;
    // Captures the flag by reference, so the test can change the answer after the menu exists.
    m.screens.gallery_has_pictures = [&pictures] { return pictures; };
    m.show_menu();
    EXPECT_FALSE(m.menu->button(MainMenuScreen::gallery).is_enabled());
    pictures = true;
    // The button's state is worked out on activation, so the changed flag needs a new activation
    // to take effect.
    m.menu->on_activated();
    EXPECT_TRUE(m.menu->button(MainMenuScreen::gallery).is_enabled());
    // Goes through the window input and not through on_play, which proves that the button is
    // connected to its handler.
    corvel::testing::send_click(m.f.system, 110, 110);  // inside "/play"
    m.f.tick();
    EXPECT_NE(dynamic_cast<ComicsScreen*>(m.f.system.top_screen()), nullptr);
}

// The developer's quick start: the campaign restarts and the map opens at the current level on
// the first frame with a player, once in a run however often the menu is made.
TEST(MainMenuScreen, TheQuickStartHappensOncePerRun)
{
    // The order matters: the first pass uses up the run's quick start, and the second repeats the
    // same settings to show that a new menu does not start it again. An earlier quick start in the
    // same process would make the first pass fail.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first menu" : "second menu");
        MainMenuFixture m;
        corvel::application_config().set("debug/@cheating", true);
        corvel::application_config().set("debug/@start_level_id", std::string("0;0"));
        (void)corvel::application_config().load_values();
        // Played time shows whether the campaign was restarted: the first pass drops it from 12 to
        // 0, the second keeps 12.
        m.progress().add_time(12.0f);
        m.show_menu();
        m.f.tick();
        EXPECT_EQ(m.opened, first ? Opened{"campaign at the current level"} : Opened{});
        EXPECT_EQ(m.progress().total_time(), first ? 0.0f : 12.0f);
    }
    // The configuration outlives the test, so the settings are put back for the tests that run
    // later. The checks above do not return early, so this point is reached even when one fails.
    corvel::application_config().set("debug/@cheating", false);
    corvel::application_config().set("debug/@start_level_id", std::string());
    (void)corvel::application_config().load_values();
}

}  // namespace
}  // namespace kovra::game::gui
