/*
 * Resolves clicks in the pair and difference modes by asking the game's hit map what lies at a
 * point, then taking objects through GameContext. Both handlers try take_if_item before the rules
 * of their own mode, and both let an object react through on_click. Nothing here refreshes the hit
 * map, so it must be current before a click arrives. The selection is a weak reference locked at
 * each click, so a destroyed object simply counts as none.
 */
#include "logic/game/play_mode_clicks.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/game/game_context.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/level_obj_lookups.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_pairs_queries.h"

#include <array>

namespace kovra::game::logic {

namespace {

// The same object in the other window: same name, plane and exact coordinates.
bool are_twins(const MaterialObj& a, const MaterialObj& b)
{
    // Points are relative to their window, so twins compare equal without conversion; the float
    // comparison has no tolerance.
    return a.name == b.name && a.position.plane() == b.position.plane() && a.position.point() == b.position.point();
}

}  // namespace

// Accepts a null object and answers false, so callers can pass on an expired hit unchecked.
bool PlayModeClicks::take_if_item(GameContext& game, const std::shared_ptr<MaterialObj>& obj)
{
    const auto data = obj ? obj->obj_data() : nullptr;
    if (!data || !data->item)
        return false;
    game.add_item(data->name);
    game.take_obj(*obj);
    return true;
}

bool PlayModeClicks::click_pairs(GameContext& game, math::Point2f p)
{
    const HitMap::Found found = game.hash_rangers_map().objs_at_point(game.windows(), game.planes(), game.objs_data_manager().get(), p);
    auto* list = dynamic_cast<TasksListPairs*>(game.tasks_list().get());
    if (!list) {
        (void)report_expectation("tasks_list");
        return false;
    }
    // Looks through the whole stack of hits, so an item or partner lying beneath an unrelated
    // object is still reached.
    for (const auto& candidate : found) {
        const std::shared_ptr<MaterialObj> obj = candidate.lock();
        if (!obj || !game.is_obj_accessible(*obj))
            continue;
        if (take_if_item(game, obj))
            return true;
        const std::shared_ptr<MaterialObj> selected = m_selected.lock();
        // With nothing selected this passes null, and the dereference below relies on is_pair
        // answering false for it.
        if (is_pair(selected.get(), obj.get(), *list)) {
            game.take_obj(*selected);
            game.take_obj(*obj);
            return true;
        }
    }
    // Only the first hit can become the selection; if it is inaccessible, the objects behind it
    // are not tried.
    const std::shared_ptr<MaterialObj> top = found.empty() ? nullptr : found.front().lock();
    if (!top || !game.is_obj_accessible(*top))
        return false;
    bool used = false;
    const auto data = top->obj_data();
    const auto presentation = presentation_of(*top);
    // Picking the selected object again is not a use, so a repeated click counts only if on_click
    // accepts it.
    if (data && !is_dynamic_obj(*top) && presentation && presentation->takeable &&
        m_selected.lock() != top) {
        m_selected = top;
        used = true;
    }
    // on_click stands first so that it runs even when the click has already made a selection.
    return top->on_click() || used;
}

bool PlayModeClicks::click_differences(GameContext& game, math::Point2f p)
{
    // A search size of 10 gives offsets -5, 0 and 5. Sampling starts at the lowest x and y, not at
    // the centre, and the first sample that takes or activates something ends the search.
    const float half = 0.5f * objs_box_search_size();
    const std::array<float, 3> offsets{-half, 0.0f, half};
    const LevelWindows& windows = game.windows();
    const HitMap& hit_map = game.hash_rangers_map();
    const Planes& planes = game.planes();
    const ObjsDataManager* manager = game.objs_data_manager().get();
    bool in_some_window = false;
    for (const float dx : offsets) {
        for (const float dy : offsets) {
            const math::Point2f q(p.x() + dx, p.y() + dy);
            const std::int32_t w = window_index_at(windows, q);
            if (w < 0)
                continue;
            in_some_window = true;
            // Window 0 pairs with 1 and 1 with 0. For window 2 the result -1 wraps to a huge
            // index, which the size check also rejects.
            const std::size_t other = static_cast<std::size_t>(1 - w);
            if (other >= windows.size())
                continue;  // a level of one window has nothing to compare with
            // With windows at x 0 and 200, the point (30, 30) is compared with (230, 30).
            const math::Point2f q2 = windows[other].to_global(windows[static_cast<std::size_t>(w)].to_local(q));
            const std::shared_ptr<MaterialObj> a = hit_map.top_obj_at_point(windows, planes, manager, q).lock();
            const std::shared_ptr<MaterialObj> b = hit_map.top_obj_at_point(windows, planes, manager, q2).lock();

            // The first result is stored so that items at both points are taken before returning.
            const bool a_was_item = take_if_item(game, a);
            if (take_if_item(game, b) || a_was_item)
                return true;
            std::shared_ptr<MaterialObj> taken;
            if (a && !b)
                taken = a;
            else if (b && !a)
                taken = b;
            else if (a && b && !are_twins(*a, *b)) {
                // Two different objects can meet here through overlap, so each is looked up in the
                // opposite window. The one without a twin is the difference; a is checked first,
                // and at most one is taken per sample.
                if (!twin_exists(game, static_cast<std::uint32_t>(other), a->position, a->name.str()))
                    taken = a;
                else if (!twin_exists(game, static_cast<std::uint32_t>(w), b->position, b->name.str()))
                    taken = b;
                else
                    (void)report_expectation("difference_found");
            }
            if (taken)
                game.take_obj(*taken);
            bool clicked = false;
            // Whatever was not taken may still react, twins included; calling on_click before the
            // || gives both objects their turn.
            for (const auto& obj : {a, b}) {
                if (obj && obj != taken)
                    clicked = obj->on_click() || clicked;
            }
            if (taken || clicked)
                return true;
        }
    }
    return !in_some_window;
}

void PlayModeClicks::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_shared(out, m_selected.lock());
}

// The version is read only to move the stream on to the reference.
void PlayModeClicks::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_weak(in, m_selected);
}

bool twin_exists(const GameContext& game, std::uint32_t window, const Position& position, const std::string& name)
{
    return twin_exists(game.objects(), window, position, name);
}

}  // namespace kovra::game::logic
