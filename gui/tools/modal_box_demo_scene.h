#pragma once
// A modal box of the menus drawn headless over a plain screen, as the game shows it: the shade
// over the screen below, the dialog look, title, text and buttons. Skins, pictures and fonts come
// from an assembled data folder (the build's "data").

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// The boxes the demo draws.
enum class ModalBoxDemo {
    remove_player,   // the question before the player "Anna" ("Анна" in Russian) is removed
    level_complete,  // the end of a level: its score, two bonuses, the total and the third place
    best_results,    // the best results table with the skin's default rows
    // The close question as the window's close asks it during the logos: only the start-up
    // resources are in, the loading has not begun.
    close_game_at_start,
};

// 1024 x 768: the box in the language (empty: the data's own).
// Null with the reason in error when the data cannot be read.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_modal_box_demo(const std::string& data_folder,
                                                                     const std::string& language, std::string& error,
                                                                     ModalBoxDemo box = ModalBoxDemo::remove_player);
// 1024 x 768: the options box, windowed, with the game's own cursors, music at 40 and sound at 70
// (written into the user configuration first); without a 3-D display its 3-D box is greyed.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_options_box_demo(const std::string& data_folder,
                                                                       const std::string& language, std::string& error);

}  // namespace kovra::game::gui::demo
