/*
 * Stores a player name and a level id behind a version word of 0; on a failed stream or another
 * version, load returns before it touches either name.
 */
#include "core/results/level_result_base.h"

#include "base/io/stream_values.h"

#include <cstring>

namespace kovra::game::core {

void LevelResultBase::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    for (const BasicStrDup<char> text : {m_player_name, m_level_id})
        out.write_string(text.c_str(), std::strlen(text.c_str()));
}

void LevelResultBase::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    if (!in || version != 0)
        return;
    io::read_pooled_string(in, m_player_name);
    io::read_pooled_string(in, m_level_id);
}

}  // namespace kovra::game::core
