#pragma once
// The layout editor's keys on every screen, while "app/@use_visual_property_holders" switches the
// editor on: the one table of which key does what (the shell reads it).

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::corvel {

enum class LayoutEditorKeyAction {
    holders,          // Ctrl+H: the editable holders shown or hidden
    property_window,  // F9: the property window shown, or hidden with the changes saved
};

[[nodiscard]] std::span<const Tulo::KeyBinding<LayoutEditorKeyAction>> layout_editor_keys();

}  // namespace kovra::corvel
