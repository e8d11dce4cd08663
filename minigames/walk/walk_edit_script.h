#pragma once
// Replays a recorded editing session on a walk game, so that the level's walls and enemy paths
// are made by the editor itself and the data files can be made again at any time. One command
// per line ('#' starts a comment); coordinates are screen pixels:
//   edit obstacles|enemies    the editor's mode
//   flag 0|1                  the segment flag (whether new walls block sight)
//   click X Y | rclick X Y    press and release a button at the point
//   drag X1 Y1 X2 Y2          press at the first point, move to the second, release
//   key CODE down|up          a key (virtual-key code) changes state, then one update
//   rotations [A T]...        the look-around turns (radians, seconds) of the selected point
//   closed 0|1                whether the selected path is a loop
//   save                      writes the walls, the paths and "hero.txt"
// The game is put in edit mode first; every command is followed by one update.

#include "corvel/events/input.h"

#include "base/math/point2.h"

#include <string>

namespace kovra::walk {

class Walk;

class WalkEditScript {
public:
    // The game must take its mouse position from mouse() (the maker's mouse callback).
    explicit WalkEditScript(Walk& game);

    // False, with the line's number and text in `error`, at the first line not understood or a
    // save that fails.
    bool run(const std::string& script, std::string& error);
    [[nodiscard]] math::Point2i mouse() const { return m_mouse; }

private:
    bool command(const std::string& line);
    void update();

    Walk& m_game;
    corvel::Input m_input;
    math::Point2i m_mouse;
};

}  // namespace kovra::walk
