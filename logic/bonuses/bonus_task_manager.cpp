/*
 * Runs a bonus task in which the elements of output group 1 have to be taken in order.
 * start_bonus_task() creates the group. From then on a take out of order is held back in m_pending
 * until the player's answer arrives, and each erased element is checked to see whether the task
 * goes on, is won or is lost. The state of the task lives in the TasksList, where the source set
 * and the shrinking current set together tell how far the player has come.
 */
#include "logic/bonuses/bonus_task_manager.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/level/play_params.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/tasks_list.h"
#include "platform/text.h"

#include <iterator>
#include <string>

namespace kovra::game::logic {

namespace {

const Factory<BonusTaskManager, 3> bonus_task_manager_factory("class kovra::game::logic::BonusTaskManager");


// The element of the bonus task's source at position src.size() - cur.size() + offset, in
// ascending order; -1 when there is none.
std::int64_t bonus_element_at(const TasksList& list, std::int64_t offset)
{
    const TasksList::Indices& src = list.output_group_1_src();
    // The size difference is the number of elements already taken. With a source of 3, 7, 9 and 7,
    // 9 still open it is 1: offset 0 gives 7, the next one due, and offset -1 gives 3, the one
    // just taken. The arithmetic is signed so that a position before the start shows as negative.
    const std::int64_t at =
        static_cast<std::int64_t>(src.size()) - static_cast<std::int64_t>(list.output_group_1_cur().size()) + offset;
    if (at < 0 || at >= static_cast<std::int64_t>(src.size()))
        return -1;
    return *std::next(src.begin(), static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// Held-back takes are not stored, so a question still open when the level is saved is not restored
// by load().
void BonusTaskManager::save(io::OStream& out) const
{
    Obj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
}

void BonusTaskManager::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
}

void BonusTaskManager::attach()
{
    if (!KOVRA_EXPECT(game()))
        return;
    connect_to_registry(*game(), m_client);
    m_client.subscribe(GameActionId::erase_from_task, [this](GameAction& action) { on_erase_from_task(action); });
    m_client.subscribe(GameActionId::before_take_obj, [this](GameAction& action) { on_before_take_obj(action); });
    m_client.subscribe(GameActionId::take_obj_confirmed, [this](GameAction& action) { on_take_confirmed(action); });
}

bool BonusTaskManager::start_bonus_task(std::uint32_t size)
{
    const std::shared_ptr<TasksList> tasks_list = game() ? context()->tasks_list() : nullptr;
    if (!KOVRA_EXPECT(tasks_list))
        return false;
    const std::uint32_t bonus_task_size = size;
    // One task at a time: a group that still has open elements is not replaced, and a size of zero
    // is refused.
    if (!KOVRA_EXPECT(bonus_task_size > 0 && tasks_list->output_group_1_cur().empty()))
        return false;
    if (!tasks_list->create_output_group_1(size)) {
        // The program's own 8-bit text, in the ANSI code page.
        static const std::string message = platform::utf8_to_ansi("tasks_list не смог создать output_group_1");
        (void)report_expectation(message.c_str());
        return false;
    }
    return true;
}

void BonusTaskManager::on_before_take_obj(GameAction& action)
{
    const auto data = action.data<GameActionId::before_take_obj>();
    if (!data)
        (void)report_expectation("action.data<GameActionBeforeTakeObj>()");
    const std::shared_ptr<TasksList> tasks_list = game() ? context()->tasks_list() : nullptr;
    (void)KOVRA_EXPECT(tasks_list);
    // An empty current group means that no bonus task is running, and then takes are left alone.
    if (!data || !tasks_list || tasks_list->output_group_1_cur().empty())
        return;
    // The element that is due passes without a question.
    if (data->element == bonus_element_at(*tasks_list, 0))
        return;
    data->allowed = false;
    // Tested before the object is added below, so only the first held-back take posts the
    // question. Further ones join the same map and share its answer.
    if (m_pending.empty())
        game()->post_action(GameAction(GameActionId::confirm_take_obj));
    // Keyed by address, so an object tried twice is held once. The stored reference is weak and
    // does not keep the object alive while the answer is awaited.
    m_pending[data->obj.get()] = data->obj;
}

void BonusTaskManager::on_take_confirmed(GameAction& action)
{
    const auto data = action.data<GameActionId::take_obj_confirmed>();
    if (!data) {
        (void)report_expectation("action.data<GameActionData_Bool>()");
        return;
    }
    if (data->value) {
        for (const auto& entry : m_pending) {
            const std::shared_ptr<MaterialObj> obj = entry.second.lock();
            // The object may have been destroyed or have left the game since it was held back; it
            // is then reported and the rest are still taken.
            if (!obj || !game() || !game()->obj_shared_ptr(obj.get())) {
                (void)report_expectation("obj && game()->obj_shared_ptr(obj)");
                continue;
            }
            game()->take_obj(*obj);
        }
    }
    // Cleared on a refusal too, otherwise the next take out of order would find the map filled and
    // post no question.
    m_pending.clear();
}

void BonusTaskManager::on_erase_from_task(GameAction& action)
{
    const std::shared_ptr<TasksList> tasks_list = game() ? context()->tasks_list() : nullptr;
    if (!KOVRA_EXPECT(tasks_list))
        return;
    const auto data = action.data<GameActionId::erase_from_task>();
    if (!data)
        return;
    // The element has already left the current set here, hence offset -1 below. With a source of
    // 3, 7, 9, erasing 3 first matches and the task goes on, while erasing 9 first is compared
    // with 3 and loses. An empty set is tested first: the last element wins without a comparison.
    if (data->group == 1) {
        if (tasks_list->output_group_1_cur().empty())
            bonus_won();
        else if (std::int64_t{data->element} != bonus_element_at(*tasks_list, -1))
            bonus_lost();
    } else if (!tasks_list->output_group_1_cur().empty()) {
        // Erasing an element of another group while bonus elements are still open also loses the
        // task.
        bonus_lost();
    }
}

// Called once group 1 is empty, so there is nothing to clear. The play parameters must hold a
// bonus group record, as it is read without a test.
void BonusTaskManager::bonus_won()
{
    // The level's prize, whoever started the task.
    const std::int32_t prize = context()->play_params().bonus_group_params->score_prize;
    game()->post_action(GameAction::with<GameActionId::bonus_task_complete>(std::make_shared<GameActionData_BonusTaskComplete>(prize)));
}

// The group is cleared before the failure is posted, and the failure is posted even when there is
// no task list to clear.
void BonusTaskManager::bonus_lost()
{
    const std::shared_ptr<TasksList> tasks_list = context()->tasks_list();
    if (KOVRA_EXPECT(tasks_list))
        tasks_list->clear_output_group_1();
    game()->post_action(GameAction(GameActionId::bonus_task_failed));
}

}  // namespace kovra::game::logic
