/*
 * Moves a level through its actions strictly in order and stores that state as a fixed-size
 * record, whose write and read must keep the same field order.
 */
#include "core/campaign/level_info.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "core/campaign/campaign_config.h"

namespace kovra::game::core {

LevelInfo::LevelInfo() : score(score_initial_infinity.value() ? infinite_initial_score : 0) {}

void LevelInfo::advance(std::uint32_t action_index, std::uint32_t action_count)
{
    if (action_index != action_index_) {
        report_expectation("action_index == action_index_");
        return;
    }
    // With action_count 3, finishing index 2 raises the index to 3 and completes the level.
    ++action_index_;
    if (action_index_ == action_count)
        complete = true;
}

void LevelInfo::write(io::OStream& out) const
{
    // The widths add up to 1 + 1 + 4 + 4 + 4 = 14, which must stay equal to
    // level_info_stored_size.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, complete);
    io::write_pod<4>(out, score);
    io::write_pod<4>(out, time);
    io::write_pod<4>(out, action_index_);
}

void LevelInfo::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<1>(in, complete);
    io::read_pod<4>(in, score);
    io::read_pod<4>(in, time);
    io::read_pod<4>(in, action_index_);
}

}  // namespace kovra::game::core
