#pragma once
// A marking place: a spot of a level where an object may stand, with its id, its key words,
// the object standing there with its positions (one per state of the dynamic object that
// carries the place, else one) and two flags. Level markings keep them in their files.

#include "logic/geometry/position.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects_data/keys_holder.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::logic {

// The current state index of the dynamic object with the given id, or nothing when the level
// has no such object. The game answers it; places ask it for the position they show now.
using DynObjStateLookup = std::function<std::optional<std::size_t>(const std::string& id)>;

class Place {
public:
    static constexpr std::uint32_t no_id = 0xFFFFFFFF;
    static constexpr std::uint8_t current_version = 5;
    // The fewest bytes a stored place takes (a version-0 record without texts, positions or
    // keys), to check a stored count of places against the bytes left.
    static constexpr std::size_t min_stored_size = 1 + 4 + 4 + 4 + 4 + 8 + 1 + 4;

    Place() = default;
    // A free-standing place with one position.
    Place(std::uint32_t id, const Position& position);
    // A place carried by a dynamic object: one copy of the position per state of the object.
    Place(std::uint32_t id, const std::string& parent_id, std::size_t parent_state_count, const Position& position);

    // u8 version 5, id, keys, the creation record, editor_flag, obj_everpresent.
    void write(io::OStream& out) const;
    // Versions 0 to 5 (later ones read as 5); what an older version lacks keeps its default.
    // A failed stream leaves what was read so far.
    void read(io::IStream& in);

    // The position shown now: the first one without a parent, else the one of the parent's
    // current state. A missing parent, a state beyond the positions or a place without
    // positions is a failed expectation and gives the first position (or a default one).
    [[nodiscard]] Position position(const DynObjStateLookup& parent_state) const;
    // Like position, but when the parent is missing asks the developer (a message box) whether
    // to unbind the place; Yes unbinds it. Never fails.
    Position check_parent_id(const DynObjStateLookup& parent_state);

    // Binds the place to a dynamic object of the given id and state count: one position per
    // state, new ones copies of the first. An empty parent_id unbinds: only the first stays.
    void set_parent(const std::string& parent_id, std::size_t parent_state_count);
    void clear_parent() { set_parent({}, 0); }

    [[nodiscard]] std::uint32_t id() const { return m_id; }
    void set_id(std::uint32_t id) { m_id = id; }
    [[nodiscard]] const KeysHolder& keys() const { return m_keys; }
    [[nodiscard]] KeysHolder& keys() { return m_keys; }
    [[nodiscard]] const ObjCreationData& obj_creation_data() const { return m_obj_creation_data; }
    [[nodiscard]] ObjCreationData& obj_creation_data() { return m_obj_creation_data; }
    [[nodiscard]] bool editor_flag() const { return m_editor_flag; }
    void set_editor_flag(bool flag) { m_editor_flag = flag; }
    [[nodiscard]] bool obj_everpresent() const { return m_obj_everpresent; }
    void set_obj_everpresent(bool everpresent) { m_obj_everpresent = everpresent; }

    [[nodiscard]] const ObjCreationData::Name& obj_name() const { return m_obj_creation_data.obj_name; }
    void set_obj_name(ObjCreationData::Name name) { m_obj_creation_data.obj_name = name; }
    [[nodiscard]] const std::string& parent_id() const { return m_obj_creation_data.parent_id; }
    [[nodiscard]] const std::vector<Position>& positions() const { return m_obj_creation_data.positions; }
    [[nodiscard]] std::vector<Position>& positions() { return m_obj_creation_data.positions; }

    friend bool operator==(const Place&, const Place&) = default;

private:
    void read_before_version5(io::IStream& in, std::uint8_t version);

    std::uint32_t m_id = no_id;
    KeysHolder m_keys;
    ObjCreationData m_obj_creation_data;
    bool m_editor_flag = true;  // set by the level editor; kept, never read by the game
    bool m_obj_everpresent = false;  // the object is never thinned out by the task generators
};

}  // namespace kovra::game::logic
