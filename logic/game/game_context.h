#pragma once
// The widest face of the game: everything the rooms below ask (objects, level loading, bonuses,
// persons) and what the mission and the game's own parts ask besides. Game implements it; the
// parts hold this face or the narrower one their room asks for, never the Game itself.

#include "core/campaign/campaign_progress_data.h"
#include "logic/persons/persons_context.h"

#include <memory>
#include <string>

namespace kovra::game::logic {

class Mission;

class GameContext : public PersonsContext {
public:
    [[nodiscard]] virtual const std::shared_ptr<Mission>& mission() const = 0;
    [[nodiscard]] virtual bool all_tasks_done() const = 0;
    [[nodiscard]] virtual bool campaign_data_flag() const = 0;

    // The narrower faces' questions, answered from the task list and the mission.
    void dyn_obj_changed_state(const std::string& dyn_obj_id) final;
    [[nodiscard]] std::string necessary_action_dyn_obj_id() const final;
    void suspend_mission_auto_complete() final;
    void resume_mission_auto_complete() final;

protected:
    GameContext() = default;
    GameContext(const GameContext&) = default;
    GameContext& operator=(const GameContext&) = default;
};

}  // namespace kovra::game::logic
