#pragma once
// An animated object: a click plays the animation of its current animation state (the game's
// listeners of `animation` play it; the object keeps the time and hides its own picture meanwhile).
// When the animation ends, the state may leave a new object one drawing level above it, once in
// the object's life, and the next animation state becomes current. A limitation of the state can
// keep the object from playing again while the object it left still exists.

#include "logic/objects_data/animated_obj_data.h"
#include "logic/objects/material_obj.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::game::logic {

class AnimatedObj : public MaterialObj {
public:
    // The object an animation state left in the level, and how often one was left.
    struct CreatedObj {
        std::weak_ptr<MaterialObj> obj;
        std::uint32_t count = 0;
    };

    AnimatedObj() = default;
    AnimatedObj(const AnimatedObj&) = default;

    // The material object's record, then u8 version 0, the presentation shown, the animation
    // states record, the counted created objects (shared-object reference, u32 count), u8
    // playing, f32 end time, u32 limitation.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // The material object's click; then, when it can play, starts the current state's
    // animation (the game action `animation`) and hides its picture until the animation's end (true).
    bool on_click() override;
    // Ends an animation whose time has come (leaving the state's new object, moving on to the
    // next state) and sets the "open" cursor while it is pointed at and can play.
    void on_update(float dt) override;
    // Shows the current animation state's picture, unless an animation runs.
    void on_attach() override;

    [[nodiscard]] std::vector<Position> positions() const override { return own_or_state_positions(); }
    void for_each_position(const PositionFunc& function) override { visit_own_and_state_positions(function); }
    [[nodiscard]] BasicStrDup<char> own_presentation_name() const override { return m_presentation_name; }

    // Takes the animation states of the object data, each with no created object yet.
    void set_animation(const AnimatedObjStates& animation);
    // The current state has an animation, and no limitation holds it back: with disable_parent,
    // the object left by the state before the current one must be gone.
    [[nodiscard]] bool can_play() const;

    [[nodiscard]] const AnimatedObjStates& animation() const { return m_animation; }
    [[nodiscard]] const std::vector<CreatedObj>& created_objs() const { return m_created_objs; }
    [[nodiscard]] bool playing() const { return m_playing; }
    [[nodiscard]] float end_time() const { return m_end_time; }
    [[nodiscard]] ObjNewLimitation limitation() const { return m_limitation; }

private:
    // The current animation state; null when the index names none.
    [[nodiscard]] const AnimatedObjStateData* current_state() const;
    // Leaves the current state's new object one level above this one.
    void create_new_obj(const AnimatedObjStateData& state, CreatedObj& created);

    BasicStrDup<char> m_presentation_name;  // empty while an animation runs
    AnimatedObjStates m_animation;
    std::vector<CreatedObj> m_created_objs;  // one per animation state
    bool m_playing = false;
    float m_end_time = 0.0f;  // the game's play time at which the running animation ends
    ObjNewLimitation m_limitation = ObjNewLimitation::none;  // of the state that last left an object
};

}  // namespace kovra::game::logic
