#pragma once
// What the program's summary line calls the screens a run brought to the top: the story screens,
// the campaign map, levels, mini-games, the trophy room, galleries and the menus' boxes. The
// first screens (logos, loading, main menu) and the close question are noted where they start.

#include "corvel/corvel_fwd.h"

#include <string>

namespace kovra::game {

// The kind of the screen ("comic", "map", "level", "mini-game TYPE", ...); empty for a screen the
// summary does not name (the first screens, passing boxes).
[[nodiscard]] std::string shown_screen_kind(const screens::Screen& screen);

// True when what is already listed names the kind: the kind itself, or the kind with more said
// about it ("level forest" for "level", "mini-game pipe:pipe_demo" for "mini-game pipe").
[[nodiscard]] bool names_kind(const std::string& listed, const std::string& kind);

}  // namespace kovra::game
