#pragma once
// The keys every screen answers (its root control reads them): the one table of which key does
// what. Return goes forward (a box's OK), Escape back; Alt+Return is the application base's.

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::corvel {

enum class ScreenKeyAction {
    forward,  // Return: the screen's on_forward
    back,     // Escape: the screen's on_back
};

[[nodiscard]] std::span<const Tulo::KeyBinding<ScreenKeyAction>> screen_keys();

}  // namespace kovra::corvel
