#pragma once
// A static object: a material object showing the presentation of its current state, with no
// behaviour of its own.

#include "logic/objects/material_obj.h"

namespace kovra::game::logic {

class StaticObj : public MaterialObj {
public:
    StaticObj() = default;
    StaticObj(const StaticObj&) = default;

    // The material object's record, then u8 version 0 (any version loads).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] std::vector<Position> positions() const override { return own_or_state_positions(); }
    void for_each_position(const PositionFunc& function) override { visit_own_and_state_positions(function); }
    [[nodiscard]] BasicStrDup<char> own_presentation_name() const override { return state_presentation_name(); }
};

}  // namespace kovra::game::logic
