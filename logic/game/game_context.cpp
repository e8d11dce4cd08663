/*
 * Answers the narrower faces' questions by passing them to the current task list or mission, and
 * does nothing when that part is absent.
 */
#include "logic/game/game_context.h"

#include "logic/game/mission.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

void GameContext::dyn_obj_changed_state(const std::string& dyn_obj_id)
{
    if (const std::shared_ptr<TasksList>& tasks = tasks_list())
        tasks->dyn_obj_changed_state(dyn_obj_id);
}

std::string GameContext::necessary_action_dyn_obj_id() const
{
    const std::shared_ptr<TasksList>& tasks = tasks_list();
    // An empty id covers both cases, no task list and no necessary action, so callers cannot tell
    // them apart.
    if (!tasks || !tasks->necessary_action().present())
        return {};
    return tasks->necessary_action().dyn_obj_id;
}

void GameContext::suspend_mission_auto_complete()
{
    if (mission())
        mission()->suspend_auto_complete();
}

void GameContext::resume_mission_auto_complete()
{
    if (mission())
        mission()->resume_auto_complete();
}

}  // namespace kovra::game::logic
