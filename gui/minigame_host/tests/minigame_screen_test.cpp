/*
 * Drives the mini-game host screen through a simulated session and checks the screen stack, the
 * game inside and the callbacks. A HostFixture pushes the host over a plain screen, with a
 * counting stub as its game; the tests then send keys, clicks or focus changes and advance frames
 * with ticks. Pushes and pops are only requested and take effect in a later tick, which is why
 * ticks stand between an action and its check. Configuration is shared by the whole process, so a
 * changed value is written back at the end of its test or fixture.
 */
#include "gui/app/cursor_ids.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/menus/game_pause_screen.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/session/tests/session_fixture.h"

#include "minigames/common/mini_game_base.h"
#include "minigames/common/mini_game_types.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// The continue button measures 50 by 20, so the completion test's click 5 pixels in from its
// corner lands on it.
constexpr const char* kHostSkin = R"(<menu>
  <dialogs><box dimensions="400;300"/></dialogs>
  <MiniGameScreen position="0;0" dimensions="1024;768"/>
  <MiniGameCompleteScreen type="box"><continue position="0;0" dimensions="50;20"/></MiniGameCompleteScreen>
  <game-pause type="box"/>
  <cover type="box"/>
</menu>)";

constexpr std::uintptr_t key_space = platform::vk_space;

// A game that counts what the host does to it and is solved when the test says so.
class StubGame final : public corvel::MiniGameBase {
public:
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>&) override {}
    void clear() override {}
    void draw(Tulo::Graphics*) override {}
    // Completion is a state the host polls, so it stays true on later frames; the host itself has
    // to react to it just once.
    bool is_complete() override { return solved; }

    bool solved = false;
    int updates = 0;
    int presses = 0;
    int requested_cursor = 0;

protected:
    // The cursor is requested again on each update, so a test changes requested_cursor and needs
    // just one tick for it to reach the host.
    void on_update(float) override
    {
        ++updates;
        set_cursor(requested_cursor);
    }
    void on_lbutton_down() override { ++presses; }
    void on_lbutton_up() override {}
    void on_rbutton_down() override {}
    void on_rbutton_up() override {}
};

// Members are built in declaration order and the order matters: the session takes the profiles and
// the folder's path, and the plain screen takes f.system. The constructor returns with the host
// already on top.
struct HostFixture {
    explicit HostFixture(bool cheating = false)
        : f(kHostSkin)
    {
        // Written for false as well as true and before the host is made, so the host starts with
        // the value the test asked for, whatever ran earlier.
        corvel::application_config().set("debug/@cheating", cheating ? "1" : "0");
        (void)corvel::application_config().load_values();
        // The controller has to be in place before the host is pushed, because modal screens go
        // through it.
        f.system.set_session_controller(std::make_shared<testing::MenusController>(&f.system, &session));
        // Counts the packets sent to the game logic, apart from the host's own callback counted in
        // completed, so a test can tell when each of the two happens.
        logic::game_packet_sender(session.game_actions())
            ->subscribe(logic::GameActionId::mini_game_complete, [this](logic::GameAction&) { ++completions_posted; });
        // Lies under the host, so that finding it on top later proves that the host was popped.
        f.system.request_push_screen(&plain);
        f.tick();
        // The host owns the stub the factory returns; the raw pointer kept here is good just as
        // long as the host keeps its game.
        host = std::make_shared<MiniGameScreen>(&f.system, "menu/MiniGameScreen", "stub",
                                                [this](const minigames::MiniGameServices&) {
                                                    auto made = std::make_unique<StubGame>();
                                                    game = made.get();
                                                    return made;
                                                });
        host->set_complete_callback([this] { ++completed; });
        f.system.session_controller()->push_modal_screen(host);
        // Carries out the pending push, so tests can act on the host at once.
        f.tick();
    }
    ~HostFixture()
    {
        // The configuration outlives the fixture, so cheating is switched off again for the next
        // test.
        corvel::application_config().set("debug/@cheating", "0");
        (void)corvel::application_config().load_values();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            f.tick();
    }
    // Only queues a box over the host; the caller has to tick before it is on top. The pointer is
    // returned for comparing with top().
    std::shared_ptr<BasicModalScreen> cover()
    {
        auto box = std::make_shared<BasicModalScreen>(&f.system, "menu/cover");
        f.system.session_controller()->push_modal_screen(box);
        return box;
    }
    [[nodiscard]] screens::Screen* top() const { return f.system.top_screen(); }

    SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
    std::shared_ptr<MiniGameScreen> host;
    StubGame* game = nullptr;
    int completed = 0;
    int completions_posted = 0;
};

TEST(MiniGameScreen, AGameAsksAboutTheSystemCursorItHidesThroughTheCursorManager)
{
    // The carving hides the cursor over its surface and shows it again when it goes, each time
    // asking whether it is shown: the answer must be the cursor manager's, which its commands
    // change, or a hidden cursor stays hidden after the game (and the play screen's buttons and
    // clicks with it), while the pointer stands inside the window with the game's own cursors.
    HostFixture h;
    corvel::user_config().set("screen/@custom_cursors", true);
    minigames::MiniGameServices services;
    // This second host is never pushed. Its constructor already runs the factory, which is why the
    // services can be checked on the next line without a tick.
    auto host = std::make_shared<MiniGameScreen>(&h.f.system, "menu/MiniGameScreen", "stub",
                                                 [&services](const minigames::MiniGameServices& given) {
                                                     services = given;
                                                     return std::make_unique<StubGame>();
                                                 });
    // Stops here if either callback is empty, since the lines below call both.
    ASSERT_TRUE(services.system_cursor_shown && services.show_system_cursor);
    CursorManager& cursors = h.f.system.cursor_manager();
    services.show_system_cursor(false);
    EXPECT_FALSE(cursors.is_cursor_shown());
    EXPECT_FALSE(services.system_cursor_shown());
    services.show_system_cursor(true);
    EXPECT_TRUE(cursors.is_cursor_shown());
    EXPECT_TRUE(services.system_cursor_shown());
    corvel::user_config().set("screen/@custom_cursors", false);
}

TEST(MiniGameScreen, PausedUnderAModalAndResumedOnTop)
{
    HostFixture h;
    ASSERT_EQ(h.top(), h.host.get());
    h.ticks(2);
    EXPECT_FALSE(h.game->is_paused());
    // Baseline for the frames after the cover is requested: one more update is allowed, for the
    // frame before the push takes effect.
    const int before = h.game->updates;

    auto box = h.cover();
    h.ticks(3);
    EXPECT_TRUE(h.game->is_paused());
    EXPECT_LE(h.game->updates, before + 1);  // the frame the push was still pending
    // Second baseline, taken once the pause is in force; from here two ticks must add no update at
    // all.
    const int covered = h.game->updates;
    h.ticks(2);
    EXPECT_EQ(h.game->updates, covered);

    // This is a request only; the two ticks after it take the box away and let the game update
    // again.
    h.f.system.request_pop_screen();
    h.ticks(2);
    EXPECT_FALSE(h.game->is_paused());
    EXPECT_GT(h.game->updates, covered);
}

// Two pauses are held at once here, the host's for the cover and the one taken by hand. Popping
// the box gives back only the host's, so the game runs again only after the matching resume.
TEST(MiniGameScreen, APauseSomeoneElseTookOutlastsTheCover)
{
    HostFixture h;
    auto box = h.cover();
    h.ticks(2);
    h.game->pause();  // the tutorial's, while the box is up
    h.f.system.request_pop_screen();
    h.ticks(3);
    EXPECT_TRUE(h.game->is_paused());
    h.game->resume();
    EXPECT_FALSE(h.game->is_paused());
}

// The two blocks build separate fixtures so that the second starts focused and with no pause box.
TEST(MiniGameScreen, FocusLossPausesUnderThePauseBoxOnlyWhenOnTop)
{
    {
        HostFixture h;
        h.f.system.set_inactive();
        h.ticks(2);
        EXPECT_TRUE(h.game->is_paused());
        EXPECT_NE(dynamic_cast<GamePauseScreen*>(h.top()), nullptr);
        h.ticks(3);  // still unfocused: one box, no more
        // The plain screen was pushed through the system and not through the controller, so it is
        // not in this list: 2 is right, and 3 would mean a second pause box.
        EXPECT_EQ(h.f.system.session_controller()->screens().size(), 2u);  // the host and one box
    }
    {
        HostFixture h;
        auto box = h.cover();
        h.ticks(2);
        // The cover already holds the game paused, so losing focus must not put a pause box over
        // it.
        h.f.system.set_inactive();
        h.ticks(2);
        EXPECT_EQ(h.top(), box.get());
        EXPECT_EQ(dynamic_cast<GamePauseScreen*>(h.top()), nullptr);
        EXPECT_TRUE(h.game->is_paused());
    }
}

TEST(MiniGameScreen, SpacePausesUnderThePauseBox)
{
    HostFixture h;
    testing::press_key(h.f.system, key_space);
    // The pause is in force before the next tick, while the box appears only after it; the game
    // does not run on in between.
    EXPECT_TRUE(h.game->is_paused());
    h.ticks(1);
    EXPECT_NE(dynamic_cast<GamePauseScreen*>(h.top()), nullptr);
    h.f.system.request_pop_screen();  // what the box does on its close
    h.ticks(2);
    EXPECT_FALSE(h.game->is_paused());
}

TEST(MiniGameScreen, CompletionShowsTheBoxAndCallsBackOnceAfterBothPops)
{
    HostFixture h;
    // The flag stays set for all three ticks, yet only one completion packet may be posted.
    h.game->solved = true;
    h.ticks(3);
    EXPECT_EQ(h.completions_posted, 1);
    auto* box = dynamic_cast<MiniGameCompleteScreen*>(h.top());
    ASSERT_NE(box, nullptr);
    // The completion packet goes out when the game is solved, but the callback waits for the
    // player to press the button.
    EXPECT_EQ(h.completed, 0);

    // Keys do not close the box; the button does.
    testing::press_key(h.f.system, testing::menus_vk_return);
    testing::press_key(h.f.system, testing::menus_vk_escape);
    h.ticks(1);
    EXPECT_EQ(h.top(), box);
    // The position is read from the control instead of being written down here, because the box
    // decides where it stands on the screen.
    const math::Point2i at = box->button("/continue")->global_position();
    testing::click_at(h.f.system, {at.x() + 5, at.y() + 5});
    // The callback has run by the time the click returns. The two ticks below must leave the plain
    // screen on top and raise neither count a second time.
    EXPECT_EQ(h.completed, 1);
    h.ticks(2);
    EXPECT_EQ(h.top(), &h.plain);
    EXPECT_EQ(h.completions_posted, 1);
    EXPECT_EQ(h.completed, 1);
}

TEST(MiniGameScreen, CloseCallsBackBeforeThePopAndPoppingAfterIt)
{
    HostFixture h;
    std::vector<std::string> heard;
    // Records whether the host was still the top screen at that moment; "close on top" is the
    // proof that the callback comes before the pop.
    h.host->set_close_callback([&] { heard.push_back(h.top() == h.host.get() ? "close on top" : "close"); });
    h.host->set_popping_callback([&] { heard.push_back("popped"); });
    h.host->close();
    h.ticks(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"close on top", "popped"}));
    EXPECT_EQ(h.top(), &h.plain);
    // Closing is not solving: neither the completion callback nor the packet may follow from it.
    EXPECT_EQ(h.completed, 0);
    EXPECT_EQ(h.completions_posted, 0);
}

TEST(MiniGameScreen, ButtonsStopReachingASolvedGame)
{
    HostFixture h;
    // The point lies inside the host's 1024 by 768 area. This first click shows that presses reach
    // an unsolved game, which gives the unchanged count below its meaning.
    testing::click_at(h.f.system, {500, 500});
    EXPECT_EQ(h.game->presses, 1);
    // Keeps the completion box from opening, so that the second click meets the host itself and
    // not a box above it.
    corvel::application_config().set("debug/@disable_auto_mission_complete", "1");
    (void)corvel::application_config().load_values();
    h.game->solved = true;
    h.ticks(2);
    EXPECT_EQ(h.top(), h.host.get());  // complete, but kept on screen
    testing::click_at(h.f.system, {500, 500});
    EXPECT_EQ(h.game->presses, 1);
    corvel::application_config().set("debug/@disable_auto_mission_complete", "0");
    (void)corvel::application_config().load_values();
}

TEST(MiniGameScreen, DeveloperKeysNeedCheatingAndCompleteOnlyOnce)
{
    // The rows cover the key without cheating (nothing posted), one press with it (one completion)
    // and three presses with it (still one).
    const struct {
        bool cheating;
        int presses_of_c;
        int completions;
    } cases[] = {{false, 1, 0}, {true, 1, 1}, {true, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cheating ? "cheating" : "plain") + ", 'C' x" + std::to_string(c.presses_of_c));
        // A new fixture for each row starts the counters at zero and gives the host that row's
        // cheating value.
        HostFixture h(c.cheating);
        for (int i = 0; i < c.presses_of_c; ++i) {
            testing::press_key(h.f.system, 'C');
            // Ticking after each press lets the first completion take effect before the key comes
            // again.
            h.ticks(1);
        }
        EXPECT_EQ(h.completions_posted, c.completions);
        EXPECT_EQ(dynamic_cast<MiniGameCompleteScreen*>(h.top()) != nullptr, c.completions > 0);
    }
}

TEST(MiniGameScreen, CursorRequestsReachTheCursorManager)
{
    // With custom cursors off the manager shows the cursor's system kind.
    HostFixture h;
    // All rows run in one fixture, so each starts from the cursor the row before left: after 11
    // gives no cursor, 0 must bring the arrow back, and 2 must work a second time.
    const struct {
        int kind;
        int system_kind;
    } cases[] = {{1, system_cursor_hand},  {2, system_cursor_dragging}, {3, system_cursor_arrow},
                 {11, system_cursor_none}, {0, system_cursor_arrow},    {2, system_cursor_dragging}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        h.game->requested_cursor = c.kind;
        h.ticks(1);
        EXPECT_EQ(h.f.app.cursors.kind, c.system_kind);
    }
}

// The mini-game list of a temporary levels folder.
struct ListFolder {
    // The stream is a temporary that is closed at the end of its statement, so the list is
    // complete on disk before the configuration points at its folder.
    explicit ListFolder(const std::string& text)
    {
        std::ofstream(folder.path() / "mini_games.xml") << text;
        corvel::application_config().set("levels/@dir", folder.path().string());
        (void)corvel::application_config().load_values();
    }
    // The default folder is put back first; the temporary one goes afterwards, when the member is
    // destroyed.
    ~ListFolder()
    {
        corvel::application_config().set("levels/@dir", "data/logic/levels");
        (void)corvel::application_config().load_values();
    }
    platform::testing::TempDir folder;
};

TEST(MiniGameScreen, WhatMakesNoGameIsReportedAndMakesNoScreen)
{
    // Each row fails at a different stage: finding the list, finding the type, and reading a
    // value. The reported text is only a part of the expected log line.
    const struct {
        const char* what;
        const char* list;  // null: no list file
        const char* type;
        const char* reported;
    } cases[] = {
        {"no list", nullptr, "pipe", "Could not load: /nonexistent-levels/mini_games.xml"},
        {"unknown type", "<mini_games><x screen_skin_name=\"MiniGameScreen\"/></mini_games>", "no_such_game",
         "Incorrect mini-game type: no_such_game"},
        {"bad value", "<mini_games><x screen_skin_name=\"MiniGameScreen\"><board pos=\"a;b\" rows_cols=\"x\"/></x></mini_games>",
         "pipe", "mini_games.xml\": \"x/board/@rows_cols\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostFixture h;
        std::unique_ptr<ListFolder> list;
        if (c.list)
            list = std::make_unique<ListFolder>(c.list);
        else
            corvel::application_config().set("levels/@dir", "/nonexistent-levels"), (void)corvel::application_config().load_values();
        bool called = false;
        kovra::testing::LogCapture log;
        // "x" is the name of the node in the lists above. The result has to be null, and the
        // callback must not be called either.
        EXPECT_EQ(start_mini_game(h.f.system, c.type, "x", [&called] { called = true; }), nullptr);
        EXPECT_GT(log.count(c.reported), 0) << log.text();
        h.ticks(2);
        EXPECT_EQ(h.top(), h.host.get());  // nothing pushed, the program goes on
        EXPECT_FALSE(called);
        // Needed for the row without a list, which has no ListFolder to restore the setting; for
        // the others the same value is written once more when the folder object goes.
        corvel::application_config().set("levels/@dir", "data/logic/levels");
        (void)corvel::application_config().load_values();
    }
}

}  // namespace
}  // namespace kovra::game::gui
