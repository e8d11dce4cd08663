#pragma once
// The score of a whole game; a higher score ranks better.

#include "core/results/one_value_result.h"

#include <functional>

namespace kovra::game::core {

class GameScoreResult final : public OneValueResult<PlayResultI, std::greater<>> {
public:
    GameScoreResult() = default;
    explicit GameScoreResult(std::int32_t score) { m_value = score; }

    [[nodiscard]] std::int32_t score() const { return m_value; }
};

}  // namespace kovra::game::core
