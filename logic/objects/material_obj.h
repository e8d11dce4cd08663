#pragma once
// Base of every level object the player sees and clicks (static, dynamic, animated and
// compound objects): its name, where it stands, its state in its object data, the
// presentation shown for that state, shadow, light switch, the object it sits on and per-state
// statistics. A kind defines positions, for_each_position and own_presentation_name.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/math/vector2.h"
#include "base/text/str_dup.h"
#include "logic/actions/game_packet_client.h"
#include "logic/geometry/position.h"
#include "logic/objects/material_obj_stats.h"
#include "logic/objects/obj.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects_data/obj_reaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::logic {

class DynamicObj;
class ObjData;
class Shape;

class MaterialObj : public Obj {
public:
    using PositionFunc = std::function<void(Position&)>;
    static constexpr std::uint8_t current_version = 2;

    MaterialObj();
    MaterialObj(const MaterialObj& other);
    MaterialObj& operator=(const MaterialObj&) = delete;
    ~MaterialObj() override;

    // The Obj record, then u8 version 2 and the fields in order (see material_obj.cpp).
    // Loading reads versions 0 to 2; the fields an older record lacks keep their values.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Switches the light source of the shown presentation, then runs the click reactions;
    // true when the light switched.
    bool on_click() override;
    void on_attach() override;
    void on_detach() override;
    void on_attach_loaded() override;
    void on_attached() override;
    void on_update(float dt) override;

    // Every position the object can stand at.
    [[nodiscard]] virtual std::vector<Position> positions() const = 0;
    // Calls the function on each position the object holds (it may change them); an empty
    // function throws std::bad_function_call before the first.
    virtual void for_each_position(const PositionFunc& function) = 0;
    // The presentation the kind itself chooses.
    [[nodiscard]] virtual BasicStrDup<char> own_presentation_name() const = 0;

    // Setters used while the object is created; set_name on an attached object is reported.
    void set_name(BasicStrDup<char> obj_name);
    void set_position(const Position& new_position) { position = new_position; }
    void set_shadow(BasicStrDup<char> shadow, math::Vector2f shift);
    void set_lit(bool on) { lit = on; }
    void set_creation_data(const ObjCreationData& data) { m_creation_data = data; }
    // Sits the object on a dynamic object, one position per state of it; each update the
    // owner's current state picks the position. The owner is held weakly and saved as a
    // shared-object reference.
    void set_owner(const std::shared_ptr<DynamicObj>& owner, const std::vector<Position>& state_positions);
    void set_state_index(std::uint32_t index) { m_state_index = index; }

    [[nodiscard]] std::uint32_t state_index() const { return m_state_index; }
    [[nodiscard]] const ObjCreationData& creation_data() const { return m_creation_data; }
    [[nodiscard]] std::weak_ptr<DynamicObj> owner() const { return m_owner; }
    [[nodiscard]] const std::vector<Position>& state_positions() const { return m_state_positions; }
    [[nodiscard]] const std::vector<StateStats>& states_stats() const;

    // The object data of the name in the game's registry; empty when detached or not registered.
    [[nodiscard]] std::shared_ptr<ObjData> obj_data() const;
    // The presentation of the current state of the object data; empty outside its states.
    [[nodiscard]] BasicStrDup<char> state_presentation_name() const;
    // The presentation shown now: the state's or the kind's own, whichever changed last (the
    // kind's own when both did).
    [[nodiscard]] BasicStrDup<char> presentation_curr_name();
    // The reactions of the current state; empty outside the states.
    [[nodiscard]] std::vector<ObjReaction> state_reactions() const;
    // The statistics of the current state; a shared empty record outside them (reported when
    // there are statistics at all).
    [[nodiscard]] StateStats& presentation_curr_stats();
    // The object's box in the coordinates of its plane; (0, 0, 0, 0) without a shape.
    [[nodiscard]] math::Rect2<float> plane_box() const;
    [[nodiscard]] const std::shared_ptr<Shape>& shape() const { return m_shape; }

    // Runs the action of every reaction of the current state (as it is when the walk starts)
    // that matches the event, in list order.
    void run_reactions(const ObjEvent& event);
    // Some reaction of the current state matches the event.
    [[nodiscard]] bool has_reaction(const ObjEvent& event) const;
    // Carries out one reaction's action.
    void run_action(ObjActionId id, const std::shared_ptr<ObjActionData>& data);
    // Asked of a compound: part_index may be installed into the shown compound presentation
    // now (in order when the presentation asks for it).
    [[nodiscard]] bool can_set_compound_part(std::uint32_t part_index);
    // Marks the part installed in the current state's statistics.
    void set_compound_part(std::uint32_t part_index);

    BasicStrDup<char> name;
    BasicStrDup<char> shadow_name;
    math::Vector2f shadow_shift;
    Position position;
    bool lit = false;

protected:
    // The shared behaviour of static and animated objects: the own position alone without
    // state positions, else those.
    [[nodiscard]] std::vector<Position> own_or_state_positions() const;
    // The own position, then each state position.
    void visit_own_and_state_positions(const PositionFunc& function);

private:
    struct Impl;

    // obj_data() without the pointer copy, for what is asked in every frame.
    [[nodiscard]] const ObjData* find_obj_data() const;
    void on_animation_played(GameAction& action);
    void on_obj_taken(GameAction& action);

    std::unique_ptr<Impl> m_impl;
    GamePacketClient m_client;
    std::weak_ptr<DynamicObj> m_owner;
    std::vector<Position> m_state_positions;
    std::shared_ptr<Shape> m_shape;
    ObjCreationData m_creation_data;
    std::uint32_t m_state_index = 0;
    BasicStrDup<char> m_presentation_curr_name;
    BasicStrDup<char> m_own_presentation_name_seen;
    BasicStrDup<char> m_state_presentation_name_seen;
};

}  // namespace kovra::game::logic
