#pragma once
// The game with a scripted player at its window: each step it looks at the top screen and
// answers it with window messages, as a player at the mouse and keyboard would, so that a demo
// recorded meanwhile holds that input. It skips the logos, types a new player's name, presses
// "Play", pages through comics and dialogues, clicks the forest's button on the campaign map,
// clicks the objects the level wants (and the persons' tooltip buttons) until the level is won,
// leaves the end screens, and, back on the map, goes to the main menu and the trophy room. Where
// the trophy room is the campaign's hub instead of the map, it buys there what its coins cover
// and plays on.
// Asked to play the whole campaign, it opens the map's levels in the campaign's order, solves each
// mini-game by the clicks and drags of its solve (scripted_mini_game_solves.h) and stops on the
// campaign's end screen, the best results. Its input is a player's, but what it aims at is read
// from the game's memory (the objects the level wants and where they lie, the mini-games' states),
// so a recording shows that the game can be played, and the test that replays it checks the end.

#include "main/game_app.h"

#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"
#include "platform/platform_fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::testing {

class ScriptedGamePlayer;

struct ScriptedPlay {
    std::string player_name = "Ann";
    // The campaign map's level button the player opens.
    std::string level_button = "forest";
    // End the run this many steps after the level's end screen shows; 0: go on to the trophy room.
    std::uint64_t stop_after_level = 0;
    // Steps the run goes on in the trophy room.
    std::uint64_t steps_in_trophy_room = 150;
    // The whole campaign: the map's level buttons opened in this order until the campaign's end
    // screen shows; then the trophy room and a gallery (the run ends steps_on_end_screen after
    // the gallery's picture was clicked). Empty: one level.
    std::vector<std::string> campaign_levels;
    std::uint64_t steps_on_end_screen = 100;
    // A person's bonus task is done: its entries are found first, in its order (else a find from
    // the list, confirmed, loses it).
    bool bonus_tasks = false;
    // A safety net: the run ends here whatever is shown.
    std::uint64_t most_steps = 20000;
    // A test's own player, asked first about every screen that is ready for an answer; true: it
    // answered (or chose to wait), and the player's own answer is skipped.
    std::function<bool(ScriptedGamePlayer& player, screens::Screen& top)> answer_first;
    // Ends the run once it answers true.
    std::function<bool(ScriptedGamePlayer& player)> done;
};

class ScriptedGamePlayer final : public GameApp {
public:
    ScriptedGamePlayer(platform::HeadlessServices& host, platform::DisplayServices* display,
                       const GameAppOptions& options, ScriptedPlay play);

    bool ProcessStep() override;
    bool is_finished() override;

    [[nodiscard]] int clicks() const { return m_clicks; }
    // Presses on a person's tooltip button; finds taken at the "Take it?" box (each loses the
    // running bonus task).
    [[nodiscard]] int person_presses() const { return m_person_presses; }
    [[nodiscard]] int confirmed_takes() const { return m_confirmed_takes; }
    [[nodiscard]] std::uint64_t level_end_step() const { return m_level_end_step; }
    // The steps at which the run showed "main menu", "map after the level" and "trophy room",
    // each settled, as far as it came.
    [[nodiscard]] const std::map<std::string, std::uint64_t>& marks() const { return m_marks; }
    // The mini-games solved by their solves, "type:id", in order; the ones that had none.
    [[nodiscard]] const std::vector<std::string>& solved() const { return m_solved; }
    [[nodiscard]] const std::vector<std::string>& unsolvable() const { return m_unsolvable; }
    [[nodiscard]] const std::vector<std::string>& opened_levels() const { return m_opened_levels; }
    // The kinds of screen that came to the top, in order, each once per arrival.
    [[nodiscard]] const std::vector<std::string>& met() const { return m_met; }
    // The trophies bought at the purchase box (their file names), in order.
    [[nodiscard]] const std::vector<std::string>& bought() const { return m_bought; }

    // Input as window messages, as a player at the mouse and keyboard gives it; each leaves the
    // steps it set off time to run before the next answer.
    // A click leaves the steps it set off time to run; a quick one lets the next input come
    // after that many steps instead.
    void click(int x, int y);
    void quick_click(int x, int y, std::uint64_t steps_after);
    void right_click(int x, int y);
    void click_control(const corvel::Control& control);
    // One mouse event at the point (a move carries the buttons held).
    void mouse_input(Tulo::InputKind kind, int button, int x, int y);
    void key(std::uint32_t code);
    void type(const std::string& text);
    // Notes the step (a little later, once what is shown has settled) under the name.
    void mark(const std::string& name);
    // Notes the step under the name as it is given.
    void mark_at(const std::string& name, std::uint64_t step) { m_marks[name] = step; }
    // The step at which the screen now on top came there.
    [[nodiscard]] std::uint64_t top_since() const { return m_top_since; }
    // No answer for that many steps.
    void wait(std::uint64_t steps);
    // The frame as the window shows it now; null when none can be had.
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> capture_screen();

private:
    void answer(screens::Screen& top);
    void answer_map(gui::CampaignScreen& map);
    // The trophy room as the campaign's hub (the map switched off).
    void answer_shop(gui::TrophyScreen& room);
    void answer_mini_game(gui::MiniGameScreen& host);
    // One line of a mini-game's solve (the host script's words) as window messages.
    void run_solve_line(gui::MiniGameScreen& host, const std::string& line);

    platform::HeadlessServices& m_host;
    ScriptedPlay m_play;
    std::uint64_t m_next_step = 0;
    const screens::Screen* m_top = nullptr;  // compared, never used
    std::uint64_t m_top_since = 0;
    const logic::MaterialObj* m_last = nullptr;  // compared, never used
    int m_clicks = 0;
    int m_person_presses = 0;
    int m_confirmed_takes = 0;
    bool m_name_typed = false;
    bool m_play_pressed = false;
    bool m_left_map = false;
    std::uint64_t m_level_end_step = 0;
    std::uint64_t m_trophy_room_step = 0;
    std::map<std::string, std::uint64_t> m_marks;
    std::vector<std::string> m_met;
    std::vector<std::string> m_answered;  // the dialogue's questions answered once
    // The whole campaign: the level buttons clicked, in order.
    std::vector<std::string> m_opened_levels;
    std::uint64_t m_end_screen_step = 0;
    std::uint64_t m_gallery_step = 0;
    // The mini-game host being solved and what is left of its solve.
    const gui::MiniGameScreen* m_solving = nullptr;  // compared, never used
    std::vector<std::string> m_solve_lines;
    std::size_t m_solve_next = 0;
    math::Point2i m_mouse{0, 0};
    std::uint32_t m_buttons = 0;
    std::vector<std::string> m_solved;
    std::vector<std::string> m_unsolvable;
    std::vector<std::string> m_offered;  // the trophies clicked on the sale panel
    std::vector<std::string> m_bought;
};

}  // namespace kovra::game::testing
