/*
 * Moves a scene object through its states by clicks. on_click posts the animation of the current
 * state and hides the picture; on_update waits for the end time, creates the state's new object if
 * it names one, advances the animation and shows the next picture. m_created_objs runs parallel to
 * the states, one record each, and the same index selects in both. These records also decide,
 * through can_play, whether the next click may start an animation.
 */
#include "logic/objects/animated_obj.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/level_obj_lookups.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/obj_creation.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects_data/cursor_type.h"

namespace kovra::game::logic {

namespace {
const Factory<AnimatedObj, 3> animated_obj_factory("class kovra::game::logic::AnimatedObj");

constexpr std::uint8_t animated_obj_version = 0;
constexpr std::uint32_t no_score_group = 0xFFFFFFFF;
constexpr std::size_t min_stored_created_obj_size = 4;  // at least the count
}  // namespace

void AnimatedObj::save(io::OStream& out) const
{
    MaterialObj::save(out);
    io::write_pod<1>(out, animated_obj_version);
    io::write_string(out, m_presentation_name.str());
    m_animation.save(out);
    io::write_container(out, m_created_objs, [](io::OStream& o, const CreatedObj& created) {
        io::write_shared(o, created.obj.lock());  // a gone object is an empty reference
        io::write_u32(o, created.count);
    });
    io::write_pod<1>(out, m_playing);
    io::write_pod<4>(out, m_end_time);
    io::write_u32(out, static_cast<std::uint32_t>(m_limitation));
}

void AnimatedObj::load(io::IStream& in)
{
    MaterialObj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    io::read_pooled_string(in, m_presentation_name);
    m_animation.load(in);
    io::read_container(
        in, m_created_objs,
        [](io::IStream& i) {
            CreatedObj created;
            io::read_weak(i, created.obj);
            io::read_u32(i, created.count);
            return created;
        },
        min_stored_created_obj_size);
    io::read_pod<1>(in, m_playing);
    io::read_pod<4>(in, m_end_time);
    std::uint32_t limitation = 0;
    io::read_u32(in, limitation);
    // Any stored number other than that of disable_parent becomes none.
    m_limitation = limitation == static_cast<std::uint32_t>(ObjNewLimitation::disable_parent)
                       ? ObjNewLimitation::disable_parent
                       : ObjNewLimitation::none;
}

void AnimatedObj::set_animation(const AnimatedObjStates& animation)
{
    m_animation = animation;
    // Resets the records to one blank per state, so every state may create its object again.
    m_created_objs.assign(m_animation.states.size(), CreatedObj{});
}

const AnimatedObjStateData* AnimatedObj::current_state() const
{
    const std::int32_t index = m_animation.index;
    // The sign is tested before the cast, which would turn -1 into a huge index. An empty state
    // list also ends here with null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_animation.states.size())
        return nullptr;
    return &m_animation.states[static_cast<std::size_t>(index)];
}

bool AnimatedObj::can_play() const
{
    const AnimatedObjStateData* state = current_state();
    if (!state)
        return false;
    // While the object made by the preceding state still exists, this one stays blocked. The order
    // is circular: with 3 states, index 0 looks at record 2 and index 2 at record 1.
    if (m_limitation == ObjNewLimitation::disable_parent) {
        const std::size_t index = static_cast<std::size_t>(m_animation.index);
        const std::size_t previous = index == 0 ? m_animation.states.size() - 1 : index - 1;
        // load reads the records separately from the states, so the index is checked against their
        // own count.
        if (previous < m_created_objs.size() && !m_created_objs[previous].obj.expired())
            return false;
    }
    return !state->animation_file_name.empty();
}

bool AnimatedObj::on_click()
{
    const bool result = MaterialObj::on_click();
    if (!can_play() || !game())
        return result;
    // Not null, since can_play has just succeeded and it requires a current state.
    const AnimatedObjStateData& state = *current_state();
    m_presentation_name = {};
    game()->post_action(GameAction::with<GameActionId::animation>(std::make_shared<GameActionAnimation>(state.animation_file_name, position, state.animation_time)));
    m_playing = true;
    // Measured in play time: a click at 10 with an animation time of 1.5 ends at the first update
    // that sees 11.5 or more.
    m_end_time = game()->play_time() + state.animation_time;
    return true;
}

void AnimatedObj::on_update(float dt)
{
    MaterialObj::on_update(dt);
    ObjContext& g = *game();
    if (m_playing && m_end_time <= g.play_time()) {
        m_playing = false;
        const std::size_t index = static_cast<std::size_t>(m_animation.index);
        // Must run before next(), while the index still names the finished state. The count lets
        // each state create its object once; on a later round nothing is made, even if that object
        // is gone.
        if (const AnimatedObjStateData* state = current_state();
            state && !state->obj_new_name.empty() && index < m_created_objs.size() && m_created_objs[index].count == 0)
            create_new_obj(*state, m_created_objs[index]);
        m_animation.next();
        if (const AnimatedObjStateData* next = current_state())
            m_presentation_name = next->presentation_name;
    }
    // Evaluated after the switch, so the cursor follows the state that is now current.
    if (can_play() && is_top_obj_under_cursor(g, *this))
        g.set_cursor_kind(static_cast<std::int32_t>(cursor_type::open));
}

void AnimatedObj::create_new_obj(const AnimatedObjStateData& state, CreatedObj& created)
{
    Position obj_new_position = position;
    const math::Point2f at = position.point();
    obj_new_position.set_point({at.x() + state.obj_new_position_delta.x(), at.y() + state.obj_new_position_delta.y()});
    obj_new_position.set_level(position.level() + 1);
    // Done before the new object is created, so that object is not itself raised. With this object
    // at level 4 the new one is placed at 5.
    raise_levels_above(*game(), position.level());
    const ObjCreationData record(state.obj_new_name, {}, {0.0f, 0.0f}, {obj_new_position}, std::string(), false,
                                 no_score_group);
    // The record holds only a weak reference and does not keep the object alive; can_play relies
    // on it expiring.
    created.obj = create_material_obj(*game(), record);
    created.count += 1;
    // Takes effect for the following state, whose preceding record is the one just filled.
    m_limitation = state.obj_new_limitation;
}

void AnimatedObj::on_attach()
{
    MaterialObj::on_attach();
    // An animation running in a saved game keeps the picture hidden until it ends.
    if (const AnimatedObjStateData* state = current_state(); state && !m_playing)
        m_presentation_name = state->presentation_name;
}

}  // namespace kovra::game::logic
