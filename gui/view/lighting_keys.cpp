/*
 * Keeps the lighting's key bindings in one constant table and hands out a view of it that stays
 * valid throughout the run.
 */
#include "gui/view/lighting_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr Tulo::KeyBinding<LightingKeyAction> lighting_key_table[] = {
    {{platform::letter_key('D'), 0, 0, Tulo::kCheating}, LightingKeyAction::toggle, "show or hide the lighting"},
};

}  // namespace

std::span<const Tulo::KeyBinding<LightingKeyAction>> lighting_keys() { return lighting_key_table; }

}  // namespace kovra::game::gui
