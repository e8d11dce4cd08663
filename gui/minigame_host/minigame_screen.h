#pragma once
// The screen every mini-game runs on. It builds the game by its type name from the mini-game
// list ("mini_games.xml" in the levels folder), drives it every frame (update, draw, buttons,
// cursor), pauses it while another screen covers it or the application lost the focus, and once
// the game is solved posts game action `mini_game_complete`, shows the complete box and, on its "/continue", pops
// both screens and calls the owner back. Owners push it modally.
//
// The host resumes only the pause it made itself (a cover or a lost focus), so a pause taken by
// someone else (the tutorial) is theirs to end. A type or a settings entry that makes no game is
// reported and no screen is made: the owner then skips the action, the program goes on.

#include "gui/session/game_basic_screen.h"
#include "corvel/corvel_fwd.h"
#include "minigames/minigames_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

class MiniGameScreen : public BasicScreen {
public:
    // Makes the game from the host's services (the type table's maker, or a test's own game);
    // a screen whose maker answered null has mini_game() null. Owners use create_minigame_screen.
    using GameMaker =
        std::function<std::unique_ptr<corvel::MiniGameBase>(const minigames::MiniGameServices& services)>;
    MiniGameScreen(ScreenSystem* system, const std::string& skin_path, const std::string& type, const GameMaker& make);
    ~MiniGameScreen() override;

    void set_complete_callback(std::function<void()> callback);
    void set_close_callback(std::function<void()> callback);
    void set_popping_callback(std::function<void()> callback);

    [[nodiscard]] corvel::MiniGameBase* mini_game() const;
    [[nodiscard]] const std::string& type() const;
    // "menu/LockOpen", or "menu/ObjectComplete" for the puzzle.
    [[nodiscard]] const std::string& completion_text_key() const;
    // True once the completion sequence ran (it runs once).
    [[nodiscard]] bool completion_started() const;

    // The host's buttons: the close button, the test button, the test check button, and the
    // panels' buttons by the last part of their skin path ("inc_wave_user_length",
    // "plane_normal_inc_along_x", "path_circular" ...); null when the host has none.
    [[nodiscard]] corvel::BasicButton* close_button() const;
    [[nodiscard]] corvel::BasicButton* test_button() const;
    [[nodiscard]] corvel::BasicButton* test_check_button() const;
    [[nodiscard]] corvel::BasicButton* panel_button(const std::string& name) const;
    // The walk editor panel's field of the selected point's turns; null until F4 built the panel.
    [[nodiscard]] corvel::EditBox* walk_rotations_box() const;
    // The quorbix progress bar's shown value, 0 to 1 (0 for other games).
    [[nodiscard]] float progress_value() const;
    // The developer's F4 on a walk game: its editor panel, built once.
    void open_walk_editor_panel();

    void on_deactivated() override;
    void on_calculate() override;
    void on_popped() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool draws_opaque_picture() override;

    // The completion sequence: `mini_game_complete`, the complete box pushed, its sound. Also the developer
    // key 'C'. Does nothing once it has run.
    void run_completion();
    // The close button: the close callback, then the pop.
    void close();
    // Space, or a lost focus: the game paused under a pause box until the host is on top again.
    // Nothing once the game is complete or while it is paused.
    void pause_under_box();

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

// The mini-game list: "levels/@dir" (default "data/logic/levels") + "/mini_games.xml".
[[nodiscard]] std::string mini_games_file();

// The host for the game of that type and id, its skin path "menu/" + the list's
// "screen_skin_name" of the id. Null after a report naming the file (unreadable list) or the type
// (no such type) or when the game's settings make no game (the game reports the key).
[[nodiscard]] std::shared_ptr<MiniGameScreen> create_minigame_screen(ScreenSystem& system, const std::string& type,
                                                                     const std::string& id);

// The type of the mini-game NAME names: "TYPE:ID" names both; a bare id takes the type of the
// first level action of the session's campaign that runs it. Empty when none does.
struct MiniGameName {
    std::string type;
    std::string id;
};
[[nodiscard]] MiniGameName resolve_mini_game_name(ScreenSystem& system, const std::string& name);

// What the campaign and the developer's "--minigame" use: makes the host, sets on_complete as
// its complete callback and pushes it modally. Null (reported) when no game could be made; the
// caller then skips the action.
std::shared_ptr<MiniGameScreen> start_mini_game(ScreenSystem& system, const std::string& type, const std::string& id,
                                                std::function<void()> on_complete);

// The campaign manager's starter: the host with `played` as its complete callback and
// `to_campaign` as its close callback, not pushed (the manager pushes it). Null when no game
// could be made; the manager then stops the level before that action, with an error line.
std::shared_ptr<MiniGameScreen> make_campaign_mini_game(ScreenSystem& system, const std::string& type,
                                                        const std::string& id, std::function<void()> played,
                                                        std::function<void()> to_campaign);

}  // namespace kovra::game::gui
