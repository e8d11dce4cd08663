#pragma once
// The session's registry of game actions as the game data core sees it: post an action without
// payload, and be called on an action. The game rules' registry stands behind it
// (logic/session_game_actions.h); the core sits below the game rules and cannot hold it itself.

#include "core/actions/game_action_poster.h"

#include <functional>

namespace kovra::game::core {

class GameActions : public GameActionPoster {
public:
    using Handler = std::function<void()>;
    // Calls the handler on every later action of the id, in subscription order with the
    // registry's other handlers, for as long as the registry lives.
    virtual void subscribe_action(GameActionId action_id, Handler handler) = 0;
};

}  // namespace kovra::game::core
