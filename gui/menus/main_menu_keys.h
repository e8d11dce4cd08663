#pragma once
// The main menu's keys: the one table of which key does what there (the menu's key handler reads
// it).

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class MainMenuKeyAction {
    brush_effect_editor,  // B, with "debug/@brush_effect_editing": the brush effect's editor
    localize_report,      // D, with cheating: the object names' localisation report written
};

[[nodiscard]] std::span<const Tulo::KeyBinding<MainMenuKeyAction>> main_menu_keys();

}  // namespace kovra::game::gui
