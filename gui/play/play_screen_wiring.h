#pragma once
// What a real play screen shows around its desktop: the in-game interface drawn between the
// renderer passes and answering the desktop's questions, the ghost foul with its renderer, the
// fairy's, the tooltips and compound parts the game asks for, the mini-game host of a locked
// object and a person's dialogue (the level paused while either is up, the result handed back),
// the take and lose-life questions, the break menu, pause and mission-failed boxes, and the
// scaling end screen. The play screen owns one for its whole life; without one (tests, demos)
// every hook stays empty and is skipped.

#include "gui/gui_fwd.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class GameScreen;
class Ghost;
class Interface;

class PlayScreenWiring {
public:
    // Fills the screen's desktop hooks and modal makers. The screen outlives the wiring.
    explicit PlayScreenWiring(GameScreen& screen);
    // Empties the desktop's hooks, so nothing reaches a wiring that has gone.
    ~PlayScreenWiring();
    PlayScreenWiring(const PlayScreenWiring&) = delete;
    PlayScreenWiring& operator=(const PlayScreenWiring&) = delete;

    [[nodiscard]] Interface& interface();
    // The desktop's tutor, hooked into its frame step and bad-click handler.
    [[nodiscard]] Tutor& tutor();
    // The interface's "/campaign" button: the running level is saved, then the callback runs.
    void set_on_campaign(std::function<void()> callback);
    // The ghost released by a foul of the kind "ghosts": the newest of the interface's ghost
    // meter; null (reported) when the meter holds none.
    [[nodiscard]] std::shared_ptr<Ghost> take_ghost();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Wires the screen as a real play screen (the wiring is then the screen's).
void wire_play_screen(GameScreen& screen);

}  // namespace kovra::game::gui
