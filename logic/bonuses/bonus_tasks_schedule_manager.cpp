/*
 * Counts the elements crossed off a level's task list and opens bonus groups as that count grows.
 * Attaching subscribes to the bus, whose messages raise m_erased; on_update then compares the
 * count with threshold() and asks the level's BonusTaskManager to start a group when one is due.
 * m_groups_started moves only after a successful start, so a refused group stays due and is tried
 * again on the next update. Both counters are saved, so a loaded level goes on from where it
 * stood.
 */
#include "logic/bonuses/bonus_tasks_schedule_manager.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/level/play_params.h"
#include "logic/tasks/tasks_list.h"
#include "platform/text.h"

#include <atomic>
#include <string>

namespace kovra::game::logic {

namespace {
const Factory<BonusTasksScheduleManager, 3> bonus_tasks_schedule_manager_factory("class kovra::game::logic::BonusTasksScheduleManager");


// Given once per run of the program, however many levels are too small.
std::atomic<bool> too_few_objects_reported{false};

// The first manager in the game's object order; empty when there is none.
std::shared_ptr<BonusTaskManager> bonus_task_manager(const ObjContext& game)
{
    for (const std::shared_ptr<Obj>& obj : game.objects())
        if (auto manager = std::dynamic_pointer_cast<BonusTaskManager>(obj))
            return manager;
    return {};
}
}  // namespace

void BonusTasksScheduleManager::save(io::OStream& out) const
{
    Obj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_groups_started);
    io::write_pod<4>(out, m_erased);
}

void BonusTasksScheduleManager::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, m_groups_started);
    io::read_pod<4>(in, m_erased);
}

const BonusGroupParams* BonusTasksScheduleManager::params() const
{
    return game() ? context()->play_params().bonus_group_params.get() : nullptr;
}

bool BonusTasksScheduleManager::enabled() const
{
    // An enabled record without groups schedules nothing (and must not divide by zero).
    const BonusGroupParams* level = params();
    // context() is null while detached, so game() has to be tested before it is used.
    return game() && context()->tasks_list() && level && level->enabled && level->groups_num > 0;
}

void BonusTasksScheduleManager::on_attach()
{
    if (enabled())
        listen();
    else
        game()->remove_obj(this);
}

void BonusTasksScheduleManager::on_attach_loaded()
{
    // Unlike in a new level, nothing is checked here; when the schedule is not enabled, on_update
    // returns at once.
    listen();
}

void BonusTasksScheduleManager::listen()
{
    connect_to_registry(*game(), m_client);
    // The payload is not read, so elements of a bonus group count as progress too.
    m_client.subscribe(GameActionId::erase_from_task, [this](GameAction&) { ++m_erased; });
}

std::uint32_t BonusTasksScheduleManager::threshold(const BonusGroupParams& params, std::uint32_t groups_started,
                                                   std::uint32_t erased, std::uint32_t left, std::uint32_t shown)
{
    // With 40 elements, 2 groups of 3 and 6 shown, the period is 20: the first group is due at 20
    // - 3 - 6 = 11, the second at 40 - 3 - 6 = 31. The division drops the remainder.
    const std::uint32_t period = (erased + left) / params.groups_num;
    if (groups_started >= params.groups_num)
        return erased + left + 1;  // every group was opened: never reached
    return (groups_started + 1) * period - params.group_size - shown;
}

void BonusTasksScheduleManager::on_update(float)
{
    if (!enabled())
        return;
    TasksList& list = *context()->tasks_list();
    const BonusGroupParams& params = *this->params();
    const std::uint32_t left = list.num_elements_left();
    const std::uint32_t shown = list.output_group_0_required_size();
    const std::uint32_t period = (m_erased + left) / params.groups_num;
    // The flag is exchanged only when the period is too short, so a level with enough elements
    // does not use up the single report.
    if (period < params.group_size + shown && !too_few_objects_reported.exchange(true)) {
        static const std::string message =
            platform::utf8_to_ansi("Не хватает объектов в задании на все бонусные группы");
        (void)report_expectation(message.c_str());
    }
    if (m_erased < threshold(params, m_groups_started, m_erased, left, shown))
        return;
    const std::shared_ptr<BonusTaskManager> manager = bonus_task_manager(*game());
    if (!KOVRA_EXPECT(manager))
        return;
    const bool ok = manager->start_bonus_task(params.group_size);
    if (KOVRA_EXPECT(ok))
        ++m_groups_started;
}

}  // namespace kovra::game::logic
