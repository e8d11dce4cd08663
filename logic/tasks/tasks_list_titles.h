#pragma once
// The task list of the play mode by_title and of persons: each indexed element names a title
// key, and the player finds an object whose current presentation carries it. The indexed
// elements are the obj_by_title ones in order; compound_complete elements take no index but
// are kept and stored with the list.

#include "logic/tasks/task_element_base.h"
#include "logic/tasks/tasks_list.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class TasksListTitles : public TasksList {
public:
    using Elements = std::vector<std::shared_ptr<TaskElementBase>>;

    TasksListTitles() : TasksList(TaskListType::titles) {}
    // Shares the element objects with the original.
    TasksListTitles(const TasksListTitles&) = default;

    // The title key of every obj_by_title element, in order: the key of element i is titles()[i].
    [[nodiscard]] std::vector<std::string> titles() const;
    // Appends an obj_by_title element for the key.
    void add_title(std::string title_key);
    void set_elements(Elements elements) { m_elements = std::move(elements); }
    [[nodiscard]] const Elements& elements() const { return m_elements; }

    [[nodiscard]] std::uint32_t size() const override;
    [[nodiscard]] std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    // A complete object whose presentation's title key names an active element.
    [[nodiscard]] bool is_takeable(MaterialObj& obj) override;
    // While a bonus task runs: an object of its lowest element, takeable or not; otherwise a
    // takeable object or one that completes a compound. One at random, or none.
    void hint_objs(const LevelObjs& objs, MaterialObjs& result) override;
    std::int32_t take_element(MaterialObj& obj) override;
    void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) override;

    // u8 version 1, the base record, u32 count and the elements as shared objects. A version-0
    // record holds the title keys as texts instead; each becomes an obj_by_title element.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    Elements m_elements;
};

}  // namespace kovra::game::logic
