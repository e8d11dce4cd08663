/*
 * Keeps the layout editor's key table and hands it out as a view without copying; the table has
 * static storage, so the returned span stays valid for the whole run.
 */
#include "corvel/shell/layout_editor_keys.h"

#include "platform/window_messages.h"

namespace kovra::corvel {

namespace {

constexpr Tulo::KeyBinding<LayoutEditorKeyAction> layout_editor_key_table[] = {
    {{platform::letter_key('H'), Tulo::kCtrlHeld, Tulo::kCtrlHeld, Tulo::kLayoutEditor}, LayoutEditorKeyAction::holders,
     "show or hide the holders"},
    {{platform::vk_f9, 0, 0, Tulo::kLayoutEditor}, LayoutEditorKeyAction::property_window, "show or hide the property window"},
};

}  // namespace

std::span<const Tulo::KeyBinding<LayoutEditorKeyAction>> layout_editor_keys() { return layout_editor_key_table; }

}  // namespace kovra::corvel
