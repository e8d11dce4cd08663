#include "core/results/result_entry.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "core/results/game_score_result.h"
#include "core/results/game_time_result.h"
#include "core/results/score_level_result.h"

#include <typeinfo>

namespace kovra::game::core {

namespace {
// Every kind of result a best-results table may hold is registered here, where the tables are
// read, so that any program that reads them links all the kinds.
const Factory<ScoreLevelResult, 3> score_level_result_factory("class kovra::game::core::ScoreLevelResult");
const Factory<GameScoreResult, 3> game_score_result_factory("class kovra::game::core::GameScoreResult");
const Factory<GameTimeResult, 3> game_time_result_factory("class kovra::game::core::GameTimeResult");
}  // namespace

bool ResultEntry::operator<(const ResultEntry& other) const
{
    return m_result && other.m_result && m_result->worse_than(*other.m_result);
}

bool ResultEntry::ranks_equal(const ResultEntry& other) const
{
    return m_result && other.m_result && typeid(*m_result) == typeid(*other.m_result) &&
           !m_result->worse_than(*other.m_result) && !other.m_result->worse_than(*m_result);
}

void write_result_entry(io::OStream& out, const ResultEntry& entry)
{
    io::write_u32(out, 0);
    io::write_string(out, entry.name());
    io::write_shared(out, entry.result());
}

void read_result_entry(io::IStream& in, ResultEntry& entry)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    std::string name;
    io::read_string(in, name);
    std::shared_ptr<PlayResultI> result;
    io::read_shared(in, result);
    entry = ResultEntry(std::move(name), std::move(result));
}

}  // namespace kovra::game::core
