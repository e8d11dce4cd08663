/*
 * Carries a level object through copying, saving, loading, attaching and the per-frame update, and
 * derives what others ask of it. The name finds the object data in the game's manager and the
 * state index picks a state there, from which the presentation, reactions and statistics follow;
 * without a game these lookups come back empty. Attaching fetches the shape and prepares the
 * statistics, one record per state. An update first places the object by its owner's state and
 * then, if the object is accessible, handles the cursor.
 */
#include "logic/objects/material_obj.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/geometry/plane.h"
#include "logic/geometry/planes.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/material_obj_impl.h"
#include "logic/objects/material_obj_queries.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/tooltip_interface.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

namespace kovra::game::logic {

namespace {
// Game actions a material object sends or listens to.

// One u32-counted list of Position records.
void write_positions(io::OStream& out, const std::vector<Position>& positions)
{
    io::write_container(out, positions, [](io::OStream& o, const Position& p) { p.write(o); });
}

void read_positions(io::IStream& in, std::vector<Position>& positions)
{
    io::read_container(
        in, positions,
        [](io::IStream& i) {
            Position p;
            p.read(i);
            return p;
        });
}
}  // namespace

MaterialObj::MaterialObj() : m_impl(std::make_unique<Impl>(*this)) {}

// The copy gets an Impl bound to itself and shares the shape until on_attach fetches its own. The
// packet client is left out on purpose of the list: its handlers capture this, so a copy has to
// subscribe for itself in on_attached.
MaterialObj::MaterialObj(const MaterialObj& other)
    : Obj(other), name(other.name), shadow_name(other.shadow_name), shadow_shift(other.shadow_shift),
      position(other.position), lit(other.lit), m_impl(std::make_unique<Impl>(*this)), m_owner(other.m_owner),
      m_state_positions(other.m_state_positions), m_shape(other.m_shape), m_creation_data(other.m_creation_data),
      m_state_index(other.m_state_index), m_presentation_curr_name(other.m_presentation_curr_name),
      m_own_presentation_name_seen(other.m_own_presentation_name_seen),
      m_state_presentation_name_seen(other.m_state_presentation_name_seen)
{
    m_impl->states_stats = other.m_impl->states_stats;
}

MaterialObj::~MaterialObj() = default;

// The order here is the order load reads. A new field belongs at the end, with a higher
// current_version and a version check in load. The shape is not stored, since on_attach fetches
// it.
void MaterialObj::save(io::OStream& out) const
{
    Obj::save(out);
    io::write_pod<1>(out, current_version);
    io::write_string(out, name.str());
    io::write_string(out, shadow_name.str());
    io::write_pod<4>(out, shadow_shift.x());
    io::write_pod<4>(out, shadow_shift.y());
    position.write(out);
    io::write_pod<1>(out, lit);
    io::write_shared(out, m_owner.lock());  // a gone owner is an empty reference
    write_positions(out, m_state_positions);
    m_creation_data.write(out);
    io::write_u32(out, m_state_index);
    io::write_string(out, m_presentation_curr_name.str());
    io::write_string(out, m_own_presentation_name_seen.str());
    io::write_string(out, m_state_presentation_name_seen.str());
    write_states_stats(out, m_impl->states_stats);
}

void MaterialObj::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pooled_string(in, name);
    io::read_pooled_string(in, shadow_name);
    float x = shadow_shift.x(), y = shadow_shift.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    shadow_shift = {x, y};
    position.read(in);
    io::read_pod<1>(in, lit);
    io::read_weak(in, m_owner);
    read_positions(in, m_state_positions);
    m_creation_data.read(in);
    // A version 0 record ends here and a version 1 record ends before the statistics; reading on
    // would consume bytes of whatever follows. A failed stream stops at the same points.
    if (version < 1 || !in)
        return;
    io::read_u32(in, m_state_index);
    io::read_pooled_string(in, m_presentation_curr_name);
    io::read_pooled_string(in, m_own_presentation_name_seen);
    io::read_pooled_string(in, m_state_presentation_name_seen);
    if (version < 2 || !in)
        return;
    read_states_stats(in, m_impl->states_stats);
}

void MaterialObj::set_name(BasicStrDup<char> obj_name)
{
    // The name has to be settled before attaching, because on_attach sizes the statistics by the
    // states of the object data found under it.
    KOVRA_EXPECT(!game());
    name = obj_name;
}

void MaterialObj::set_shadow(BasicStrDup<char> shadow, math::Vector2f shift)
{
    shadow_name = shadow;
    shadow_shift = shift;
}

// The index into state_positions is the owner's state index. The object's own position is not
// moved here but by the next on_update.
void MaterialObj::set_owner(const std::shared_ptr<DynamicObj>& owner, const std::vector<Position>& state_positions)
{
    m_owner = owner;
    m_state_positions = state_positions;
}

const std::vector<StateStats>& MaterialObj::states_stats() const
{
    return m_impl->states_stats;
}

std::shared_ptr<ObjData> MaterialObj::obj_data() const
{
    if (!game() || !game()->objs_data_manager())
        return nullptr;
    return game()->objs_data_manager()->obj_data(name);
}

// The result is a plain pointer that keeps nothing alive, so it is for use within the call and not
// for storing.
const ObjData* MaterialObj::find_obj_data() const
{
    if (!game() || !game()->objs_data_manager())
        return nullptr;
    return game()->objs_data_manager()->find_obj_data(name);
}

BasicStrDup<char> MaterialObj::state_presentation_name() const
{
    const ObjData* data = find_obj_data();
    if (!data || m_state_index >= data->states.size())
        return {};
    return data->states[m_state_index].presentation_name;
}

// Changes are noticed when the name is asked for, by comparing each source with its value at the
// last call. If the state gives "a" and the kind "x", the first call on a new object returns "x";
// when the state then gives "b", the next call returns "b" although the kind still says "x". A
// source turning empty counts as a change too, so a state index outside the data clears the shown
// name.
BasicStrDup<char> MaterialObj::presentation_curr_name()
{
    if (const BasicStrDup<char> s = state_presentation_name(); s != m_state_presentation_name_seen) {
        m_state_presentation_name_seen = s;
        m_presentation_curr_name = s;
    }
    if (const BasicStrDup<char> c = own_presentation_name(); c != m_own_presentation_name_seen) {
        m_own_presentation_name_seen = c;
        m_presentation_curr_name = c;
    }
    return m_presentation_curr_name;
}

// The list is returned by value, so a caller can walk it while an action changes the state.
std::vector<ObjReaction> MaterialObj::state_reactions() const
{
    const std::shared_ptr<ObjData> data = obj_data();
    if (!data || m_state_index >= data->states.size())
        return {};
    return data->states[m_state_index].reactions;
}

StateStats& MaterialObj::presentation_curr_stats()
{
    const Impl& m = *m_impl;
    if (state_index() < m.states_stats.size())
        return m_impl->states_stats[state_index()];
    // The index is already known to be out of range, so this reports exactly when statistics
    // exist. An object that has none passes quietly.
    KOVRA_EXPECT(state_index() < m.states_stats.size() || m.states_stats.empty());
    // One record serves all objects, and the next call that ends up here clears it; the returned
    // reference must not be kept.
    static StateStats shared_empty;
    shared_empty = {};  // a caller may have written into it
    return shared_empty;
}

// The corner goes from level to window to plane, the same steps find_at_point applies to the query
// point; the two must stay alike or boxes and points no longer meet. A window or plane that does
// not exist leaves out its step, and a detached object keeps level coordinates. Width and height
// are taken over from the shape unchanged.
math::Rect2<float> MaterialObj::plane_box() const
{
    if (!m_shape)
        return {};
    const math::Rect2<float> box = m_shape->bounding_box();
    math::Point2f corner(box.left(), box.top());
    if (game()) {
        const LevelWindows& windows = game()->windows();
        if (position.window() < windows.size())
            corner = windows[position.window()].to_local(corner);
        if (const Plane* plane = plane_by_index(game()->planes(), static_cast<std::uint32_t>(position.plane())))
            corner = plane->to_local(corner);
    }
    return math::Rect2<float>(corner, box.width(), box.height());
}

void MaterialObj::on_attach()
{
    m_shape = game()->obj_shape(*this);
    // Statistics that came from a loaded record or a copy are kept; building them again would
    // forget which compound parts are installed.
    if (!m_impl->states_stats.empty())
        return;
    const std::shared_ptr<ObjData> data = obj_data();
    if (!data)
        return;
    const std::shared_ptr<ObjsDataManager>& manager = game()->objs_data_manager();
    // All records exist before the loop, so a state skipped for its missing presentation still
    // keeps its index in step with the object data.
    m_impl->states_stats.resize(data->states.size());
    for (std::size_t index = 0; index < data->states.size(); ++index) {
        const BasicStrDup<char> presentation_name = data->states[index].presentation_name;
        if (!manager->presentation_exists(presentation_name)) {
            report_expectation("game()->objs_data_manager().presentation_exists(presentation_name)");
            continue;
        }
        const std::shared_ptr<PresentationData> presentation = manager->presentation_data(presentation_name);
        // A compound of three parts starts with three false flags, none installed.
        if (presentation && presentation->out_type == out_compound)
            m_impl->states_stats[index].compound_parts_stats.assign(presentation->compound_out_data.parts.size(), false);
    }
}

void MaterialObj::on_attach_loaded()
{
    m_impl->tooltip_stats.clear();
}

void MaterialObj::on_attached()
{
    connect_to_registry(*game(), m_client);
    m_client.subscribe(GameActionId::obj_pointer, [this](GameAction& action) { on_animation_played(action); });
    m_client.subscribe(GameActionId::take_obj, [this](GameAction& action) { on_obj_taken(action); });
}

void MaterialObj::on_detach()
{
    // A tooltip of this object must not outlive it.
    if (const std::shared_ptr<TooltipInterface> tooltip = m_impl->m_tooltip_interface.lock())
        (*tooltip)();
}

void MaterialObj::on_update(float dt)
{
    Obj::on_update(dt);
    const ProfileScope scope("MaterialObj::on_update");
    if (const std::shared_ptr<DynamicObj> owner = m_owner.lock()) {
        // An owner state without a position of its own leaves the object where it stood.
        if (owner->current_state_index() < m_state_positions.size())
            position = m_state_positions[owner->current_state_index()];
    }
    // The owner's position was applied above, before this check, so an object that cannot be
    // reached still follows its owner.
    ObjContext* g = game();
    if (!g || !g->is_obj_accessible(*this))
        return;
    {
        const ProfileScope pointing("obj_event_cursor_pointing");
        const ObjEvent pointed{nullptr, ObjEventType::cursor_pointing};
        // The cheap question comes first and spares objects without such a reaction the hit map
        // query. The reaction runs on every update while the cursor stays on the object, not once
        // on entering.
        if (has_reaction(pointed) && is_top_obj_under_cursor(*g, *this))
            run_reactions(pointed);
    }
    const ProfileScope light_scope("cursor if light_source");
    // Fetched after the reactions, because an action may have changed the state and with it the
    // presentation.
    const std::shared_ptr<PresentationData> presentation = presentation_of(*this);
    if (!presentation || !presentation->light_source)
        return;
    const ProfileScope cursor_scope("cursor for light_source");
    // Asked again because the test above is skipped for objects without a pointing reaction.
    if (!is_top_obj_under_cursor(*g, *this))
        return;
    const presentation_data::LightSource& light = *presentation->light_source;
    // Unlit without a key shows turn_on, unlit with the key item at hand shows match, and lit with
    // switching off allowed shows turn_off. In the remaining cases, such as an unlit light whose
    // key item is missing, the cursor is left as it was.
    if (!lit && light.turn_on_obj_key.empty())
        g->set_cursor_kind(static_cast<std::int32_t>(cursor_type::turn_on));
    else if (!lit && g->has_item_with_key(light.turn_on_obj_key))
        g->set_cursor_kind(static_cast<std::int32_t>(cursor_type::match));
    else if (lit && light.turn_off_available)
        g->set_cursor_kind(static_cast<std::int32_t>(cursor_type::turn_off));
}

// The own position is left out when state positions exist, since on_update copies it from that
// list.
std::vector<Position> MaterialObj::own_or_state_positions() const
{
    if (m_state_positions.empty())
        return {position};
    return m_state_positions;
}

// Unlike own_or_state_positions, this visits the own position as well. It is a copy of a state
// position, so a change to the copy alone would be overwritten by the next update, and a change to
// the list alone would not show until then.
void MaterialObj::visit_own_and_state_positions(const PositionFunc& function)
{
    if (!function)
        throw std::bad_function_call();
    function(position);
    for (Position& p : m_state_positions)
        function(p);
}

}  // namespace kovra::game::logic
