#pragma once
// Which object stands on a marking place and how it is created: its name, shadow, positions,
// parent dynamic object, light and score group. Places and material objects embed it in
// their own records through write and read.

#include "base/math/vector2.h"
#include "base/text/str_dup.h"
#include "logic/geometry/position.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::logic {

class Place;

class ObjCreationData {
public:
    using Name = BasicStrDup<char>;
    static constexpr std::uint8_t current_version = 1;

    ObjCreationData() = default;
    ObjCreationData(Name obj_name, Name shadow_name, math::Vector2f shadow_shift, const std::vector<Position>& positions,
                    std::string parent_id, bool lit, std::uint32_t score_group);
    // The place's record with the given object on it, every position in the given window
    // (how the task generators put a chosen object on a free place).
    ObjCreationData(Name obj_name, const Place& place, std::uint32_t window);

    // Replaces parent_id and positions (places that stand on a dynamic object).
    void set_parent(std::string parent_id, const std::vector<Position>& positions);
    // The first position; an empty list is a failed expectation and gives a default position.
    [[nodiscard]] const Position& first_position() const;

    // u8 version 1, obj_name, shadow_name, shadow_shift, parent_id, positions, lit, score_group.
    // Version 0 carries one more position before parent_id, used when the list is empty.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const ObjCreationData&, const ObjCreationData&) = default;

    Name obj_name;                    // key of the object data; empty when nothing is placed
    Name shadow_name;                 // presentation id of the shadow; empty when none
    math::Vector2f shadow_shift;      // added to the shadow's place
    std::vector<Position> positions;  // one per state of the parent dynamic object, else one
    std::string parent_id;            // id of the carrying dynamic object; empty when none
    bool lit = false;                 // the light source starts switched on
    std::uint32_t score_group = 0;    // the campaign's score group applied on taking
};

}  // namespace kovra::game::logic
