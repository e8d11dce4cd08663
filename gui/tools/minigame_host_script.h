#pragma once
// Plays a mini-game's input script on its host screen, as the player's window messages bring it.
// One command a line ('#' starts a comment): "move X Y", "click X Y", "rclick X Y", "down", "up",
// "rdown", "rup", "key CODE down|up", "wait MS", "test" (the test button pressed and released;
// pipe move's test check button checked and cleared), "button down|up" (the same, half),
// "panel NAME down|up" (a button of the host's panel). Each command but "wait" is followed by one
// update step of the screen system; "wait" runs the steps that cover that many milliseconds.
// The mini-game host demo and the campaign's end-to-end play share it.

#include "framework/input/input_event.h"

#include "base/math/point2.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <functional>

#include <string>

namespace kovra::game::gui::demo {

class MiniGameHostScript {
public:
    // frame_ms: the length of one update step (the application's tick), for "wait". step runs
    // one update step; without one the screen system's own tick.
    MiniGameHostScript(ScreenSystem& system, MiniGameScreen& host, int frame_ms, std::function<void()> step = {});

    // Runs the steps.
    void frames(int count);
    // One line; false with `error` set ("line N ...") on a line it does not understand.
    [[nodiscard]] bool command(const std::string& line, int number, std::string& error);
    // Every line of the script in order; false at the first line not understood.
    [[nodiscard]] bool run(const std::string& script, std::string& error);
    // A left click at the point, as "click X Y".
    void click(math::Point2i at);

private:
    void move(int x, int y);
    void mouse(Tulo::InputKind kind, int button);
    void press_test(bool down);

    ScreenSystem& m_system;
    MiniGameScreen& m_host;
    int m_frame_ms;
    std::function<void()> m_step;
    math::Point2i m_at{0, 0};
};

}  // namespace kovra::game::gui::demo
