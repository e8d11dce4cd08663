// The play screen on the game's screen system over the demo level: the level prepared on the
// first update step, the break menu opened once, the pause on focus loss, the options resuming
// exactly once, and the mission-failed screen and its answers.

#include "gui/play/game_screen.h"

#include "core/session/session.h"
#include "corvel/events/events.h"
#include "gui/desktop/game_desktop.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovra::game::gui {
namespace {

// A controller over the demo player's session that starts no screens of its own.
class PlayerController final : public SessionControllerBase {
public:
    PlayerController(ScreenSystem* system, core::Session& session) : SessionControllerBase(system, nullptr)
    {
        set_session(&session);
    }
};

// A modal box that only notes that it was made and keeps its answer for the test.
class NotedBox final : public BasicModalScreen {
public:
    NotedBox(ScreenSystem* system, std::function<void(int)> answer)
        : BasicModalScreen(system, ""), answer(std::move(answer))
    {
    }
    std::function<void(int)> answer;
};

struct ScreenPlay {
    ScreenPlay()
    {
        const demo::LevelPlayOptions options = demo::default_level_play_options();
        folder = std::make_unique<demo::DemoLevelFolder>(options.source_data, options.built_data, "forest");
        player = std::make_unique<demo::DemoPlayerSession>(folder->folder(), "Ann");
        fixture.system.set_session_controller(std::make_shared<PlayerController>(&fixture.system, player->session()));
        fixture.tick();
        screen = std::make_shared<GameScreen>(&fixture.system, LevelFiles("forest", "forest"));
        demo::load_at_once(screen->desktop());
        GameScreenModals modals;
        auto maker = [this](const char* what) {
            return [this, what](ScreenSystem& system, std::function<void(int)> answer) {
                opened.push_back(what);
                boxes.push_back(std::make_shared<NotedBox>(&system, std::move(answer)));
                return boxes.back();
            };
        };
        modals.break_menu = maker("break");
        modals.pause = maker("pause");
        modals.mission_failed = maker("failed");
        modals.options = maker("options");
        screen->set_modals(std::move(modals));
        screen->set_on_mission_failed([this] { opened.push_back("failed callback"); });
        screen->set_on_level_end([this] { opened.push_back("level end"); });
        fixture.system.session_controller()->push_screen(screen);
    }
    ~ScreenPlay()
    {
        fixture.system.session_controller()->clear_screens();
        boxes.clear();
        screen.reset();
    }
    logic::Game& game() { return *screen->desktop().game(); }
    void key(std::uint32_t code)
    {
        corvel::KeyPressEvent press(nullptr, code, false);
        (void)screen->desktop().handle(press);
    }

    testing::SessionFixture fixture;
    std::unique_ptr<demo::DemoLevelFolder> folder;
    std::unique_ptr<demo::DemoPlayerSession> player;
    std::shared_ptr<GameScreen> screen;
    std::vector<std::shared_ptr<NotedBox>> boxes;
    std::vector<std::string> opened;
};

TEST(GameScreen, PreparesTheLevelOnItsFirstStep)
{
    ScreenPlay p;
    EXPECT_FALSE(p.screen->desktop().level_started());  // not in the constructor
    p.fixture.tick();  // the push
    p.fixture.tick();  // the first step
    EXPECT_TRUE(p.screen->desktop().level_started());
    EXPECT_TRUE(p.game().started());
}

TEST(GameScreen, BreakMenuOpensOnceAndOptionsResumeOnce)
{
    ScreenPlay p;
    p.fixture.tick();
    p.fixture.tick();
    p.key(0x1B);
    p.key(0x1B);  // a second Escape while the menu is open
    p.fixture.tick();
    EXPECT_EQ(p.opened, std::vector<std::string>{"break"});
    EXPECT_TRUE(p.game().is_paused());
    p.boxes.back()->answer(2);  // "/options"
    p.fixture.tick();
    EXPECT_TRUE(p.game().is_paused());  // still paused under the options
    p.boxes.back()->answer(0);          // the options close
    p.fixture.tick();
    EXPECT_FALSE(p.game().is_paused());
    p.game().pause();  // a resume too many would leave the count below 0 and this unpaused
    EXPECT_TRUE(p.game().is_paused());
    p.game().resume();
}

TEST(GameScreen, FocusLossPausesOnceOnlyWhenOnTop)
{
    ScreenPlay p;
    p.fixture.tick();
    p.fixture.tick();
    p.fixture.system.set_inactive();
    p.fixture.tick();
    p.fixture.system.clear_inactive();
    p.fixture.tick();
    p.fixture.system.set_inactive();
    p.fixture.tick();  // the pause screen is on top now: no second one
    EXPECT_EQ(p.opened, std::vector<std::string>{"pause"});
    p.boxes.back()->answer(0);
    EXPECT_FALSE(p.game().is_paused());
}

TEST(GameScreen, FailedMissionOpensItsScreenAndRestartPopsThePlayScreen)
{
    ScreenPlay p;
    p.fixture.tick();
    p.fixture.tick();
    p.game().mission()->fail();
    p.fixture.tick();
    p.fixture.tick();
    EXPECT_EQ(p.opened, (std::vector<std::string>{"failed", "failed callback"}));
    p.boxes.back()->answer(0);  // "/restart"
    EXPECT_FALSE(p.screen->desktop().level_started());
    EXPECT_FALSE(p.game().started());
}

}  // namespace
}  // namespace kovra::game::gui
