#pragma once
// The game's private state that its source files share.

#include "logic/game/game.h"

namespace kovra::game::logic {

struct Game::Impl {
    bool check_done = false;  // the completion check has run for this level
};

}  // namespace kovra::game::logic
