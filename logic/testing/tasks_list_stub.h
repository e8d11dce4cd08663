#pragma once
// A task-list kind whose elements no object satisfies: for tests of the base bookkeeping and
// of the code that only counts elements.

#include "logic/tasks/tasks_list.h"

#include <cstdint>
#include <vector>

namespace kovra::game::logic {

class TasksListStub : public TasksList {
protected:
    using TasksList::TasksList;

public:
    bool is_takeable(MaterialObj&) override { return false; }
    void hint_objs(const LevelObjs&, MaterialObjs& result) override { result.clear(); }
    std::int32_t take_element(MaterialObj&) override { return -1; }
    void matching_elements(MaterialObj&, std::vector<std::uint32_t>& result) override { result.clear(); }
};

}  // namespace kovra::game::logic
