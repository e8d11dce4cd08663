/*
 * Tracks a level's mission from play to completion or failure. Each update asks the game whether
 * all tasks are done and completes the mission unless that is suspended or disabled. The game must
 * be set before update or complete, since load clears it.
 */
#include "logic/game/mission.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/game/game_context.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

namespace {
const Factory<Mission, 3> mission_factory("class kovra::game::logic::Mission");

// The game action that announces a completed mission.
}  // namespace

void Mission::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    // The state alone is stored; the suspension of automatic completion is not.
    io::write_pod<4>(out, static_cast<std::int32_t>(m_state));
}

void Mission::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    m_game = nullptr;
    // Starts from the current state, which is kept if the read fails.
    auto state = static_cast<std::int32_t>(m_state);
    if (io::read_pod<4>(in, state))
        m_state = static_cast<State>(state);
}

void Mission::update()
{
    if (disable_auto_mission_complete.value())
        return;
    if (!KOVRA_EXPECT(m_game))
        return;
    if (!m_auto_complete_suspended && m_game->all_tasks_done())
        complete();
    if (!m_game->campaign_data_flag())
        m_state = State::failed;
}

void Mission::complete()
{
    // Update may call this repeatedly while the tasks stay done; the test keeps the action from
    // being posted each time.
    if (m_state == State::complete)
        return;
    m_state = State::complete;
    if (KOVRA_EXPECT(m_game))
        m_game->post_action(GameAction(GameActionId::mission_complete));
}

std::uint32_t objs_left_to_find(const TasksList& list)
{
    // If one element needs 3 and another 2, and the first is taken, the result is 2.
    std::uint32_t left = 0;
    for (std::uint32_t i = 0; i < list.size(); ++i)
        if (!list.is_taken(i))
            left += list.num_needed(i);
    return left;
}

}  // namespace kovra::game::logic
