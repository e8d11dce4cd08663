/*
 * Decides which placed objects of a scene become differences between two windows, and whether a
 * level has room for enough of them. Checking and generating start from the same split of the
 * level, into the objects still unused and the indices of the empty places. The check only asks
 * whether the missing objects would fit; generation really fills places, sorts the placed objects
 * into candidates and others, draws among the candidates and writes one creation record per window
 * an object stands in. The task list comes last because it needs the number of differences made.
 */
#include "logic/generators/necessary_objects_differences.h"
#include "logic/generators/random_index.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/generators/necessary_objects_placement.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/place.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list_differences.h"
#include "platform/random.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {
const Factory<NecessaryObjectsDifferences, 3> necessary_objects_differences_factory("class kovra::game::logic::NecessaryObjectsDifferences");

// The randomable objects that are no items, less those the places already hold; `empty`
// receives the indices of the places that hold nothing.
ObjPool pool_less_placed(const ObjsDataManager& objs_data, const PlaceList& places, std::vector<std::size_t>& empty)
{
    ObjPool pool = objs_pool(objs_data, false);
    // Only indices are collected, so callers can still reach the original places. With places
    // holding lamp, nothing, nothing, cup, `empty` receives 1 and 2, and lamp and cup leave the
    // pool so that neither is placed a second time.
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (places[p].obj_name().empty())
            empty.push_back(p);
        else
            pool.erase(places[p].obj_name().str());
    }
    return pool;
}

// Puts a random pool object on a random free place it fits. Free places that no pool object
// fits are given up on the way. False when the pool or the free places run out.
bool fill_random_place(const ObjsDataManager& objs_data, ObjPool& pool, std::vector<std::size_t>& free_places,
                       PlaceList& places)
{
    // Each pass uses up one free place whether or not anything fits it, so the loop ends even when
    // no object fits anywhere.
    while (!pool.empty() && !free_places.empty()) {
        const std::size_t k = random_index(free_places.size());
        Place& place = places[free_places[k]];
        // Only the index list shrinks here; `place` refers into `places` and stays valid.
        erase_swap(free_places, k);
        std::vector<const ObjPool::value_type*> fitting;
        for (const auto& entry : pool) {
            if (entry.second && obj_fits_place(objs_data, *entry.second, place))
                fitting.push_back(&entry);
        }
        if (fitting.empty())
            continue;
        const ObjPool::value_type& chosen = *fitting[random_index(fitting.size())];
        // The name is taken before the pool entry is erased, since `chosen` refers to that entry.
        place.set_obj_name(chosen.second->name);
        pool.erase(chosen.first);
        return true;
    }
    return false;
}

// A placed object may become a difference: registered, no item, its first presentation takeable.
// One whose first presentation has no data is not.
bool difference_candidate(const ObjsDataManager& objs_data, const ObjData& obj)
{
    if (obj.item)
        return false;
    const std::shared_ptr<PresentationData> first = first_presentation_data(objs_data, obj);
    return first && first->takeable;
}

}  // namespace

void NecessaryObjectsDifferences::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
}

void NecessaryObjectsDifferences::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
}

// Objects already placed count towards `num` whatever they are; the takeable test is applied only
// in generate_objs.
bool NecessaryObjectsDifferences::check_marking(const ObjContext& game, const Places& places) const
{
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return false;
    std::vector<std::size_t> empty;
    const ObjPool pool = pool_less_placed(*objs_data_manager, places, empty);
    // Signed 64-bit, to compare with `num`. With 7 places, 3 of them filled, and `num` 5, two more
    // objects must fit the 4 empty places.
    const auto filled = static_cast<std::int64_t>(places.size() - empty.size());
    if (filled >= num())
        return true;
    ObjList extras;
    for (const auto& entry : pool)
        extras.push_back(entry.second);
    PlaceList empty_places;
    for (const std::size_t p : empty)
        empty_places.push_back(places[p]);
    // No particular object is required, hence the empty first list. The early return above leaves
    // a difference of at least 1, so the cast to unsigned cannot wrap.
    return can_place_objs(*objs_data_manager, {}, extras, static_cast<std::uint32_t>(num() - filled), empty_places);
}

GenerationResult NecessaryObjectsDifferences::generate_objs(const ObjContext& game, Places places,
                                                            float random_filling_percentage,
                                                            float not_everpresent_objects_percentage) const
{
    GenerationResult result;
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    // Stays 0 when there is no object data; the task list is still made below, with no
    // differences.
    std::int32_t made = 0;
    if (KOVRA_EXPECT(objs_data_manager)) {
        const ObjsDataManager& objs_data = *objs_data_manager;
        const std::size_t total = places.size();
        std::vector<std::size_t> free_places;
        ObjPool pool = pool_less_placed(objs_data, places, free_places);
        // The share is tested before each fill, so the last one may pass it: with 10 places, 4
        // filled and 55 percent, it fills at 0.4 and 0.5 and stops at 0.6. The test of `total`
        // comes first to keep a level without places from dividing by zero.
        for (std::size_t filled = total - free_places.size();
             total > 0 && static_cast<double>(filled) / static_cast<double>(total) < random_filling_percentage / 100.0;
             ++filled) {
            if (!fill_random_place(objs_data, pool, free_places, places))
                break;
        }

        // These lists point into `places`, so they are built only after the filling is over, and
        // `places` must not change from here on.
        std::vector<const Place*> candidates;
        std::vector<const Place*> others;
        for (const Place& place : places) {
            // A place without an object, or one whose object has no data, gets no creation record
            // in either window.
            const std::shared_ptr<ObjData> obj = place.obj_name().empty() ? nullptr : objs_data.obj_data(place.obj_name());
            if (!obj)
                continue;
            (difference_candidate(objs_data, *obj) ? candidates : others).push_back(&place);
        }

        // The kept share is rounded down. With 9 candidates and 50 percent it is 4; `num` 3 then
        // draws 4, three as differences and one for both windows, while `num` 6 draws 6, all of
        // them differences.
        const auto kept = static_cast<std::int64_t>(static_cast<double>(candidates.size()) *
                                                    not_everpresent_objects_percentage / 100.0);
        const std::int64_t wanted = std::max<std::int64_t>(num(), kept);
        std::vector<const Place*> work = candidates;
        std::vector<const Place*> drawn;
        // Drawing without replacement keeps an object from being drawn twice from one place, and
        // stops early when the candidates run out.
        while (!work.empty() && static_cast<std::int64_t>(drawn.size()) < wanted) {
            const std::size_t i = random_index(work.size());
            drawn.push_back(work[i]);
            erase_swap(work, i);
        }
        for (const Place* place : drawn) {
            // The draw order is already random, so taking the first `num` as differences favours
            // no place. The random 0 or 1 is the window that shows the object.
            if (made < num()) {
                result.objs.emplace_back(place->obj_name(), *place, static_cast<std::uint32_t>(random_index(2)));
                ++made;
            } else {
                result.objs.emplace_back(place->obj_name(), *place, 0);
                result.objs.emplace_back(place->obj_name(), *place, 1);
            }
        }
        for (const Place* place : others) {
            result.objs.emplace_back(place->obj_name(), *place, 0);
            result.objs.emplace_back(place->obj_name(), *place, 1);
        }
    }
    // Gets the number really made, which is below `num` when there were too few candidates.
    auto list = start_tasks_list<TasksListDifferences>(result, made);
    return result;
}

bool NecessaryObjectsDifferences::check_objs_data(const ObjsDataManager&) const
{
    return true;
}

void NecessaryObjectsDifferences::save_xml(corvel::xml::XmlNodeReader&, std::string_view) const
{
    throw_runtime_error(
        {".\\logic\\NecessaryObjectsDifferences", 0, "kovra::game::logic::NecessaryObjectsDifferences::save_xml"},
        "NOT IMPLEMENTED");
}

}  // namespace kovra::game::logic
