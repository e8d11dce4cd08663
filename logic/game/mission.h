#pragma once
// The mission of a level: it completes when the task list is done and fails when the player's
// campaign progress refuses to go on. The play screen watches its state.

#include "base/io/object.h"

#include <cstdint>

namespace kovra::game::logic {

class GameContext;
class TasksList;

class Mission : public io::Object {
public:
    enum class State : std::int32_t { undefined = 0, in_progress = 1, complete = 2, failed = 3 };

    // u8 version 0, the state as i32. Loading accepts any version and forgets the game.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    // Once per game update: completes the mission when the task list is done (unless
    // suspended or switched off by "debug/@disable_auto_mission_complete"), and fails it when
    // the campaign progress says the player cannot go on.
    virtual void update();

    // The game watched; not owned, not saved.
    void set_game(GameContext* game) { m_game = game; }
    [[nodiscard]] GameContext* game() const { return m_game; }

    // Sets the state to complete and posts `mission_complete` through the game; nothing when complete.
    void complete();
    // Sets the state to failed (the play screen's developer key, a foul that empties the score,
    // the last life lost).
    void fail() { m_state = State::failed; }

    // While suspended the update does not complete the mission (a person's own task list is
    // in place of the level's).
    void suspend_auto_complete() { m_auto_complete_suspended = true; }
    void resume_auto_complete() { m_auto_complete_suspended = false; }
    [[nodiscard]] bool auto_complete_suspended() const { return m_auto_complete_suspended; }

    [[nodiscard]] State state() const { return m_state; }

private:
    GameContext* m_game = nullptr;
    State m_state = State::in_progress;
    bool m_auto_complete_suspended = false;
};

// The objects still to find: the objects needed by every element the list has not taken.
[[nodiscard]] std::uint32_t objs_left_to_find(const TasksList& list);

}  // namespace kovra::game::logic
