// The checks and repairs of a level's marking when it loads: unique place ids, places whose
// object no longer exists, shared drawing levels within a plane, and the developer reports.

#include "logic/level/level_marking.h"

#include "base/log/report.h"
#include "logic/generators/necessary_objects.h"
#include "logic/level/level_description.h"
#include "logic/level/level_marking_config.h"
#include "logic/objects_data/objs_data_manager.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <cmath>
#include <map>
#include <set>

namespace kovra::game::logic {

// The first place with an id keeps it and each later one gets a new id from m_next_place_id. With
// ids 3, 5, 3 and a next id of 3, the third place finds 3 taken and gets 4; the counter then moves
// past 5 and ends at 6.
void LevelMarking::fix_duplicate_ids()
{
    std::set<std::uint32_t> used;
    bool repaired = false;
    for (Place& place : m_places) {
        if (used.contains(place.id())) {
            while (used.contains(m_next_place_id))
                ++m_next_place_id;
            place.set_id(m_next_place_id++);
            repaired = true;
        }
        used.insert(place.id());
    }
    // Runs even when nothing was repaired, so the counter ends on an id that no place holds.
    while (used.contains(m_next_place_id))
        ++m_next_place_id;
    if (repaired)
        report_expectation(platform::utf8_to_ansi("Есть точки разметки с одинаковым ID. ID скорректированы").c_str());
}


// Only the name is emptied; the place keeps its id and positions and from then on counts as an
// empty place.
void LevelMarking::forget_missing_objs(const ObjsDataManager& objs_data)
{
    for (Place& place : m_places)
        if (!place.obj_name().empty() && !objs_data.obj_data_exists(place.obj_name()))
            place.set_obj_name({});
}

// Works on one plane at a time, so equal levels on different planes are no clash. The map holds
// pointers into m_dyn_obj_infos and m_places, so neither container may grow or shrink before the
// levels are written back.
void LevelMarking::check_levels()
{
    for (std::int32_t plane = 0; plane < static_cast<std::int32_t>(m_planes.size()); ++plane) {
        // Equal levels keep their order of insertion.
        std::multimap<std::uint32_t, Position*> by_level;
        bool ok = true;
        // A clash counts only at the first state of an object or the first position of a place.
        const auto add = [&](Position& position, bool first) {
            if (position.plane() != plane)
                return;
            if (first && by_level.contains(position.level()))
                ok = false;
            // Later states and positions go in too, and so do clashing ones: once a plane is
            // renumbered, each position collected for it gets a level of its own.
            by_level.emplace(position.level(), &position);
        };
        for (DynObjInfo& info : m_dyn_obj_infos)
            for (std::size_t s = 0; s < info.states.size(); ++s)
                add(info.states[s].position, s == 0);
        for (Place& place : m_places) {
            // A bound place takes no part, neither in finding a clash nor in the renumbering.
            if (is_place_bound(place.id()))
                continue;
            for (std::size_t i = 0; i < place.positions().size(); ++i)
                add(place.positions()[i], i == 0);
        }
        if (ok)
            continue;
        report_expectation(platform::utf8_to_ansi("Есть позиции у объектов одной плоскости с одинаковым уровнем").c_str());
        // The map is walked from the lowest level up, so the drawing order survives while gaps
        // close: levels 2, 5, 5 become 0, 1, 2. The map's keys are copies of the old levels, so
        // changing a position does not disturb the walk.
        std::uint32_t level = 0;
        for (auto& [old_level, position] : by_level)
            position->set_level(level++);
        report_expectation(platform::utf8_to_ansi("Уровни позиций скорректированы. Проверьте и сохраните разметку").c_str());
    }
}

void LevelMarking::report_empty_places() const
{
    std::size_t empty = 0;
    for (const Place& place : m_places)
        if (place.obj_name().empty())
            ++empty;
    if (empty > 0)
        report_expectation((platform::utf8_to_ansi("Пустых точек разметки: ") + std::to_string(empty)).c_str());
}

// Only reports and moves nothing; a place with several positions outside gives one report for
// each.
void LevelMarking::report_places_outside_window() const
{
    for (const Place& place : m_places) {
        for (const Position& position : place.positions()) {
            // A marking made for more windows than the description declares.
            if (!KOVRA_EXPECT(position.window() < m_windows.size()))
                continue;
            const WindowRect& window = m_windows[position.window()];
            // Whole pixels, truncated toward zero; compared in double so that no coordinate
            // overflows an int.
            const double x = std::trunc(static_cast<double>(position.point().x()));
            const double y = std::trunc(static_cast<double>(position.point().y()));
            const double left = window.position.x();
            const double top = window.position.y();
            // The left and top edges belong to the window, the right and bottom ones do not. With
            // left 0 and width 800, x = 799.9 truncates to 799 and is inside, 800 is outside, and
            // -0.5 truncates to 0 and is inside.
            const bool inside = left <= x && x < left + window.dimensions.x() && top <= y && y < top + window.dimensions.y();
            if (!inside)
                report_expectation(
                    (platform::utf8_to_ansi("Точка разметки вне окна: ") + point_to_str(position.point())).c_str());
        }
    }
}

// True only when each record has a generator and that generator accepts the places; with no
// records at all it is true. Bound places are offered too, unlike in make_tasks_list().
bool LevelMarking::can_auto_mark(const LevelContext& game) const
{
    const NecessaryObjects::Places places(m_places.begin(), m_places.end());
    bool all = true;
    for (const PlayParams& params : m_play_params) {
        // Every record is asked, also after a refusal.
        if (!KOVRA_EXPECT(params.necessary_objects) || !params.necessary_objects->check_marking(game, places))
            all = false;
    }
    return all;
}

// The two repairs run on each call, while the reports depend on their own switches. Names are
// forgotten first, so a place whose object has vanished is counted as empty below.
void LevelMarking::run_marking_checks(const LevelContext& game, const ObjsDataManager& objs_data)
{
    forget_missing_objs(objs_data);
    check_levels();
    if (check_empty_places.value())
        report_empty_places();
    if (check_places_in_window.value())
        report_places_outside_window();
    // The switch is tested first, so the generators are not asked while it is off.
    if (check_level_marking.value() && !can_auto_mark(game)) {
        const std::string text =
            platform::utf8_to_ansi("Алгоритм авторазметки не всегда сможет заполнить уровень в соответствии с заданием "
                                   "(m_level_file_path_without_ext = ") +
            m_level_file_path_without_ext + ")";
        (void)platform::message_box(text.c_str(), "Error", platform::mb_ok);
    }
}

}  // namespace kovra::game::logic
