#pragma once
// The task list of the play mode search_differences: one element, "find m_num_left
// differences", done when the count reaches 0. The game's click handling decides what a
// difference is; the list only counts the accepted takes down.

#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class TasksListDifferences : public TasksList {
public:
    explicit TasksListDifferences(std::int32_t num_differences = 0)
        : TasksList(TaskListType::differences), m_num_left(num_differences)
    {
    }
    TasksListDifferences(const TasksListDifferences&) = default;

    // Differences still to find.
    [[nodiscard]] std::int32_t num_left() const { return m_num_left; }

    [[nodiscard]] std::uint32_t size() const override { return 1; }
    // 0 once the element is taken, else the differences still to find (never below 0).
    [[nodiscard]] std::uint32_t num_needed(std::uint32_t index) const override;
    // Any object while differences are left.
    [[nodiscard]] bool is_takeable(MaterialObj& obj) override;
    // One of the level's differences at random, or none.
    void hint_objs(const LevelObjs& objs, MaterialObjs& result) override;
    // Counts one difference found: -1 while more are left, 0 (the element) with the last one.
    // Asked with none left, it reports "m_num_left > 0" and answers 0 without counting on.
    std::int32_t take_element(MaterialObj& obj) override;
    // The element 0 while differences are left.
    void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) override;

    // u8 version 0, the base record, i32 differences left.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    std::int32_t m_num_left;
};

// A difference of the level's objects: a material object that is not a dynamic object and has
// no twin, that is no material object of the same name in the other window (1 - its own) on
// the same plane at exactly the same x and y.
[[nodiscard]] bool is_difference(const TasksList::LevelObjs& objs, MaterialObj& obj);

}  // namespace kovra::game::logic
