#pragma once
// The key that ends a wait (the pause screen's): the one table of which key does what there (the
// wait's control, DummyAnyKeyScreenControl, reads it; a left click ends the wait too).

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class WaitKeyAction {
    end_wait,  // Space
};

[[nodiscard]] std::span<const Tulo::KeyBinding<WaitKeyAction>> wait_keys();

}  // namespace kovra::game::gui
