// The game's answer to a press of the select button on the playing field.

#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/obj_data.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

// With no dynamic object shown in the separate window everything is accessible; otherwise just the
// shown object itself and the objects it directly owns are.
bool Game::is_obj_accessible(const MaterialObj& obj) const
{
    const std::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock();
    return !shown || shown.get() == &obj || obj.owner().lock() == shown;
}

void Game::click(math::Point2f p)
{
    bool found = false;
    if (m_play_mode == PlayMode::search_differences) {
        found = m_play_mode_clicks.click_differences(*this, p);
    } else if (m_play_mode == PlayMode::search_pairs) {
        found = m_play_mode_clicks.click_pairs(*this, p);
    } else if (const HitMap::Found candidates = m_hit_map.objs_at_point(m_windows, m_planes, m_objs_data.get(), p); !candidates.empty()) {
        // The first candidate is the fallback: it gets on_click if the loop below takes nothing,
        // even when it is no task object.
        const std::shared_ptr<MaterialObj> first = candidates.front().lock();
        bool top_usable = first && is_obj_accessible(*first);
        bool outside = false;
        for (const auto& candidate : candidates) {
            const std::shared_ptr<MaterialObj> obj = candidate.lock();
            if (!obj)
                continue;
            // The shown dynamic object itself is outside its window: a click on it closes it.
            const std::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock();
            if (shown && obj->owner().lock() != shown) {
                outside = true;
                continue;
            }
            const std::shared_ptr<ObjData> data = obj->obj_data();
            const bool item = data && data->item;
            // An item can be taken whatever the tasks say; other objects need the task list to
            // accept them. The first match in candidate order ends the search.
            if (item || (m_tasks_list && m_tasks_list->is_takeable(*obj))) {
                if (item)
                    add_item(data->name);
                take(*obj);
                found = true;
                // The click is spent on the take, so the first candidate must not also receive
                // on_click.
                top_usable = false;
                break;
            }
        }
        if (outside) {
            // Locked afresh because the calls made in the loop may have changed or released the
            // shown object.
            const std::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock();
            if (!shown)
                (void)report_expectation("!dyn_obj_in_separate_window().expired()");
            else
                shown->change_state();
            found = true;
        }
        // Accessibility is asked again since change_state above may have altered which object is
        // shown.
        if (top_usable && is_obj_accessible(*first))
            found = first->on_click();
    }
    if (!found)
        bad_click();
}

void Game::press_on_field(math::Point2f p)
{
    // The payload is shared with whoever receives the action: one that clears proceed before
    // post_action returns keeps the press from becoming a click, and so from counting as a bad
    // one.
    auto press = std::make_shared<GameActionData_OnClick>();
    post_action(GameAction::with<GameActionId::on_click>(press));
    if (press->proceed)
        click(p);
}

}  // namespace kovra::game::logic
