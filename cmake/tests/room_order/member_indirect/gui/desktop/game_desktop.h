#pragma once
// The play desktop, whose editor part lives in a room above it.

namespace kovra::game {

class GameDesktop {
public:
    void toggle_editor_mode();
};

}  // namespace kovra::game
