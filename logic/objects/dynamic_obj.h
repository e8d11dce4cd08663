#pragma once
// A dynamic object: a level object that walks through a list of states when clicked, each state
// with its presentation and position, jumping to the next state or gliding along the state's
// movement. A state may be shown in the separate window (a close-up in which the objects lying
// in it are looked for). The object can be locked (opened by a key item or a won mini-game) and
// disabled. Other material objects sit on it and follow its state.

#include "logic/objects_data/dyn_obj_state_info.h"
#include "logic/geometry/interpolators_manager.h"
#include "logic/objects/material_obj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class DynamicObjData;
struct DynObjInfo;

// One state of a dynamic object: the record a level description gives for it. Its obj_name
// is the presentation the object shows in that state.
using DynObjState = DynObjStateInfo;

class DynamicObj : public MaterialObj {
public:
    static constexpr std::uint32_t standing_mode = 0;
    static constexpr std::uint32_t moving_mode = 2;

    // Where the object is in its states.
    struct State {
        std::uint32_t mode = standing_mode;
        std::uint32_t index = 0;  // into the states; always below their number when there are any
        bool enable = true;       // answers clicks and may change state
        bool locked = false;      // must be unlocked before it changes state
    };

    DynamicObj() = default;
    DynamicObj(const DynamicObj&) = default;

    // The material object's record, then u8 version 0, the id, the counted states, the state
    // record (u8 version 0, u32 mode, u32 index, u8 enable, u8 locked), key name, mini-game
    // type and id, the movement manager's record, u8 change requested, u8 unlock pending.
    // Loading finishes an unlock that was waiting for its completion at the next update.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // The material object's click; then, when enabled (and, if the data asks, nothing lies on
    // it): a locked object runs its mini-game or uses up its key item and unlocks; an unlocked
    // one not shown in the separate window changes state. True when it did one of these.
    bool on_click() override;
    // Finishes a requested change and a glide, and sets the cursor while pointed at.
    void on_update(float dt) override;
    // Stands at the current state's position.
    void on_attach() override;

    // Each state's position, in state order.
    [[nodiscard]] std::vector<Position> positions() const override;
    // The object's own position, then each state's.
    void for_each_position(const PositionFunc& function) override;
    // The current state's presentation.
    [[nodiscard]] BasicStrDup<char> own_presentation_name() const override;

    // Set while the object is made from a level's description, in this order.
    void set_id(const std::string& id) { m_id = id; }
    // Replaces the states and stands at the current one's position. An empty list is reported
    // and leaves the object as it was: a dynamic object has at least one state.
    void set_states(const std::vector<DynObjState>& states);
    // The key item that unlocks it; locks the object.
    void set_key_name(const std::string& key_name);
    // The mini-game whose win unlocks it; locks the object.
    void set_mini_game(const std::string& type, const std::string& id);
    // Takes the states of a changed description (the level editor changed the marking).
    void apply_states(const DynObjInfo& info);

    // Posts `dyn_obj_enabled` when the object becomes enabled.
    void set_enable(bool enable);
    // Moves an enabled object on: starts the glide of the current state, or goes to the next
    // state at once. A disabled object is reported ("m_state.enable") and stays.
    void change_state();
    // Goes to the next state (the first after the last): leaves the separate window, stands at
    // the new state's position, opens the separate window when the new state asks for it,
    // posts `dyn_obj_new_state` and tells the task list. A finished object stays.
    void next_state();
    // Unlocks: the object waits, disabled, until the listener of `dyn_obj_unlock` calls the completion
    // it was given; then it changes state at the next update.
    void unlock();

    // The last state of an object that does not cycle, outside the level editor.
    [[nodiscard]] bool states_finished() const;
    // The current state; a default state for an object without states.
    [[nodiscard]] const DynObjState& current_state() const;
    [[nodiscard]] std::uint32_t current_state_index() const { return m_state.index; }
    // The object data as a dynamic object's; one that is not (or none) is reported as
    // "dynamic_cast<const DynamicObjData*>(&data)" and a default record answers.
    [[nodiscard]] const DynamicObjData& dyn_obj_data() const;

    [[nodiscard]] const std::string& id() const { return m_id; }
    [[nodiscard]] const std::vector<DynObjState>& states() const { return m_states; }
    [[nodiscard]] const State& state() const { return m_state; }
    [[nodiscard]] const std::string& key_name() const { return m_key_name; }
    [[nodiscard]] const std::string& mini_game_type() const { return m_mini_game_type; }
    [[nodiscard]] const std::string& mini_game_id() const { return m_mini_game_id; }
    [[nodiscard]] const InterpolatorsManager& interpolators() const { return m_interpolators; }
    [[nodiscard]] bool change_requested() const { return m_change_requested; }
    [[nodiscard]] bool unlock_pending() const { return m_unlock_pending; }

private:
    // The game's shared pointer to this object; empty while it is not in a game.
    [[nodiscard]] std::shared_ptr<DynamicObj> self() const;
    [[nodiscard]] bool has_mini_game() const { return !m_mini_game_type.empty() && !m_mini_game_id.empty(); }
    void finish_unlock();
    template <GameActionId Id>
    void post_self();
    void set_cursor();

    std::string m_id;
    std::vector<DynObjState> m_states;
    State m_state;
    std::string m_key_name;
    std::string m_mini_game_type;
    std::string m_mini_game_id;
    InterpolatorsManager m_interpolators;
    bool m_change_requested = false;  // a change of state is to be made at the next update
    bool m_unlock_pending = false;    // an unlock was announced and has not completed yet
};

}  // namespace kovra::game::logic
