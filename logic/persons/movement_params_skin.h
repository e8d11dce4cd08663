#pragma once
// Movement magnitudes read from the main skin, through the game rules' skin queries.

#include "base/math/movement.h"

#include <string>

namespace kovra::game::lib {

// The float attributes "accel_abs", "speed_max_abs" and "back_accel_abs" under the skin path;
// 100 each when the skin has none.
[[nodiscard]] MovementParams read_skin_movement_params(const std::string& path);

}  // namespace kovra::game::lib
