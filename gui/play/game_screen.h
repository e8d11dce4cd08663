#pragma once
// The screen on which a hidden-object level is played. It owns the play desktop, which covers the
// whole screen and does the level's work; the screen prepares the level on its first update
// step, keeps the level's music playing, pauses the game when the application loses the focus,
// and opens and answers the break menu, the pause screen and the mission-failed screen that the
// desktop asks for (their makers are handed in: the menus are built elsewhere).

#include "gui/desktop/desktop_host.h"
#include "gui/level/level_files.h"
#include "gui/session/game_basic_screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

class GameDesktop;
class PlayScreenWiring;

// The modal screens the play screen opens, each made with its answer callback (the button id).
// An empty maker leaves the game running and logs that the screen is missing.
struct GameScreenModals {
    using Maker = std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, std::function<void(int)> answer)>;
    Maker break_menu;      // answers: 0 "/exit", 1 "/continue", 2 "/options"
    Maker pause;           // any answer resumes
    Maker mission_failed;  // answers: 0 "/restart", else back to the campaign
    Maker options;         // any answer closes it
};

class GameScreen final : public BasicScreen, public DesktopHost {
public:
    GameScreen(ScreenSystem* system, LevelFiles level);
    // Sends game action `game_screen_closing`, then the desktop goes (saving a running campaign level).
    ~GameScreen() override;

    void set_modals(GameScreenModals modals);
    void set_on_level_complete(std::function<void()> callback);
    void set_on_level_end(std::function<void()> callback);
    void set_on_mission_failed(std::function<void()> callback);
    // The interface's "/campaign" button: the running level is saved, then the callback runs
    // (kept until the interface's wiring comes; never called on a screen without one).
    void set_on_campaign(std::function<void()> callback);
    [[nodiscard]] const std::function<void()>& campaign_callback() const;
    // How many screens the break menu's "Exit" takes away under it: the level and the campaign map
    // it was opened from (2); a level started straight over the main menu takes itself alone (1).
    void set_exit_pop_count(int count);
    [[nodiscard]] GameDesktop& desktop();
    // The interface, fouls and boxes around the desktop; it goes before the desktop does.
    void set_wiring(std::unique_ptr<PlayScreenWiring> wiring);
    [[nodiscard]] PlayScreenWiring* wiring() const;

    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;

    // The desktop's pause, menu and mission-failed callbacks.
    void show_pause_screen();
    void show_break_screen();
    void show_mission_failed_screen();
    void on_break_screen_button(int button);
    void on_mission_failed_button(int button);

    // DesktopHost.
    [[nodiscard]] core::Session& session() override;
    [[nodiscard]] std::uint32_t tick_time_ms() const override;
    [[nodiscard]] bool desktop_on_top() const override;
    void request_pop(int count) override;
    [[nodiscard]] CursorManager* cursor_manager() override;
    void show_system_cursor(bool visible) override;
    void play_sound(const std::string& path) override;
    void stop_music() override;
    [[nodiscard]] corvel::AppHost* app_host() const override;
    [[nodiscard]] bool developer_keys_on() const override;
    // The game application's display.
    [[nodiscard]] Tulo::DDInterface* display() const override;
    [[nodiscard]] std::unique_ptr<DesktopEditor> make_level_editor(GameDesktop& desktop) override;

private:
    struct Impl;
    core::Session* m_session;  // the session controller's; set before the desktop is built
    std::unique_ptr<Impl> m_impl;
};

// Makes the play screen of a level of the demo data for the logged-in player, wires it with its
// interface, fouls and boxes, and pushes it through the session controller. Null (logged) without
// a controller or a logged-in player.
std::shared_ptr<GameScreen> start_level(ScreenSystem& system, const std::string& level_id);

}  // namespace kovra::game::gui
