#pragma once
// The score of a whole game; a higher score ranks better.

#include "core/results/play_result.h"

#include <cstdint>

namespace kovra::game::core {

class GameScoreResult final : public PlayResultI {
public:
    GameScoreResult() = default;
    explicit GameScoreResult(std::int32_t score) : m_score(score) {}

    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    [[nodiscard]] bool equal_to(const PlayResultI& other) const override;
    [[nodiscard]] bool worse_than(const PlayResultI& other) const override;

    [[nodiscard]] std::int32_t score() const { return m_score; }

private:
    std::int32_t m_score = 0;
};

}  // namespace kovra::game::core
