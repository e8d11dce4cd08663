#pragma once
// The game with a scripted player at its window: each step it looks at the top screen and
// answers it with window messages, as a player at the mouse and keyboard would, so that a demo
// recorded meanwhile holds that input. It skips the logos, types a new player's name, presses
// "Play", pages through comics and dialogues, clicks the forest's button on the campaign map,
// clicks the objects the level wants (and the persons' tooltip buttons) until the level is won,
// leaves the end screens, and, back on the map, goes to the main menu and the trophy room.

#include "main/game_app.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct HeadlessServices;
}

namespace Tulo {
class MemoryImage;
}

namespace kovra::corvel {
class Control;
}

namespace kovra::game::logic {
class MaterialObj;
}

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
    [[nodiscard]] std::uint64_t level_end_step() const { return m_level_end_step; }
    // The steps at which the run showed "main menu", "map after the level" and "trophy room",
    // each settled, as far as it came.
    [[nodiscard]] const std::map<std::string, std::uint64_t>& marks() const { return m_marks; }
    // The kinds of screen that came to the top, in order, each once per arrival.
    [[nodiscard]] const std::vector<std::string>& met() const { return m_met; }

    // Input as window messages, as a player at the mouse and keyboard gives it; each leaves the
    // steps it set off time to run before the next answer.
    void click(int x, int y);
    void right_click(int x, int y);
    void click_control(const corvel::Control& control);
    void key(std::uint32_t code);
    void type(const std::string& text);
    // Notes the step (a little later, once what is shown has settled) under the name.
    void mark(const std::string& name);
    // No answer for that many steps.
    void wait(std::uint64_t steps);
    // The frame as the window shows it now; null when none can be had.
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> capture_screen();

private:
    void answer(screens::Screen& top);

    platform::HeadlessServices& m_host;
    ScriptedPlay m_play;
    std::uint64_t m_next_step = 0;
    const screens::Screen* m_top = nullptr;  // compared, never used
    const logic::MaterialObj* m_last = nullptr;  // compared, never used
    int m_clicks = 0;
    bool m_name_typed = false;
    bool m_play_pressed = false;
    bool m_left_map = false;
    std::uint64_t m_level_end_step = 0;
    std::uint64_t m_trophy_room_step = 0;
    std::map<std::string, std::uint64_t> m_marks;
    std::vector<std::string> m_met;
    std::vector<std::string> m_answered;  // the dialogue's questions answered once
};

}  // namespace kovra::game::testing
