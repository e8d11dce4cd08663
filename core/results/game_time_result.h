#pragma once
// The time of a whole game; a shorter time ranks better. Only streams make one with a time.

#include "core/results/one_value_result.h"

#include <functional>

namespace kovra::game::core {

class GameTimeResult final : public OneValueResult<PlayResultI, std::less<>> {};

}  // namespace kovra::game::core
