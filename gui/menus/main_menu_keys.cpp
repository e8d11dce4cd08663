/*
 * Holds the main menu's key bindings in one constant table, which main_menu_keys() hands out as a
 * span; the table has static storage, so the span stays valid.
 */
#include "gui/menus/main_menu_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr Tulo::KeyBinding<MainMenuKeyAction> main_menu_key_table[] = {
    {{platform::letter_key('B'), 0, 0, Tulo::kBrushEffectEditing}, MainMenuKeyAction::brush_effect_editor,
     "open the brush effect's editor"},
    {{platform::letter_key('D'), 0, 0, Tulo::kCheating}, MainMenuKeyAction::localize_report,
     "write the localisation report"},
};

}  // namespace

std::span<const Tulo::KeyBinding<MainMenuKeyAction>> main_menu_keys() { return main_menu_key_table; }

}  // namespace kovra::game::gui
