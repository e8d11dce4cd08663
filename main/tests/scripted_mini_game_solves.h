#pragma once
// How the scripted player solves a mini-game at the mouse: the lines of a host script ("click X
// Y", "down", "move X Y", "up", "wait MS", "test", "button down|up", "panel NAME down|up", "key
// CODE down|up"), each at a screen position. The clicks are a player's, but where to click is read
// from the game's memory, not from the screen: the boards dealt at random from the game's own
// state (the pipes' rotations, the puzzle pieces' homes and where they lie, the rotation tiles'
// turns, the quorbix cells), the pick lock from its key's hidden target angle and depth, which a
// player finds by feel, and the radio from its target wave. The others follow the solve kept
// beside their tests (minigames/testing/scripted_solves.txt), whose positions come from their
// layout and level files. So a recording proves that the game can be played at the mouse, not
// that a player could see the answer: a re-recording is checked by the test's own end state.

#include "gui/gui_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::testing {

// The solve's lines for the game on the host; empty when there is none.
[[nodiscard]] std::vector<std::string> mini_game_solve(const gui::MiniGameScreen& host);

// What the game asks next once its solve has run, read from its memory (the radio's next symbol
// of its message, the pick lock's next move toward its hidden target); empty when nothing.
[[nodiscard]] std::vector<std::string> mini_game_solve_more(const gui::MiniGameScreen& host);

// A line on how far the game has come, for the recording's trace.
[[nodiscard]] std::string mini_game_state(const gui::MiniGameScreen& host);

}  // namespace kovra::game::testing
