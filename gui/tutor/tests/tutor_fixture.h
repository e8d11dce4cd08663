#pragma once
// What the tutor's tests share: the game's screen system over a session with one logged-in player
// (the demo level's working folder), a host screen standing in for the mini-game host or the
// trophy room, and a mini-game whose clock, pause and buttons the test moves.

#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/level_play.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_lesson.h"
#include "gui/tutor/tutor_tooltip.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"

#include <memory>
#include <string>

namespace kovra::game::testing {

// A controller over the demo player's session that starts no screens of its own.
class TutorTestController final : public gui::SessionControllerBase {
public:
    TutorTestController(gui::ScreenSystem* system, core::Session& session) : SessionControllerBase(system, nullptr)
    {
        set_session(&session);
    }
};

class FakeMiniGame final : public TutorMiniGame {
public:
    float play_time() const override { return time; }
    void pause() override { ++pauses; }
    void resume() override { --pauses; }
    bool left_button_held() const override { return left; }
    bool right_button_held() const override { return right; }
    bool radio_state(int& state) const override
    {
        state = radio;
        return is_radio;
    }
    float time = 0.0f;
    int pauses = 0;
    bool left = false;
    bool right = false;
    bool is_radio = false;
    int radio = 0;
};

class FakeMiniGameHost final : public TutorMiniGameHost {
public:
    explicit FakeMiniGameHost(gui::ScreenSystem* system) : screen(std::make_shared<gui::BasicScreen>(system, "")) {}
    gui::BasicScreen& host_screen() override { return *screen; }
    TutorMiniGame* mini_game() override { return &game; }
    std::string mini_game_type() const override { return type; }
    std::shared_ptr<gui::BasicScreen> screen;
    FakeMiniGame game;
    std::string type;
};

struct TutorFixture {
    TutorFixture()
    {
        const gui::demo::LevelPlayOptions options = gui::demo::default_level_play_options();
        folder = std::make_unique<gui::demo::DemoLevelFolder>(options.source_data, options.built_data, "forest");
        player = std::make_unique<gui::demo::DemoPlayerSession>(folder->folder(), "Ann");
        screens.system.set_session_controller(
            std::make_shared<TutorTestController>(&screens.system, player->session()));
        screens.tick();
    }
    ~TutorFixture()
    {
        if (screens.system.session_controller())
            screens.system.session_controller()->clear_screens();
    }
    gui::SessionControllerBase* controller() { return screens.system.session_controller().get(); }
    core::Session& session() { return player->session(); }
    core::CampaignPlayer& record() { return *session().profile()->property<core::CampaignPlayer>(); }
    void send(logic::GameActionId id)
    {
        logic::GameAction action(id);
        logic::game_packet_sender(session().game_actions())->send(action);
    }
    // The overlay on top, if any.
    gui::EmptyScreen* overlay() { return dynamic_cast<gui::EmptyScreen*>(screens.system.top_screen()); }
    // Ticks until the overlay on top takes the input (its first moment leaves the input to the
    // screen below and the game running); false when there is no overlay.
    bool settle_overlay()
    {
        for (int i = 0; i < 200 && overlay() && !overlay()->takes_input(); ++i)
            screens.tick();
        return overlay() && overlay()->takes_input();
    }
    // Presses OK on every tooltip of the overlay on top; false when there is none.
    bool press_ok()
    {
        gui::EmptyScreen* top = overlay();
        if (!top)
            return false;
        for (const auto& item : top->items())
            item->close();
        return true;
    }

    gui::testing::SessionFixture screens;
    std::unique_ptr<gui::demo::DemoLevelFolder> folder;
    std::unique_ptr<gui::demo::DemoPlayerSession> player;
};

}  // namespace kovra::game::testing
