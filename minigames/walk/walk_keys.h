#pragma once
// The walk's keys: the one table of which key does what in the walk (its hero and its editor
// read it). The arrows steer the hero while they are held, with cheating; Delete takes the
// point at the editor's marker away, once per press.

#include "framework/input/key_binding.h"

#include <cstdint>
#include <span>

namespace kovra::walk {

enum class WalkKeyAction {
    forward,       // Up
    back,          // Down
    turn_left,     // Left
    turn_right,    // Right
    delete_point,  // Delete, in the editor
};

[[nodiscard]] std::span<const Tulo::KeyBinding<WalkKeyAction>> walk_keys();
// The key the table gives the action.
[[nodiscard]] std::uint32_t walk_key(WalkKeyAction action);

}  // namespace kovra::walk
