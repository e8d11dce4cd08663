/*
 * Holds the brush editor's key bindings in one constant table and hands it out as a span for the
 * editor to search.
 */
#include "gui/menus/brush_editor_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr Tulo::KeyBinding<BrushEditorKeyAction> brush_editor_key_table[] = {
    {{platform::letter_key('S')}, BrushEditorKeyAction::stop, "stop"},
    // Alt+R is the developer keys' (the tunable constants reloaded).
    {{platform::letter_key('R'), Tulo::kAltHeld, Tulo::kNoModifier}, BrushEditorKeyAction::record, "record"},
    {{platform::letter_key('P')}, BrushEditorKeyAction::play, "play"},
    {{platform::vk_f2, 0, 0, 0, Tulo::kDeveloperKeys}, BrushEditorKeyAction::save, "save the recording"},
    {{platform::vk_f3, 0, 0, 0, Tulo::kDeveloperKeys}, BrushEditorKeyAction::load, "load the recording"},
};

}  // namespace

// The table has static storage, so the span may be kept for the whole run of the program.
std::span<const Tulo::KeyBinding<BrushEditorKeyAction>> brush_editor_keys() { return brush_editor_key_table; }

}  // namespace kovra::game::gui
