#pragma once
// Runs the logged-in player's campaign: for the current level it takes the next level action,
// opens the screen that plays it (dialogue, scenario, mini-game, hidden-object level, comic,
// a3d cut-scene) and, when that screen reports its end, records the action as played in the
// player's progress and goes on with the next one. When a level's actions are exhausted it
// closes the level and, in a campaign of level groups, moves on to the group's next unfinished
// level. The campaign map and the trophy room each own one; its only state is the progress.

#include "core/campaign/level_id.h"
#include "logic/actions/game_packet_client.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kovra::game {

class LevelFiles;

class CampaignManager {
public:
    // Makes a mini-game's screen: played counts the action as played, to_campaign leaves the
    // level for the campaign map. Without one, or when it makes none, the mini-game action is
    // reported as an error and the level is left for the map with that action still to play.
    using MiniGameStarter = std::function<std::shared_ptr<screens::Screen>(
        gui::ScreenSystem& system, const std::string& type, const std::string& id, std::function<void()> played,
        std::function<void()> to_campaign)>;
    // Makes the play screen of a hidden-object level (with its menus wired).
    using GameScreenMaker = std::function<std::shared_ptr<gui::GameScreen>(gui::ScreenSystem& system, LevelFiles level)>;

    // Listens to the session's game action `campaign_progress_moved`. With "debug/@cheating" and a
    // "debug/@start_level_id", plays the campaign through until that level is available; a
    // level never reached is fatal ("Could not start level = ...").
    explicit CampaignManager(gui::SessionControllerBase* controller);
    ~CampaignManager();
    CampaignManager(const CampaignManager&) = delete;
    CampaignManager& operator=(const CampaignManager&) = delete;

    // Null (reported as "player") when nobody with a campaign is logged in. Asked anew each
    // time: a failed level puts back the player's record, progress and all.
    [[nodiscard]] core::CampaignProgressBase* campaign_progress() const;
    [[nodiscard]] core::CampaignPlayer* campaign_player() const;

    // The campaign map's entry: makes the level current and runs its next action. An empty id
    // does nothing.
    void start_level(core::LevelId level_id);
    // Runs the current level's next action, or closes the level when none is left.
    void do_next_action();
    // Drops the level's save; with advance the running action counts as played; then the
    // next action when a level is still current.
    void finish_action(bool advance);

    void set_on_level_finished(std::function<void()> callback) { m_on_level_finished = std::move(callback); }
    void set_on_dialogue_answer(std::function<void()> callback) { m_on_dialogue_answer = std::move(callback); }
    void set_start_mini_game(MiniGameStarter starter) { m_start_mini_game = std::move(starter); }
    // Without one the play screen is made bare (no menus), as the play desktop's tests do.
    void set_game_screen_maker(GameScreenMaker maker) { m_make_game_screen = std::move(maker); }

    // What the opened screens call back.
    void on_story_action_end(bool pop_more);
    void on_dialogue_answer_chosen(const std::string& text);
    void on_level_complete();
    void on_mission_failed();
    // The play screen's level end: the next action. A level that ended neither complete nor
    // failed could not be played (its data is bad): it is left for the campaign map instead of
    // being started again and again.
    void on_level_end();
    void on_campaign(bool pop);
    // Game action `campaign_progress_moved`: a result entry with the progress's total score for the logged-in profile.
    void on_action_played();

private:
    void do_action_dialog(const core::LevelActionData_Dialog& data);
    void do_action_scenario_action(const core::LevelActionData_ScenarioAction& data);
    void do_action_minigame(const core::LevelActionData_MiniGame& data);
    void do_action_game(const core::LevelActionData_Game& data);
    void do_action_comics(const core::LevelActionData_Comics& data);
    void do_action_animation_a3d(const core::LevelActionData_animation_a3d& data);
    // Plays the action's data of its kind (or, with skip, counts it as played at once); false
    // when the data is not of that kind.
    template <class Data>
    bool run_action(const core::LevelActionDescriptor& action, bool skip, void (CampaignManager::*play)(const Data&));
    void close_level(core::LevelId level);
    void fast_forward_to(const std::string& start_level_id);
    void request_pop() const;
    // A callback for a screen: calls f on this manager while it lives, nothing after.
    [[nodiscard]] std::function<void()> bound(void (CampaignManager::*f)(bool), bool argument);
    [[nodiscard]] std::function<void()> bound(void (CampaignManager::*f)());

    gui::SessionControllerBase* m_controller;
    logic::GamePacketClient m_action_listener;
    std::function<void()> m_on_level_finished;
    std::function<void()> m_on_dialogue_answer;
    MiniGameStarter m_start_mini_game;
    GameScreenMaker m_make_game_screen;
    // The quests' notifications do nothing and their query answers false.
    std::unique_ptr<corvel::quests::QuestsEvents> m_quests_events;
    enum class LevelOutcome { none, complete, failed };
    LevelOutcome m_level_outcome = LevelOutcome::none;
    // The index of the game action whose level screen runs: a level restarted after it was won
    // has that action counted already, and a second win must not count it again.
    std::uint32_t m_game_action_index = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kovra::game
