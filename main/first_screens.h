#pragma once
// The screens the program shows before the menus of the game exist: the demo logos faded in and
// out, and, as the main menu, the demo skin's screen with its sparks (ShellDemoMenu).

#include "gui/session/session_controller.h"

#include <functional>
#include <string>

namespace kovra::corvel {
class App;
}

namespace kovra::game {

// noted hears "logos" and "main menu" as each is made.
[[nodiscard]] gui::FirstScreens first_screens(corvel::App& app, std::function<void(const std::string&)> noted);

}  // namespace kovra::game
