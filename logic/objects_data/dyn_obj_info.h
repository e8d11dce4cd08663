#pragma once
// One dynamic object as a level describes it: its name and id, its states, its lock and key and
// its mini-game. The level marking keeps a list of these; the game makes a dynamic object from
// each one when the level starts.

#include "base/text/str_dup.h"
#include "logic/objects_data/dyn_obj_state_info.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::logic {

struct DynObjInfo {
    // The fewest bytes a stored description takes (no texts, no states), to check a stored
    // count of descriptions against the bytes left.
    static constexpr std::size_t min_stored_size = 1 + 4 + 4 + 4 + 1 + 4 + 4 + 4;

    // u8 version 0, name, id, the counted states, locked, key_name, mini_game_type,
    // mini_game_id. The version is not checked on reading. A count of states that the bytes
    // left cannot hold fails the stream; the states read before a failure stay.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    // The same pooled name, then every other field in order; states pairwise in order.
    friend bool operator==(const DynObjInfo&, const DynObjInfo&) = default;

    BasicStrDup<char> name;  // the name the dynamic object gets as a level object
    std::string id;          // the "/@id" of its entry in the level description
    std::vector<DynObjStateInfo> states;
    bool locked = false;  // starts locked and opens with the key key_name
    std::string key_name;
    std::string mini_game_type;
    std::string mini_game_id;  // the object has a mini-game only when both texts are set
};

// A list of descriptions in the object stream's list form: u32 count, then each record. A count
// that the bytes left cannot hold fails the stream before anything is allocated.
void write_dyn_obj_infos(io::OStream& out, const std::vector<DynObjInfo>& infos);
void read_dyn_obj_infos(io::IStream& in, std::vector<DynObjInfo>& infos);

}  // namespace kovra::game::logic
