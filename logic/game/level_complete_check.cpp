/*
 * Probes the objects that each task element accepts, testing a pixel grid over the object's shape
 * box against the game's hit map. Objects with too few hits are logged, and one message box sums
 * up the outcome. The caller's check_done flag carries the state between calls: it stays set after
 * a finished run and is cleared when a shape is not ready, so the caller has to keep calling until
 * the run gets through.
 */
#include "logic/game/level_complete_check.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "logic/game/game_context.h"
#include "logic/game/mission.h"
#include "logic/geometry/shape.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list.h"
#include "platform/message_box.h"

namespace kovra::game::logic {

namespace {

constexpr int enough_hit_points = 10;

// Grid points (one pixel apart, both ends included) of the box at which the object is on top,
// counted up to enough_hit_points.
int hit_points(GameContext& game, const MaterialObj& obj, const math::Rect2<float>& box)
{
    // A box from 0 to 4 by 0 to 1 has 5 x 2 = 10 grid points and can just pass; one pixel narrower
    // it has 8 and cannot. Both loops stop at the limit, which spares hit map queries on large
    // objects.
    int count = 0;
    for (float x = box.left(); x <= box.right() && count < enough_hit_points; x += 1.0f) {
        for (float y = box.top(); y <= box.bottom() && count < enough_hit_points; y += 1.0f) {
            // Points where another object lies on top do not count, so a large but mostly covered
            // object can still fail.
            if (game.hash_rangers_map().top_obj_at_point(game.windows(), game.planes(), game.objs_data_manager().get(),
                                                               math::Point2f(x, y)).lock().get() == &obj)
                ++count;
        }
    }
    return count;
}

}  // namespace

void check_complete_ability(GameContext& game, bool& check_done)
{
    if (check_done)
        return;
    // Set before the scan because it doubles as the loop's running condition.
    check_done = true;
    info_log << "check_complete_ability start" << std::endl;
    bool all_takeable = true;
    const std::shared_ptr<TasksList> list = game.tasks_list();
    if (!list)
        (void)report_expectation("game.tasks_list()");
    const std::uint32_t size = list ? list->size() : 0;
    for (std::uint32_t i = 0; i < size && check_done; ++i) {
        const TasksList::MaterialObjs candidates = objs_for_task_element(game, *list, i, true);
        // A task element with no candidate object also makes the result negative.
        if (candidates.empty())
            all_takeable = false;
        for (const auto& obj : candidates) {
            const std::shared_ptr<Shape>& shape = obj->shape();
            if (!shape || !shape->is_ready()) {
                // The break leaves just the inner loop; the cleared flag ends the outer one and
                // suppresses the message below.
                check_done = false;  // not drawn yet: try again next time
                break;
            }
            const int count = hit_points(game, *obj, shape->bounding_box());
            if (count < enough_hit_points) {
                all_takeable = false;
                error_log << "EXPECT: Для объекта с obj_name = " << obj->name.str() << " кол-во точек взятия = " << count
                          << std::endl;
            }
        }
    }
    if (!check_done)
        return;
    info_log << "check_complete_ability finish" << std::endl;
    const char* text = all_takeable ? "Все объекты задания можно взять" : "Не все объекты задания можно взять. Смотрите log";
    // The mission is completed whether or not the check succeeded, but not if the box returned
    // id_none.
    if (platform::message_box(text, "level_complete_ability_checked", platform::mb_ok) != platform::id_none &&
        game.mission())
        game.mission()->complete();
}

}  // namespace kovra::game::logic
