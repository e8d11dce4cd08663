#pragma once
// The task list of a level (or of a person): the numbered elements the player has to find,
// which are on display (output group 0), which form the running bonus task (output group 1)
// and which are done. The kinds decide what an element is and which objects satisfy it; this
// base keeps the bookkeeping they share and the common part of the stored form. To add a kind:
// derive, pass its type, write its own version byte, then save_base/load_base, then its fields.

#include "base/io/object.h"
#include "logic/actions/game_packet_client.h"
#include "logic/tasks/task_list_type.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::logic {

class ObjContext;
class GameAction;
class MaterialObj;
class Obj;

// The action that must follow the last element: the text key the interface names it by and
// the id of the dynamic object to use. Present only when both texts are set.
struct NecessaryAction {
    std::string title_key;
    std::string dyn_obj_id;

    [[nodiscard]] bool present() const { return !title_key.empty() && !dyn_obj_id.empty(); }
    friend bool operator==(const NecessaryAction&, const NecessaryAction&) = default;
};

class TasksList : public io::Object {
public:
    using Indices = std::set<std::uint32_t>;
    using LevelObjs = std::vector<std::shared_ptr<Obj>>;
    using MaterialObjs = std::vector<std::shared_ptr<MaterialObj>>;

    // Copies every field but the registry connection: handlers stay bound to the original.
    TasksList(const TasksList&) = default;
    TasksList& operator=(const TasksList&) = delete;

    // Number of elements; indices run from 0 to size() - 1.
    [[nodiscard]] virtual std::uint32_t size() const = 0;
    // How many objects the element still needs; 0 once it is taken.
    [[nodiscard]] virtual std::uint32_t num_needed(std::uint32_t index) const = 0;
    // The object can be taken now for an active element of this list that is not taken.
    [[nodiscard]] virtual bool is_takeable(MaterialObj& obj) = 0;
    // The objects the hint points at, chosen from the level's objects (result is emptied first).
    virtual void hint_objs(const LevelObjs& objs, MaterialObjs& result) = 0;
    // The element this taken object crosses off, or -1 when it crosses off none yet; a kind that
    // counts its elements down does so here.
    virtual std::int32_t take_element(MaterialObj& obj) = 0;
    // The indices of the elements not taken that the object satisfies, ascending (result is
    // emptied first).
    virtual void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) = 0;

    [[nodiscard]] TaskListType type() const { return m_type; }

    void set_output_group_0_required_size(std::uint32_t n) { m_output_group_0_required_size = n; }
    [[nodiscard]] std::uint32_t output_group_0_required_size() const { return m_output_group_0_required_size; }

    // The elements on display, refilled first when due: up to the required size, random open
    // elements that are neither taken nor in the bonus task are added; nothing is removed.
    const Indices& output_group_0();
    // The interface is ready to show further elements: the next read refills group 0.
    void invalidate_output_group_0() { m_refill_output_group_0 = true; }

    [[nodiscard]] const Indices& output_group_1_cur() const { return m_output_group_1_cur; }
    [[nodiscard]] const Indices& output_group_1_src() const { return m_output_group_1_src; }
    // A bonus task of n random elements that are neither taken nor shown; false (both bonus
    // sets empty) when there are not enough of them.
    bool create_output_group_1(std::uint32_t n);
    void clear_output_group_1();
    // 0: output_group_0(); 1: output group 1 current; any other: reported, an empty set.
    const Indices& output_group(int g);

    [[nodiscard]] bool is_taken(std::uint32_t index) const { return m_taken.count(index) != 0; }
    [[nodiscard]] std::uint32_t num_taken() const { return static_cast<std::uint32_t>(m_taken.size()); }
    // size() minus the taken ones (0 when more are taken than the list holds).
    [[nodiscard]] std::uint32_t num_elements_left() const;
    // Shown (group 0 may refill first) or in the running bonus task.
    [[nodiscard]] bool is_active(std::uint32_t index);
    // The interface has no cell for the element: it leaves both displays and can come back.
    void return_element(std::uint32_t index);
    // Of the elements the object satisfies, the lowest one of the bonus task, else the lowest
    // shown one; -1 when none of them is active.
    [[nodiscard]] std::int32_t element_for_obj(MaterialObj& obj);

    // Connects the list to the game's action registry and listens for taken objects (`take_obj`).
    void attach(ObjContext& game);
    // A taken object: crosses off the element it completes and announces it with `erase_from_task`
    // through the object's game when it left a display.
    void on_take_obj(GameAction& action);

    [[nodiscard]] const NecessaryAction& necessary_action() const { return m_necessary_action; }
    void set_necessary_action(NecessaryAction action) { m_necessary_action = std::move(action); }
    // A dynamic object moved to its next state: when it is the necessary action's object
    // (exact id), the action is done and both its texts are emptied.
    void dyn_obj_changed_state(const std::string& dyn_obj_id);

    [[nodiscard]] const std::string& spare_text() const { return m_spare_text; }
    void set_spare_text(std::string text) { m_spare_text = std::move(text); }

protected:
    explicit TasksList(TaskListType type) : m_type(type) {}

    // Base record: u8 version 1, required size, group 0, group 1 current, group 1 source,
    // taken, u8 refill flag, the necessary action (u8 version 0 and its two texts), the spare
    // text, u32 type. A version-0 record has no type word: the kind's type stays.
    void save_base(io::OStream& out) const;
    void load_base(io::IStream& in);

    // The first of the matching indices in the bonus task, else the first shown one, else -1.
    [[nodiscard]] std::int32_t element_among(const std::vector<std::uint32_t>& matching);
    // Picks the candidate at rand() modulo their number into result (left empty without any).
    static void pick_one(const MaterialObjs& candidates, MaterialObjs& result);
    // The hint outside a bonus task: every object of the level that the list takes or that
    // completes a compound object, in list order.
    [[nodiscard]] MaterialObjs takeable_or_compound_parts(const LevelObjs& objs);
    // Marks the element taken and takes it off the displays; the group it left (1 wins when it
    // was in both), or -1 when it was on none.
    std::int32_t cross_off(std::uint32_t index);

private:
    // Every index below size() in none of the given sets, ascending.
    [[nodiscard]] std::vector<std::uint32_t> open_indices(std::initializer_list<const Indices*> excluded) const;

    TaskListType m_type;
    GamePacketClient m_packet_client;  // never stored
    std::uint32_t m_output_group_0_required_size = 0;
    Indices m_output_group_0;
    Indices m_taken;
    bool m_refill_output_group_0 = true;
    NecessaryAction m_necessary_action;
    std::string m_spare_text;
    Indices m_output_group_1_cur;
    Indices m_output_group_1_src;
};

}  // namespace kovra::game::logic
