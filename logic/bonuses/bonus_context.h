#pragma once
// What the bonuses ask of their game beyond the level's questions: the level's task list.

#include "logic/level/level_context.h"

#include <memory>

namespace kovra::game::logic {

class TasksList;

class BonusContext : public LevelContext {
public:
    [[nodiscard]] virtual const std::shared_ptr<TasksList>& tasks_list() const = 0;

protected:
    BonusContext() = default;
    BonusContext(const BonusContext&) = default;
    BonusContext& operator=(const BonusContext&) = default;
};

}  // namespace kovra::game::logic
