#pragma once
// What the task generators share to put objects on free marking places: whether an object fits
// a place (one of its presentations carries the place's keys), pools and lists of candidate
// objects, random choices of an object and a place, the thinning of objects that need not
// always be there, and the two checks, built on a maximum bipartite matching, that tell whether
// a task can be placed at all. Lists lose entries by swap-remove (the last entry moves into the
// gap), and random draws take platform::rand() modulo the count: together they decide which
// level a seed produces.

#include "base/text/str_dup.h"
#include "logic/generators/maximum_bipartite_matching.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects/place.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::logic {

class KeysHolder;
class ObjData;
class ObjsDataManager;

using PlaceList = std::vector<Place>;
using ObjList = std::vector<std::shared_ptr<ObjData>>;
using ObjPool = std::map<std::string, std::shared_ptr<ObjData>>;  // by object name, byte order

// One of the object's registered presentations carries every key of the place.
[[nodiscard]] bool obj_fits_place(const ObjsDataManager& objs_data, const ObjData& obj, const Place& place);

// The randomable objects that are no items and have a presentation with the keys (with the empty
// set: any registered presentation); takeable_only also asks for a takeable presentation.
[[nodiscard]] ObjPool objs_pool(const ObjsDataManager& objs_data, const KeysHolder& keys, bool takeable_only);
[[nodiscard]] ObjPool objs_pool(const ObjsDataManager& objs_data, bool takeable_only);
// Drops every object that has a presentation with the keys.
void erase_objs_with_keys(const ObjsDataManager& objs_data, ObjPool& pool, const KeysHolder& keys);
// Drops every object of the list that has the presentation among its own.
void erase_objs_with_presentation(const ObjsDataManager& objs_data, ObjList& objs, BasicStrDup<char> id);

// Up to `count` of the indices drawn without repetition, in the order drawn.
[[nodiscard]] std::vector<std::int32_t> random_sample(const std::vector<std::int32_t>& indices, std::uint32_t count);

// Swap-remove: the last entry moves into the index.
template <class T>
void erase_swap(std::vector<T>& list, std::size_t index)
{
    if (index >= list.size())
        return;
    if (index + 1 != list.size())
        list[index] = std::move(list.back());
    list.pop_back();
}
inline void erase_place(PlaceList& places, std::size_t index) { erase_swap(places, index); }
inline void erase_obj(ObjList& objs, std::size_t index) { erase_swap(objs, index); }

struct PlaceAndObj {
    std::int32_t place = -1;
    std::int32_t obj = -1;
};
// Puts a random object of the list on a random place it fits (empty or not): the place gets the
// object's name. Objects drawn that fit no place leave the list. (-1, -1) when none fits.
PlaceAndObj place_random_obj(const ObjsDataManager& objs_data, ObjList& objs, PlaceList& places);
// A random index of the objects that fit the place; -1 when none does.
[[nodiscard]] std::int32_t random_obj_for_place(const ObjsDataManager& objs_data, const Place& place,
                                                const ObjList& objs);

// Removes (100 - percent) percent, truncated, of the places whose object is not always present,
// chosen at random. Always-present places stay; percentages outside 0..100 are taken as the
// nearest bound.
void thin_out_not_everpresent(PlaceList& places, float percent);

// One object of every task list and at least extra_needed of the extra objects can stand on
// distinct places that they fit.
[[nodiscard]] bool can_place_objs(const ObjsDataManager& objs_data, const std::vector<ObjList>& task_lists,
                                  const ObjList& extras, std::uint32_t extra_needed, const PlaceList& places);

// A group of a task made of objects sharing keys: its candidates, how many places already hold
// each of them, and how many more objects it needs.
struct GroupDemand {
    ObjList candidates;
    std::vector<std::int32_t> usage_counts;  // one per candidate
    std::int32_t need = 0;
};
// The demand spread evenly over the candidates, least used first: objects that must all be
// placed (repeats allowed), and objects among which `rest` more are chosen, each at most once.
struct GroupInfo {
    ObjList must;
    ObjList choice;
    std::int32_t rest = 0;
};
[[nodiscard]] GroupInfo group_info(const GroupDemand& demand);

// Every group's demand can be met on distinct places at once.
[[nodiscard]] bool can_place_groups(const ObjsDataManager& objs_data, const std::vector<GroupDemand>& demands,
                                    const PlaceList& places);

struct EmptyPlaceAndObj {
    bool found = false;
    std::int32_t place = -1;
    BasicStrDup<char> obj_name;
};
// A random empty place that some object of the list fits, and a random such object.
[[nodiscard]] EmptyPlaceAndObj random_empty_place_and_obj(const ObjsDataManager& objs_data, const ObjList& objs,
                                                          const PlaceList& places);
// The same over the objects (no items) that have the presentation.
[[nodiscard]] EmptyPlaceAndObj random_empty_place_and_obj(const ObjsDataManager& objs_data, const PlaceList& places,
                                                          BasicStrDup<char> presentation_id);

// place_random_obj, then the place's creation record with the object in each of `windows`
// windows appended to `out`. Answers the object and a copy of the place, both then removed from
// their lists; nothing when no object fits.
struct PlacedObj {
    std::shared_ptr<ObjData> obj;
    Place place;
};
std::optional<PlacedObj> place_obj_in_windows(const ObjsDataManager& objs_data, std::vector<ObjCreationData>& out,
                                              ObjList& objs, PlaceList& places, std::uint32_t windows);

}  // namespace kovra::game::logic
