/*
 * Stores a level's score after the base part of its record and compares it with another result.
 * The base part is read first because it was written first, and when same_kind gives null both
 * comparisons answer false.
 */
#include "core/results/score_level_result.h"

#include "core/results/versioned_value.h"

namespace kovra::game::core {

void ScoreLevelResult::save(io::OStream& out) const
{
    LevelResultBase::save(out);
    save_versioned_value(out, m_score);
}

void ScoreLevelResult::load(io::IStream& in)
{
    LevelResultBase::load(in);
    load_versioned_value(in, m_score);
}

bool ScoreLevelResult::equal_to(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_score == result->m_score;
}

bool ScoreLevelResult::worse_than(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_score < result->m_score;
}

}  // namespace kovra::game::core
