#pragma once
// The score a player made in one level; a higher score ranks better.

#include "core/results/level_result_base.h"

#include <cstdint>

namespace kovra::game::core {

class ScoreLevelResult final : public LevelResultBase {
public:
    ScoreLevelResult() = default;
    ScoreLevelResult(BasicStrDup<char> player_name, BasicStrDup<char> level_id, std::int32_t score)
        : LevelResultBase(player_name, level_id), m_score(score) {}

    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    [[nodiscard]] bool equal_to(const PlayResultI& other) const override;
    [[nodiscard]] bool worse_than(const PlayResultI& other) const override;

    [[nodiscard]] std::int32_t score() const { return m_score; }

private:
    std::int32_t m_score = 0;
};

}  // namespace kovra::game::core
