#pragma once
// What a material object keeps about its states and tooltips while it is played: the parts
// installed into each state's compound presentation (saved with the object) and how often each
// tooltip action was shown (kept for the run only).

#include "base/base_fwd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovra::game::logic {

struct StateStats {
    std::vector<bool> compound_parts_stats;  // one bit per part of the compound presentation; set: installed

    // u8 version 0, then the bit list: u8 version 0, the counted bits, one byte (0 or 1) each.
    void write(io::OStream& out) const;
    // Versions are not checked; stops at the first failed read, keeping the bits read.
    void read(io::IStream& in);

    friend bool operator==(const StateStats&, const StateStats&) = default;

    // Two version bytes and the bit count.
    static constexpr std::size_t min_stored_size = 1 + 1 + 4;
};

struct TooltipStats {
    std::uint32_t times_num = 0;  // how often it was shown
    bool tooltip_exists = false;  // on screen now
    float close_time = 0.0f;      // the game's play time when it was last closed
};

// The counted records of a state statistics list.
void write_states_stats(io::OStream& out, const std::vector<StateStats>& stats);
void read_states_stats(io::IStream& in, std::vector<StateStats>& stats);

}  // namespace kovra::game::logic
