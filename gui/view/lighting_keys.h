#pragma once
// The level lighting's key on the play screen: the one table of which key does what there (the
// lighting's key handler reads it).

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class LightingKeyAction {
    toggle,  // D, with cheating: the level's lighting shown or hidden
};

[[nodiscard]] std::span<const Tulo::KeyBinding<LightingKeyAction>> lighting_keys();

}  // namespace kovra::game::gui
