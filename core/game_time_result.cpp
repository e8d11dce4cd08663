/*
 * Saves, loads and ranks a result by its time alone, a longer time being the worse one.
 */
#include "core/game_time_result.h"

#include "base/io/stream_values.h"

namespace kovra::game::core {

void GameTimeResult::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    io::write_pod<4>(out, m_time);
}

void GameTimeResult::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    // Any other version leaves m_time as it was.
    if (in && version == 0)
        io::read_pod<4>(in, m_time);
}

bool GameTimeResult::equal_to(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    return result && m_time == result->m_time;
}

bool GameTimeResult::worse_than(const PlayResultI& other) const
{
    const auto* result = same_kind(*this, other);
    // Strictly greater, so of two equal times neither is worse than the other.
    return result && m_time > result->m_time;
}

}  // namespace kovra::game::core
