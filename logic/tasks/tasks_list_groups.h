#pragma once
// The task list of the play mode by_keys and of persons: each element is a group named by a
// title key, with a set of keys and a number of objects still to find. An object belongs to a
// group when its current presentation carries every key of the group; each taken object counts
// its group down, and the last one crosses it off. Elements follow the byte-wise order of the
// title keys, not the order in which the groups were added.

#include "logic/objects_data/keys_holder.h"
#include "logic/tasks/tasks_list.h"

#include <cstdint>
#include <map>
#include <string>

namespace kovra::game::logic {

class TasksListGroups : public TasksList {
public:
    struct Group {
        std::string title_key;  // equal to its key in the map
        KeysHolder keys;        // every one must be on the object's presentation
        std::uint32_t num = 0;  // objects still to find
    };
    using Groups = std::map<std::string, Group>;

    TasksListGroups() : TasksList(TaskListType::groups) {}
    TasksListGroups(const TasksListGroups&) = default;

    // One more object to find in the group, made with these keys when it is new. A group added
    // again with other keys keeps its first keys (reported) and still counts up.
    void add_obj(const std::string& group_title_key, const KeysHolder& keys) { add_group(group_title_key, keys, 1); }
    // The same with n objects at once (a new group starts with num n).
    void add_group(const std::string& group_title_key, const KeysHolder& keys, std::uint32_t n);

    [[nodiscard]] const Groups& groups() const { return m_groups; }
    // The index-th group in title-key order; an index beyond them is reported and answers an
    // empty group.
    [[nodiscard]] const Group& group(std::uint32_t index) const;

    [[nodiscard]] std::uint32_t size() const override { return static_cast<std::uint32_t>(m_groups.size()); }
    // 0 once taken, else the objects the group still needs.
    [[nodiscard]] std::uint32_t num_needed(std::uint32_t index) const override;
    // A complete object with the keys of an active group that still needs objects.
    [[nodiscard]] bool is_takeable(MaterialObj& obj) override;
    // A takeable object or one that completes a compound, at random; the bonus task plays no
    // part.
    void hint_objs(const LevelObjs& objs, MaterialObjs& result) override;
    // Counts the object's group down; the group's index once its last object is taken, else -1.
    // A taken object that fits no active group is reported.
    std::int32_t take_element(MaterialObj& obj) override;
    // Every group not taken whose keys the object carries, whatever its count.
    void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) override;

    // u8 version 0, the base record, u32 count and per group in order: its map key, u8 version
    // 0, its title key, its keys, u32 num.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    [[nodiscard]] Groups::iterator at(std::uint32_t index);
    // The object's game knows the object's current presentation, and it carries the keys.
    [[nodiscard]] static bool obj_has_keys(MaterialObj& obj, const KeysHolder& keys);

    Groups m_groups;
};

}  // namespace kovra::game::logic
