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

// What the program hears of its first screens: "logos" and "main menu" as each is made, the
// menu itself once made, and the menu's "Play level" button.
struct FirstScreenHooks {
    std::function<void(const std::string&)> noted;
    std::function<void(screens::Screen&)> menu_made;
    std::function<void()> play_level;
};

[[nodiscard]] gui::FirstScreens first_screens(corvel::App& app, FirstScreenHooks hooks);

}  // namespace kovra::game
