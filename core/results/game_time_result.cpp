/*
 * Stores the time of a game through the versioned-value helpers and ranks it: 95 is worse than 80,
 * and against a result of another class both comparisons answer false.
 */
#include "core/results/game_time_result.h"

#include "core/results/versioned_value.h"

namespace kovra::game::core {

void GameTimeResult::save(io::OStream& out) const
{
    save_versioned_value(out, m_time);
}

void GameTimeResult::load(io::IStream& in)
{
    load_versioned_value(in, m_time);
}

bool GameTimeResult::equal_to(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_time == result->m_time;
}

bool GameTimeResult::worse_than(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_time > result->m_time;
}

}  // namespace kovra::game::core
