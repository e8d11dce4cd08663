/*
 * Stores the score of a game through the versioned-value helpers and ranks it: 900 is worse than
 * 1200, and against a result of another class both comparisons answer false.
 */
#include "core/results/game_score_result.h"

#include "core/results/versioned_value.h"

namespace kovra::game::core {

void GameScoreResult::save(io::OStream& out) const
{
    save_versioned_value(out, m_score);
}

void GameScoreResult::load(io::IStream& in)
{
    load_versioned_value(in, m_score);
}

bool GameScoreResult::equal_to(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_score == result->m_score;
}

bool GameScoreResult::worse_than(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_score < result->m_score;
}

}  // namespace kovra::game::core
