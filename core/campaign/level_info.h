#pragma once
// How far one level of the campaign has come: done or not, the next action, its score and
// play time. Kept per level by the progress of each campaign kind.

#include "base/base_fwd.h"

#include <cstdint>

namespace kovra::game::core {

struct LevelInfo {
    // Not complete, at its first action (index 0), time 0; score 0, or 1,000,000,000 with "debug/@score_initial_infinity".
    LevelInfo();

    // When action_index is the next action, moves past it and completes the level after
    // its last action; otherwise reports and changes nothing.
    void advance(std::uint32_t action_index, std::uint32_t action_count);

    // Stored form (14 bytes): u8 version 0, u8 complete, i32 score, f32 time, u32 action index.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;

    bool complete = false;
    std::uint32_t action_index_ = 0;
    std::int32_t score = 0;
    float time = 0.0f;
};

inline constexpr std::size_t level_info_stored_size = 14;

}  // namespace kovra::game::core
