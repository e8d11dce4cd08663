#pragma once
// What a mini-game type is: its name, its maker (which builds the game's settings from the table
// "mini_games.xml" with the game's own settings reader, hands over the callbacks the game uses, and
// calls `create`), its test button and panel. Every game's folder makes its own; the registry
// above them all lists them (minigames/registry/mini_game_registry.h).

#include "minigames/common/mini_game_base.h"
#include "base/math/rect2.h"
#include "base/base_fwd.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::minigames {

// What the host gives the games besides their settings. Every callback may be empty (a game
// run by a tool); a game calls only the ones its own rules name.
struct MiniGameServices {
    using Action = corvel::MiniGameSettingsBase::Action;

    corvel::MiniGameSettingsBase::MousePosition mouse_position;
    // Activity and end of the games that post through the settings base (every game but the four
    // below): mini_game_event_1 and mini_game_event_2.
    Action action_23;
    Action action_24;
    // The four games whose settings take their own action callback.
    Action gears_action;
    Action puzzle_action;
    Action pipe_action;
    Action quorbix_action;
    // The pick lock's phases, by its move (0 turn, 1 push): the host posts mini_game_result_0 or
    // mini_game_result_1 when the move changes and mini_game_answer_0 or mini_game_answer_1 when
    // the door handle's warning ends; mini_game_screen_event_2 when a success click ends,
    // mini_game_screen_event_3 when the key is back after a foul.
    std::function<void(int move)> pick_lock_phase_changed;
    std::function<void(int move)> pick_lock_warning_finished;
    Action pick_lock_success_click_finished;
    Action pick_lock_foul_finished;

    // The settings table's file, named when a value in it is bad.
    std::string settings_file;
    // The host screen (not owned); null for a game run without one, which then counts as on top.
    screens::Screen* host_screen = nullptr;
    // The host screen's root control, on which games that show controls place them (the
    // associations' texts); null without a host, and such a game then draws them itself.
    corvel::Control* host_root = nullptr;
    // The cursor manager's query and command for the system cursor (carving hides it over its surface).
    std::function<bool()> system_cursor_shown;
    std::function<void(bool)> show_system_cursor;
    // Where the games' sounds play: the host application's levels; null plays nothing.
    Tulo::AppSoundLevels* sound_levels = nullptr;
    // Where a game may lay things loose (the puzzle's scattered pieces), in the host screen's
    // pixels: inside the frame the host draws over its edge, a little clear of it. Empty: anywhere.
    math::Rect2<int> loose_area;
};

using MiniGameMaker = std::function<std::unique_ptr<corvel::MiniGameBase>(
    const corvel::XmlAttributesReader& table, const std::string& id, const MiniGameServices& services)>;

// What the host's test button does to a game of the type: called with true once per click of
// the test button (the combination lock and the associations check), or with the test check
// button's state (pipe move runs the water while it is on); empty for the types the buttons do
// nothing to.
using MiniGameTestAction = std::function<void(corvel::MiniGameBase& game, bool down)>;

// A button of the host's panel around a game of the type (the radio's knobs and transmitter
// switch), by the name of its skin path's last part. A button acts once per click (called with
// true); one that follows its held state is called with each new state instead, as a telegraph
// key is.
struct MiniGamePanelButton {
    std::string name;
    MiniGameTestAction action;
    bool follows_held_state = false;
};

struct MiniGameType {
    std::string name;
    MiniGameMaker make;
    MiniGameTestAction test = {};
    std::vector<MiniGamePanelButton> panel = {};
};

}  // namespace kovra::minigames
