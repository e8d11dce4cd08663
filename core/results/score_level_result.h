#pragma once
// The score a player made in one level; a higher score ranks better.

#include "core/results/level_result_base.h"
#include "core/results/one_value_result.h"

#include <functional>

namespace kovra::game::core {

class ScoreLevelResult final : public OneValueResult<LevelResultBase, std::greater<>> {
public:
    ScoreLevelResult() = default;
    ScoreLevelResult(BasicStrDup<char> player_name, BasicStrDup<char> level_id, std::int32_t score)
        : OneValueResult(player_name, level_id)
    {
        m_value = score;
    }

    [[nodiscard]] std::int32_t score() const { return m_value; }
};

}  // namespace kovra::game::core
