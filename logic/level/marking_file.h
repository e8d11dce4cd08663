#pragma once
// The body of a level's marking file, after the object stream header: the file version, the
// places, the two lists of dynamic objects saved with them and the next free place id. Files
// of every older version read; the writer always writes the newest.
//
// Version history: 0 has two lists of raw items before the places, 2 two lists of u32 after
// them (all dropped on reading); 3 adds the dynamic-object lists, 4 the next place id.

#include "logic/objects/place.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

namespace kovra::game::logic {

struct MarkingFile {
    static constexpr std::uint8_t current_version = 4;

    std::uint8_t version = current_version;         // as read; the writer ignores it
    std::list<Place> places;
    std::vector<DynObjInfo> dyn_obj_infos;          // the working list of the editor
    std::vector<DynObjInfo> xml_dyn_obj_infos;      // the description list it was made from
    std::optional<std::uint32_t> next_place_id;     // absent in files before version 4
};

// Writes version 4: places, working list, description list, next place id.
void write_marking_file(io::OStream& out, const std::list<Place>& places, const std::vector<DynObjInfo>& dyn_obj_infos,
                        const std::vector<DynObjInfo>& xml_dyn_obj_infos, std::uint32_t next_place_id);

// Reads any version (later than 4: as 4). Counts that the bytes left cannot hold fail the
// stream before anything is allocated; each list stops at the first record after which the
// stream has failed, keeping what was read. A stream with an exception mask throws
// kovra::io::Failure there instead.
[[nodiscard]] MarkingFile read_marking_file(io::IStream& in);

}  // namespace kovra::game::logic
