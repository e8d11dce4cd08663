#pragma once
// The screens the main menu opens that other parts of the game make (the player screens,
// options, best results, the campaign map, the trophy room, the galleries), each found by name
// in one table that the program fills. A maker returns its screen for the menu to push (full or
// modal as the menu decides), or pushes it itself and returns null. A name without a maker is
// logged when its button is used, and nothing happens.

#include "gui/menus/modal_box.h"
#include "corvel/corvel_fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kovra::game::gui {

class ScreenSystem;

namespace main_menu_screen {
inline constexpr const char* new_player = "new_player";                // modal; may_cancel, on_name
inline constexpr const char* select_player = "select_player";          // modal; logs the player in itself
inline constexpr const char* options = "options";                      // modal; on_answer (owner pops)
inline constexpr const char* best_results = "best_results";            // modal
inline constexpr const char* campaign = "campaign";                    // full; start_current_level
inline constexpr const char* trophy_room = "trophy_room";              // full; trophy_mode, continue_saved_game
inline constexpr const char* galleries_manager = "galleries_manager";  // full
inline constexpr const char* gallery = "gallery";                      // full; chapter (-1: every chapter)
}  // namespace main_menu_screen

// What the menu passes to a maker; each screen reads the fields named beside its name above.
struct MainMenuScreenRequest {
    bool may_cancel = false;
    bool start_current_level = false;
    int trophy_mode = 0;  // 0 view, 1 campaign
    bool continue_saved_game = false;
    int chapter = -1;
    std::function<void(const std::string&)> on_name;
    std::function<void(ButtonId)> on_answer;
};

using MainMenuScreenMaker =
    std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, const MainMenuScreenRequest& request)>;

struct MainMenuScreens {
    std::map<std::string, MainMenuScreenMaker> makers;
    // Whether some gallery picture exists over all chapters; the gallery button is disabled
    // while it answers false or is missing.
    std::function<bool()> gallery_has_pictures;
};

}  // namespace kovra::game::gui
