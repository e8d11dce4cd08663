#pragma once
// The screens a run starts with: the logo screen (its fading times set here) and the main menu
// with its table of the screens it opens that the rest of the game makes.

#include "gui/menus/main_menu_makers.h"
#include "gui/session/session_controller.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <string>

namespace kovra::game {

// What the program hears of its first screens: "logos" and "main menu" as each is made, and the
// menu itself once made (before it is shown).
struct FirstScreenHooks {
    std::function<void(const std::string&)> noted;
    std::function<void(screens::Screen&)> menu_made;
};

[[nodiscard]] gui::FirstScreens first_screens(corvel::App& app, FirstScreenHooks hooks);

// The makers of the screens the main menu opens: the player boxes, options, best results, the
// campaign map, the trophy room and the galleries; they read the session of the menu's system.
[[nodiscard]] gui::MainMenuScreens main_menu_screens(gui::ScreenSystem& menu_system);

}  // namespace kovra::game
