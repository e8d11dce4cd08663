#pragma once
// What the persons ask of their game beyond the bonuses' questions: the level's marking (where
// the persons are listed), their own task list in place of the level's, the bonus task manager
// and a pause of the mission's automatic completion while a person's list runs.

#include "logic/bonuses/bonus_context.h"

#include <memory>

namespace kovra::game::logic {

class BonusTaskManager;
class LevelMarking;

class PersonsContext : public BonusContext {
public:
    [[nodiscard]] virtual LevelMarking& marking() = 0;
    [[nodiscard]] virtual const LevelMarking& marking() const = 0;
    virtual void set_tasks_list(const std::shared_ptr<TasksList>& list) = 0;
    // The first bonus task manager among the objects; empty when there is none.
    [[nodiscard]] virtual std::shared_ptr<BonusTaskManager> bonus_task_manager() const = 0;
    // The mission, if the level has one, no longer completes by itself, or again does.
    virtual void suspend_mission_auto_complete() = 0;
    virtual void resume_mission_auto_complete() = 0;

protected:
    PersonsContext() = default;
    PersonsContext(const PersonsContext&) = default;
    PersonsContext& operator=(const PersonsContext&) = default;
};

}  // namespace kovra::game::logic
