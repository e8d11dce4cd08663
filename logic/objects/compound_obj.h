#pragma once
// A compound object: completed step by step, each click with the right item in the player's
// possession using the item up and showing the next presentation, until no step is left.

#include "base/text/str_dup.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects/material_obj.h"

#include <vector>

namespace kovra::game::logic {

class CompoundObj : public MaterialObj {
public:
    CompoundObj() = default;
    CompoundObj(const CompoundObj&) = default;

    // The material object's record, then u8 version 0, the counted remaining steps (item
    // name, presentation) and the presentation shown.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // The material object's click; then, with a step left and its item in the player's
    // possession, uses the item up, shows the step's presentation, drops the step and posts
    // game action `compound_obj_changed` (true).
    bool on_click() override;
    void on_update(float dt) override;

    [[nodiscard]] std::vector<Position> positions() const override { return own_or_state_positions(); }
    void for_each_position(const PositionFunc& function) override { visit_own_and_state_positions(function); }
    [[nodiscard]] BasicStrDup<char> own_presentation_name() const override { return m_presentation; }

    // Starts from the data: its first presentation, all its steps pending.
    void set_data(const CompoundObjData& data);

    [[nodiscard]] const std::vector<CompoundObjStep>& steps() const { return m_steps; }

private:
    BasicStrDup<char> m_presentation;
    std::vector<CompoundObjStep> m_steps;  // next step first
};

}  // namespace kovra::game::logic
