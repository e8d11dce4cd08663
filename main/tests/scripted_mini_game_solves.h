#pragma once
// How the scripted player solves a mini-game at the mouse: the lines of a host script ("click X
// Y", "down", "move X Y", "up", "wait MS", "test", "button down|up", "panel NAME down|up", "key
// CODE down|up"), each at a screen position. Games that deal their board at random are solved from
// the board the screen shows (the pieces where they are drawn, the places their layout file gives);
// the others by the solve kept beside their tests (minigames/testing/scripted_solves.txt), whose
// positions come from their layout and level files.

#include "gui/gui_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::testing {

// The solve's lines for the game on the host; empty when there is none.
[[nodiscard]] std::vector<std::string> mini_game_solve(const gui::MiniGameScreen& host);

// What the game asks next once its solve has run, read from what it shows (the radio's next
// symbol of its message); empty when nothing.
[[nodiscard]] std::vector<std::string> mini_game_solve_more(const gui::MiniGameScreen& host);

// A line on how far the game has come, for the recording's trace.
[[nodiscard]] std::string mini_game_state(const gui::MiniGameScreen& host);

}  // namespace kovra::game::testing
