// The tutor inside the mini-game host: the host runs it every frame while its game neither is
// complete nor paused, a lesson's overlay holds the game until OK, and the game runs on after it.

#include "gui/minigame_host/minigame_screen.h"
#include "gui/tutor/tests/tutor_fixture.h"

#include "minigames/common/mini_game_base.h"
#include "minigames/common/mini_game_types.h"

#include "base/config/config_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kovra::game {
namespace {

// A game that counts its updates and is solved when the test says so.
class TutoredGame final : public corvel::MiniGameBase {
public:
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>&) override {}
    void clear() override {}
    void draw(Tulo::Graphics*) override {}
    bool is_complete() override { return solved; }
    bool solved = false;
    int updates = 0;

protected:
    void on_update(float) override { ++updates; }
    void on_lbutton_down() override {}
    void on_lbutton_up() override {}
    void on_rbutton_down() override {}
    void on_rbutton_up() override {}
};

struct TutoredHost : testing::TutorFixture {
    // The game is solved or paused as given before the host's first frame; a solved game stays
    // on its host.
    explicit TutoredHost(const std::string& type, bool solved = false, bool paused = false, bool tutor_off = false)
    {
        // After the fixture: its demo folder reads the configuration.
        corvel::application_config().set("debug/@disable_auto_mission_complete", true);
        corvel::application_config().set("debug/@tutor_disable", tutor_off);
        (void)corvel::application_config().load_values();
        auto base = std::make_shared<gui::BasicScreen>(&screens.system, "");
        controller()->push_screen(base);
        screens.tick();
        host = std::make_shared<gui::MiniGameScreen>(&screens.system, "menu/MiniGameScreen", type,
                                                     [=, this](const minigames::MiniGameServices&) {
                                                         auto made = std::make_unique<TutoredGame>();
                                                         made->solved = solved;
                                                         if (paused)
                                                             made->pause();
                                                         game = made.get();
                                                         return made;
                                                     });
        controller()->push_modal_screen(host);
        screens.tick();
    }
    ~TutoredHost()
    {
        controller()->clear_screens();
        corvel::application_config().set("debug/@disable_auto_mission_complete", false);
        corvel::application_config().set("debug/@tutor_disable", false);
        (void)corvel::application_config().load_values();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            screens.tick();
    }
    std::shared_ptr<gui::MiniGameScreen> host;
    TutoredGame* game = nullptr;
};

TEST(MiniGameHostTutor, TheGamesLessonHoldsTheGameUntilOk)
{
    TutoredHost h("gears");
    h.ticks(2);
    ASSERT_NE(h.overlay(), nullptr);
    EXPECT_EQ(h.record().lesson_count(6), 1);  // the gears' lesson
    EXPECT_TRUE(h.game->is_paused());
    const int held = h.game->updates;
    h.ticks(3);
    EXPECT_EQ(h.game->updates, held);
    EXPECT_EQ(h.record().lesson_count(6), 1);  // shown once

    ASSERT_TRUE(h.press_ok());
    h.ticks(3);
    EXPECT_EQ(h.overlay(), nullptr);
    EXPECT_EQ(h.screens.system.top_screen(), h.host.get());
    EXPECT_FALSE(h.game->is_paused());  // the tutor's and the host's own pause both ended
    const int running = h.game->updates;
    h.ticks(2);
    EXPECT_GT(h.game->updates, running);
}

TEST(MiniGameHostTutor, NoLessonWhileTheGameIsCompleteOrPausedOrTheTutorialIsOff)
{
    const struct {
        const char* what;
        bool solved;
        bool paused;
        bool tutor_off;
    } cases[] = {
        {"complete", true, false, false},
        {"paused by someone else", false, true, false},
        {"tutorial off", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TutoredHost h("gears", c.solved, c.paused, c.tutor_off);
        h.ticks(3);
        EXPECT_EQ(h.overlay(), nullptr);
        EXPECT_EQ(h.record().lesson_count(6), 0);
    }
}

TEST(MiniGameHostTutor, AGameOfAnotherTypeGetsNotTheGearsLesson)
{
    TutoredHost h("walk");
    h.ticks(2);
    ASSERT_NE(h.overlay(), nullptr);
    EXPECT_EQ(h.record().lesson_count(12), 1);  // the walk's lesson
    EXPECT_EQ(h.record().lesson_count(6), 0);
}

}  // namespace
}  // namespace kovra::game
