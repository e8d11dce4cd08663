#pragma once
// The screens a run starts with: the logo screen (its fading times set here) and the main menu
// with its table of the screens it opens that the rest of the game makes.

#include "gui/menus/main_menu_makers.h"
#include "gui/session/session_controller.h"

#include <functional>
#include <string>

namespace kovra::corvel {
class App;
}

namespace kovra::game {

// noted hears "logos" and "main menu" as each is made.
[[nodiscard]] gui::FirstScreens first_screens(corvel::App& app, std::function<void(const std::string&)> noted);

// The makers of the screens the main menu opens. Until the campaign map exists, "campaign"
// starts the demo level for the logged-in player.
[[nodiscard]] gui::MainMenuScreens main_menu_screens();

}  // namespace kovra::game
