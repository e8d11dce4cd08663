/*
 * Stores a level score as the base record, a version word of 0 and four bytes, and compares
 * scores.
 */
#include "core/score_level_result.h"

#include "base/io/stream_values.h"

namespace kovra::game::core {

void ScoreLevelResult::save(io::OStream& out) const
{
    LevelResultBase::save(out);
    io::write_u32(out, 0);
    io::write_pod<4>(out, m_score);
}

void ScoreLevelResult::load(io::IStream& in)
{
    LevelResultBase::load(in);
    std::uint32_t version = 0;
    io::read_u32(in, version);
    // After a failed read or another version the score keeps its earlier value; with version 1 its
    // bytes stay unread.
    if (in && version == 0)
        io::read_pod<4>(in, m_score);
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
