// The game's answer to a press of the select button on the playing field.

#include "base/report.h"
#include "logic/dynamic_obj.h"
#include "logic/game.h"
#include "logic/hit_map.h"
#include "logic/material_obj.h"
#include "logic/obj_data.h"
#include "logic/tasks_list.h"

namespace kovra::game::logic {

namespace {

// Both handles belong to one object (they share its ownership), whatever class they see it as.
template <class A, class B>
bool same_object(const std::weak_ptr<A>& a, const std::weak_ptr<B>& b)
{
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool Game::is_obj_accessible(const MaterialObj& obj) const
{
    if (m_dyn_obj_in_separate_window.expired())
        return true;
    const std::weak_ptr<Obj> self = obj_shared_ptr(&obj);
    return same_object(self, m_dyn_obj_in_separate_window) || same_object(obj.owner(), m_dyn_obj_in_separate_window);
}

void Game::click()
{
    bool found = false;
    const math::Point2f p = cursor_position();
    if (m_play_mode == PlayMode::search_differences) {
        found = m_play_mode_clicks.click_differences(p);
    } else if (m_play_mode == PlayMode::search_pairs) {
        // FIXME: the pairs rules (pick an object, then its partner) wait for the pairs task list.
    } else if (const HitMap::Found candidates = m_hit_map.objs_at_point(*this, p); !candidates.empty()) {
        const std::shared_ptr<MaterialObj> first = candidates.front().lock();
        bool top_usable = first && is_obj_accessible(*first);
        bool outside = false;
        for (const auto& candidate : candidates) {
            const std::shared_ptr<MaterialObj> obj = candidate.lock();
            if (!obj)
                continue;
            // The shown dynamic object itself is outside its window: a click on it closes it.
            if (!m_dyn_obj_in_separate_window.expired() && !same_object(obj->owner(), m_dyn_obj_in_separate_window)) {
                outside = true;
                continue;
            }
            const std::shared_ptr<ObjData> data = obj->obj_data();
            const bool item = data && data->item;
            if (item || (m_tasks_list && m_tasks_list->is_takeable(*obj))) {
                if (item)
                    add_item(data->name);
                take(*obj);
                found = true;
                top_usable = false;
                break;
            }
        }
        if (outside) {
            const std::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock();
            if (!shown)
                (void)report_expectation("!dyn_obj_in_separate_window().expired()");
            else
                shown->change_state();
            found = true;
        }
        if (top_usable && is_obj_accessible(*first))
            found = first->on_click();
    }
    if (!found)
        bad_click();
}

}  // namespace kovra::game::logic
