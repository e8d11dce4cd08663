#pragma once
// A developer's check ("debug/@check_level_complete_ability") that every object the task list
// asks for can really be hit with the pointer: at least ten points of its shape's box must find
// it on top. The result is shown in a message box, and closing the box completes the level.

namespace kovra::game::logic {

class GameContext;

// Runs once per level (check_done); an object whose shape is not ready yet abandons the run,
// which then starts again at the next call.
void check_complete_ability(GameContext& game, bool& check_done);

}  // namespace kovra::game::logic
