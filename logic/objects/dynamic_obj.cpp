/*
 * Runs a state machine over the list of states: a click or a finished unlock leads to
 * change_state, which either starts a glide that on_update plays to its end or calls next_state at
 * once. The enable flag is the gate between these steps; it is off during a glide, while an unlock
 * waits and in the final state, and next_state works it out anew on each arrival. Work that must
 * wait for the next update is left in m_change_requested. Actions are posted only while the object
 * has a game.
 */
#include "logic/objects/dynamic_obj.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects_data/dynamic_obj_data.h"

namespace kovra::game::logic {

namespace {
const Factory<DynamicObj, 3> dynamic_obj_factory("class kovra::game::logic::DynamicObj");

constexpr std::uint8_t dynamic_obj_version = 0;
constexpr std::uint8_t state_record_version = 0;

void set_cursor_kind(ObjContext& game, cursor_type type)
{
    game.set_cursor_kind(static_cast<std::int32_t>(type));
}
}  // namespace

void DynamicObj::save(io::OStream& out) const
{
    MaterialObj::save(out);
    io::write_pod<1>(out, dynamic_obj_version);
    io::write_string(out, m_id);
    io::write_container(out, m_states, [](io::OStream& o, const DynObjState& state) { state.write(o); });
    io::write_pod<1>(out, state_record_version);
    io::write_u32(out, m_state.mode);
    io::write_u32(out, m_state.index);
    io::write_pod<1>(out, m_state.enable);
    io::write_pod<1>(out, m_state.locked);
    io::write_string(out, m_key_name);
    io::write_string(out, m_mini_game_type);
    io::write_string(out, m_mini_game_id);
    m_interpolators.write(out);
    io::write_pod<1>(out, m_change_requested);
    io::write_pod<1>(out, m_unlock_pending);
}

// Reads the fields in exactly the order save writes them, so a change to one needs the same change
// in the other. Mode and interpolators are both restored, which lets a glide that was under way
// when saved go on at the next update.
void DynamicObj::load(io::IStream& in)
{
    MaterialObj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    io::read_string(in, m_id);
    io::read_container(
        in, m_states,
        [](io::IStream& i) {
            DynObjState state;
            state.read(i);
            return state;
        },
        DynObjStateInfo::min_stored_size);
    io::read_pod<1>(in, version);
    io::read_u32(in, m_state.mode);
    io::read_u32(in, m_state.index);
    io::read_pod<1>(in, m_state.enable);
    io::read_pod<1>(in, m_state.locked);
    io::read_string(in, m_key_name);
    io::read_string(in, m_mini_game_type);
    io::read_string(in, m_mini_game_id);
    m_interpolators.read(in);
    io::read_pod<1>(in, m_change_requested);
    io::read_pod<1>(in, m_unlock_pending);
    // A damaged record must not point past the states.
    if (!m_states.empty() && !KOVRA_EXPECT(m_state.index < m_states.size()))
        m_state.index = 0;
    if (m_unlock_pending) {
        // The completion was lost with the game that was saved: the unlock finishes now.
        m_state.enable = true;
        // on_update picks this up and calls change_state, which needs enable to be set. The locked
        // flag needs no change, since unlock cleared it before the unlock became pending.
        m_change_requested = true;
        m_unlock_pending = false;
    }
}

void DynamicObj::set_states(const std::vector<DynObjState>& states)
{
    if (!KOVRA_EXPECT(!states.empty()))
        return;
    m_states = states;
    // An index that still fits is kept: index 2 stays with four new states but falls back to 0
    // with two.
    if (m_state.index >= m_states.size())
        m_state.index = 0;
    set_position(current_state().position);
}

void DynamicObj::set_key_name(const std::string& key_name)
{
    // Locks even when the name is empty, so call it just for objects that do have a key.
    m_key_name = key_name;
    m_state.locked = true;
}

void DynamicObj::set_mini_game(const std::string& type, const std::string& id)
{
    m_mini_game_type = type;
    m_mini_game_id = id;
    m_state.locked = true;
}

void DynamicObj::apply_states(const DynObjInfo& info)
{
    set_states(info.states);
}

const DynObjState& DynamicObj::current_state() const
{
    static const DynObjState none;
    return m_state.index < m_states.size() ? m_states[m_state.index] : none;
}

const DynamicObjData& DynamicObj::dyn_obj_data() const
{
    const std::shared_ptr<ObjData> data = obj_data();
    if (const auto* dynamic = dynamic_cast<const DynamicObjData*>(data.get()))
        return *dynamic;
    report_expectation("dynamic_cast<const DynamicObjData*>(&data)");
    static const DynamicObjData fallback;
    return fallback;
}

bool DynamicObj::states_finished() const
{
    if (game() && game()->editor_mode() == 1)
        return false;
    // With three states only index 2 passes this test. An empty list counts as not finished, which
    // is why next_state tests for it separately.
    if (m_states.empty() || m_state.index + 1 != m_states.size())
        return false;
    return !dyn_obj_data().states_cyclic;
}

std::vector<Position> DynamicObj::positions() const
{
    std::vector<Position> result;
    result.reserve(m_states.size());
    for (const DynObjState& state : m_states)
        result.push_back(state.position);
    return result;
}

void DynamicObj::for_each_position(const PositionFunc& function)
{
    if (!function)
        throw std::bad_function_call();
    function(position);
    for (DynObjState& state : m_states)
        function(state.position);
}

BasicStrDup<char> DynamicObj::own_presentation_name() const
{
    return current_state().obj_name;
}

std::shared_ptr<DynamicObj> DynamicObj::self() const
{
    return game() ? std::dynamic_pointer_cast<DynamicObj>(game()->obj_shared_ptr(this)) : nullptr;
}

template <GameActionId Id>
void DynamicObj::post_self()
{
    game()->post_action(GameAction::with<Id>(std::make_shared<GameActionData_DynObj>(self())));
}

void DynamicObj::set_enable(bool enable)
{
    if (m_state.enable == enable)
        return;
    // Only this method posts the enabled action; the other methods write the flag directly and so
    // change it without notice.
    m_state.enable = enable;
    if (enable && game())
        post_self<GameActionId::dyn_obj_enabled>();
}

void DynamicObj::change_state()
{
    // Must come before the enable check: next_state leaves a finished object disabled, and a
    // further request should end quietly here instead of being reported.
    if (states_finished())
        return;
    if (!KOVRA_EXPECT(m_state.enable))
        return;
    const MovementData& movement = current_state().movement;
    if (!movement.is_empty()) {
        m_state.mode = moving_mode;
        m_interpolators.set_movement(movement);
        m_interpolators.restart();
        // Blocks clicks and further changes during the glide; next_state sets the flag again when
        // the glide is over.
        m_state.enable = false;
        return;
    }
    next_state();
}

void DynamicObj::next_state()
{
    if (states_finished() || m_states.empty())
        return;
    // Done before the index moves, because current_state must still be the state being left.
    if (current_state().separate_window && game()) {
        game()->dyn_obj_window_closed(this);
        if (shape())
            shape()->release();
    }
    m_state.index += 1;
    m_state.mode = standing_mode;
    // Wraps around: with three states, index 2 becomes 3 and then 0. A finished object has already
    // returned above, so this is reached by cyclic objects and in the level editor.
    if (m_state.index >= m_states.size())
        m_state.index = 0;
    // Asked after the index has moved, so it judges the new state: going from index 1 to 2 of
    // three non-cyclic states disables the object.
    m_state.enable = !states_finished();
    set_position(current_state().position);
    if (!game())
        return;
    // The game's pointer to this very object: another dynamic object may carry the same id (a
    // level of two windows lists each of its dynamic objects once per window).
    if (current_state().separate_window)
        game()->open_dyn_obj_window(self());
    post_self<GameActionId::dyn_obj_new_state>();
    game()->dyn_obj_changed_state(m_id);
}

void DynamicObj::unlock()
{
    m_state.locked = false;
    m_state.enable = false;
    if (!game())
        return;
    // The completion may be kept by a listener for longer than the object lives; the weak pointer
    // makes a late call do nothing.
    const std::weak_ptr<DynamicObj> weak = self();
    auto data = std::make_shared<GameActionDynObjUnlock>(this, [weak] {
        if (const std::shared_ptr<DynamicObj> obj = weak.lock())
            obj->finish_unlock();
    });
    // Pending before the post: a listener may complete the unlock while it handles the action.
    m_unlock_pending = true;
    game()->post_action(GameAction::with<GameActionId::dyn_obj_unlock>(data));
    if (data->finished)
        m_unlock_pending = false;
}

void DynamicObj::finish_unlock()
{
    if (!m_unlock_pending)
        return;  // a completion called again changes nothing more
    m_state.enable = true;
    m_change_requested = true;
    m_unlock_pending = false;
}

bool DynamicObj::on_click()
{
    const bool result = MaterialObj::on_click();
    if (!m_state.enable || !game())
        return result;
    if (dyn_obj_data().change_state_only_if_no_child && !objs_on_dyn_obj(*game(), m_id).empty())
        return result;
    if (m_state.locked) {
        // The mini-game takes precedence: an object with both a mini-game and a key name never
        // tries the key here. The click counts as handled once the game is requested, and the
        // unlock follows only if the callback reports a win.
        if (has_mini_game()) {
            const std::weak_ptr<DynamicObj> weak = self();
            game()->post_action(GameAction::with<GameActionId::run_mini_game>(std::make_shared<GameActionRunMiniGame>(
                                               m_mini_game_type, m_mini_game_id, [weak](bool won) {
                                                   if (const std::shared_ptr<DynamicObj> obj = weak.lock(); obj && won)
                                                       obj->unlock();
                                               })));
            return true;
        }
        if (game()->use_item(BasicStrDup<char>(m_key_name))) {
            unlock();
            return true;
        }
        return result;
    }
    if (!current_state().separate_window) {
        change_state();
        return true;
    }
    return result;
}

void DynamicObj::on_update(float dt)
{
    MaterialObj::on_update(dt);
    if (m_change_requested) {
        // Cleared before the call, so one request makes one change. If a glide starts here, the
        // block below already advances it in this same update.
        m_change_requested = false;
        change_state();
    }
    if (m_state.mode == moving_mode) {
        // Tested before advancing, so the glide's last values are applied in one update and the
        // state changes in the next. Afterwards next_state puts the object at the new state's own
        // position.
        if (m_interpolators.is_finished()) {
            next_state();
        } else {
            m_interpolators.update(dt);
            if (!m_interpolators.positions_empty()) {
                const math::Vector2f p = m_interpolators.position();
                position.set_point({p.x(), p.y()});
            }
            // Each channel is written only if the movement has it; otherwise the position keeps
            // its present angle or alpha.
            if (!m_interpolators.angles_empty())
                position.drawing_params(0).set_angle(m_interpolators.angle());
            if (!m_interpolators.alphas_empty())
                position.drawing_params(0).alpha = m_interpolators.alpha();
        }
    }
    // Comes last so that the cursor matches any state change made in this update.
    set_cursor();
}

void DynamicObj::set_cursor()
{
    if (!m_state.enable || current_state().separate_window || !game())
        return;
    ObjContext& g = *game();
    if (!g.is_obj_accessible(*this) || !is_top_obj_under_cursor(g, *this))
        return;
    if (m_state.locked)
        return set_cursor_kind(g, cursor_type::open_locked);
    // The state a click would lead to, with the same wrap as next_state: from index 2 of three it
    // is 0. For an empty list the result is 0 as well, and the bounds test below keeps it from
    // being used.
    const std::size_t next = m_state.index + 1 < m_states.size() ? m_state.index + 1 : 0;
    const bool next_in_window = next < m_states.size() && m_states[next].separate_window;
    set_cursor_kind(g, next_in_window ? cursor_type::magnify : cursor_type::open);
}

void DynamicObj::on_attach()
{
    MaterialObj::on_attach();
    if (!m_states.empty())
        set_position(current_state().position);
}

}  // namespace kovra::game::logic
