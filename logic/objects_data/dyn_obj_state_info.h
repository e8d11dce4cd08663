#pragma once
// One state of a dynamic object as a level describes it: the marking place it is bound to, the
// object whose data shows it, where it stands, whether it opens a separate window and the
// movement that leads on to the next state.

#include "base/text/str_dup.h"
#include "logic/geometry/movement_data.h"
#include "logic/geometry/position.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <cstdint>

namespace kovra::game::logic {

struct DynObjStateInfo {
    static constexpr std::uint8_t current_version = 1;
    // The fewest bytes a stored state takes, to check a stored count of states against the
    // bytes left: a version-0 record without names or movement points, whose position and
    // drawing records are of their oldest versions too.
    static constexpr std::size_t oldest_drawing_params_size = 1 + 7 * 4 + 1 + 3 * 4 + 4 * 8;
    static constexpr std::size_t oldest_position_size = 1 + 4 + 4 + 4 + 4 + 4 + 1 + 2 * oldest_drawing_params_size;
    static constexpr std::size_t min_stored_size = 1 + 4 + oldest_position_size + 1 + (1 + 3 * 4);

    // u8 version 1, obj_name, position, separate_window, movement, place_id. A version-0
    // record has no place id and reads as bound to none (-1).
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const DynObjStateInfo&, const DynObjStateInfo&) = default;

    std::int32_t place_id = -1;  // the marking place the state is bound to; -1 none
    BasicStrDup<char> obj_name;  // the object whose data shows this state
    Position position;
    bool separate_window = false;
    MovementData movement;
};

}  // namespace kovra::game::logic
