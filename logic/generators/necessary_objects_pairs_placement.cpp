// The pair search of the search-pairs generator: candidates of objects that pair, and the
// placement of one candidate on two places.
#include "logic/generators/necessary_objects_pairs.h"
#include "logic/generators/random_index.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>
#include <map>

namespace kovra::game::logic {

namespace {

// One place a candidate could use, with the candidate's objects that may stand there.
struct PlaceChoice {
    // An index into places as the list stands before add_pair removes anything from it.
    std::uint32_t place_index = 0;
    std::vector<NecessaryObjectsPairs::ObjAndPresData> place_objs;
};
using Variant = std::vector<PlaceChoice>;

// The candidate's first object of that name.
const NecessaryObjectsPairs::ObjAndPresData* find_named(const NecessaryObjectsPairs::Candidate& candidate,
                                                         BasicStrDup<char> name)
{
    for (const auto& obj : candidate) {
        if (obj.obj_data && obj.obj_data->name == name)
            return &obj;
    }
    return nullptr;
}

// Scope names in the program's own code page; a scope keeps the pointer, so they live for the run.
const char* scope_name(const char* utf8)
{
    static std::map<const char*, std::string>* names = new std::map<const char*, std::string>;
    // The key is the pointer, not the text, so a literal is converted on first use and found by
    // its address afterwards. Map nodes do not move, so a returned c_str() stays valid while other
    // names are added.
    auto found = names->find(utf8);
    if (found == names->end())
        found = names->emplace(utf8, platform::utf8_to_ansi(utf8)).first;
    return found->second.c_str();
}

NecessaryObjectsPairs::ObjAndPresData with_first_presentation(const ObjsDataManager& objs_data,
                                                              const std::shared_ptr<ObjData>& obj)
{
    return {obj, first_presentation_data(objs_data, obj->name)};
}

}  // namespace

NecessaryObjectsPairs::ObjsPool NecessaryObjectsPairs::create_objs_data(const ObjsDataManager& objs_data)
{
    const ProfileScope scope("create_objs_data");
    ObjsPool pool;
    for (const auto& obj : objs_data.objs_data_list(false, false))
        pool.emplace(obj->name.str(), with_first_presentation(objs_data, obj));
    return pool;
}

ObjList NecessaryObjectsPairs::create_vector_objs_data(const ObjsPool& objs)
{
    const ProfileScope scope("create_vector_objs_data");
    ObjList list;
    list.reserve(objs.size());
    for (const auto& entry : objs)
        list.push_back(entry.second.obj_data);
    return list;
}

// Tests each unordered pair once, lower index first. An object with no partner further down the
// list becomes a one-object candidate, which add_pair can still use by standing that object on two
// places. With A, B and C where just A and B pair, the result is {A, B}, {B}, {C}.
std::vector<NecessaryObjectsPairs::Candidate> NecessaryObjectsPairs::candidates(const std::vector<ObjAndPresData>& objs,
                                                                              const TasksListPairs& tasks_list)
{
    const ProfileScope scope("creating objs_for_pairs");
    std::vector<Candidate> result;
    // The cap limits just the memory reserved up front: 100 objects reserve 4096 entries rather
    // than 10000, and the vector still grows if it needs more.
    result.reserve(std::min<std::size_t>(objs.size() * objs.size(), 4096));
    for (std::size_t i = 0; i < objs.size(); ++i) {
        bool found = false;
        for (std::size_t j = i + 1; j < objs.size(); ++j) {
            // Both pointers are dereferenced for is_pair, so they are tested first. An object
            // without presentation data ends up as a candidate of its own.
            if (!objs[i].pres_data || !objs[j].pres_data) {
                (void)report_expectation("pres_data0 && pres_data1");
                continue;
            }
            if (tasks_list.is_pair(*objs[i].pres_data, *objs[j].pres_data)) {
                result.push_back({objs[i], objs[j]});
                found = true;
            }
        }
        if (!found)
            result.push_back({objs[i]});
    }
    return result;
}

// Builds the candidates afresh from the objects the manager returns for the title, then hands them
// to the overload that does the search.
NecessaryObjectsPairs::AddPairResult NecessaryObjectsPairs::add_pair(const PairPlacement& placement,
                                                                     const std::string& title_key)
{
    const ProfileScope scope("NecessaryObjectsPairs::add_pair(title)");
    std::vector<ObjAndPresData> objs;
    for (const auto& obj : placement.objs_data.objs_data_with_title_key(title_key, false, true))
        objs.push_back(with_first_presentation(placement.objs_data, obj));
    return add_pair(placement, candidates(objs, placement.tasks_list));
}

NecessaryObjectsPairs::AddPairResult NecessaryObjectsPairs::add_pair(const PairPlacement& placement, const ObjsPool& objs)
{
    const ProfileScope scope("NecessaryObjectsPairs::add_pair(objs)");
    std::vector<ObjAndPresData> listed;
    listed.reserve(objs.size());
    for (const auto& entry : objs)
        listed.push_back(entry.second);
    return add_pair(placement, candidates(listed, placement.tasks_list));
}

// Prefers a pair the marking already shows and turns to empty places when there is none. The two
// places used go from placement.places to placement.chosen, so a later call cannot pick them
// again. When nothing is found, places, chosen and the tasks list stay as they were.
NecessaryObjectsPairs::AddPairResult NecessaryObjectsPairs::add_pair(const PairPlacement& placement,
                                                                     const std::vector<Candidate>& objs_for_pairs)
{
    const ProfileScope scope("NecessaryObjectsPairs::add_pair(objs_for_pairs)");
    PlaceList& places = placement.places;
    std::vector<Variant> found;
    // Runs parallel to found: the index, within that variant, of the entry that has to be used, or
    // -1 when both entries may be drawn.
    std::vector<std::int32_t> fixed;
    {
        // A pair the marking already shows on two places.
        const ProfileScope existing(scope_name("поиск сущ-их подходящих пар"));
        for (const Candidate& candidate : objs_for_pairs) {
            Variant variant;
            for (std::size_t p = 0; p < places.size(); ++p) {
                if (places[p].obj_name().empty())
                    continue;
                if (const ObjAndPresData* obj = find_named(candidate, places[p].obj_name()))
                    variant.push_back({static_cast<std::uint32_t>(p), {*obj}});
            }
            if (variant.size() >= 2)
                found.push_back(std::move(variant));
        }
        fixed.assign(found.size(), -1);
    }
    if (found.empty()) {
        const ProfileScope creating(scope_name("поиск вариантов для создания пары"));
        for (const Candidate& candidate : objs_for_pairs) {
            Variant variant;
            std::int32_t fixed_index = -1;
            // The first pass found nothing, so at most one place already holds an object of this
            // candidate, and fixed_index is set at most once per variant.
            for (std::size_t p = 0; p < places.size(); ++p) {
                const Place& place = places[p];
                if (!place.obj_name().empty()) {
                    if (const ObjAndPresData* obj = find_named(candidate, place.obj_name())) {
                        fixed_index = static_cast<std::int32_t>(variant.size());
                        variant.push_back({static_cast<std::uint32_t>(p), {*obj}});
                    }
                    continue;
                }
                PlaceChoice choice{static_cast<std::uint32_t>(p), {}};
                for (const ObjAndPresData& obj : candidate) {
                    // An empty place needs a randomable object with a presentation for its keys;
                    // the branch above asks neither of an object that already stands on its place.
                    if (obj.obj_data && obj.obj_data->randomable &&
                        has_presentation_with_key(placement.objs_data, *obj.obj_data, place.keys()))
                        choice.place_objs.push_back(obj);
                }
                // Leaving out places with no usable object keeps place_objs non-empty, which the
                // draw of an object further down relies on.
                if (!choice.place_objs.empty())
                    variant.push_back(std::move(choice));
            }
            if (variant.size() >= 2) {
                found.push_back(std::move(variant));
                fixed.push_back(fixed_index);
            }
        }
    }
    if (found.empty())
        return {};

    const ProfileScope adding(scope_name("добавление пары (если есть вариант)"));
    // The draws follow in a fixed order: variant, first entry, second entry, then an object for
    // each entry. Changing that order changes which level a seed gives.
    const std::size_t k = random_index(found.size());
    const Variant& variant = found[k];
    // An object already standing on the marking has to be one half of the pair, so its entry is
    // taken without a draw.
    const std::size_t first = fixed[k] >= 0 ? static_cast<std::size_t>(fixed[k]) : random_index(variant.size());
    // Draws from one entry fewer and steps over first, so the two differ. With four entries and
    // first = 1, the draws 0, 1, 2 become 0, 2, 3.
    std::size_t second = random_index(variant.size() - 1);
    if (second >= first)
        ++second;
    std::string title;
    for (const std::size_t entry : {first, second}) {
        const PlaceChoice& choice = variant[entry];
        const ObjAndPresData& obj = choice.place_objs[random_index(choice.place_objs.size())];
        Place& place = places[choice.place_index];
        place.set_obj_name(obj.obj_data->name);
        place.set_obj_everpresent(true);
        placement.chosen.push_back(place);
        if (entry == first)
            title = first_title_key(placement.objs_data, obj.obj_data->name);
    }
    placement.tasks_list.add_variant(title);
    const std::uint32_t a = variant[first].place_index;
    const std::uint32_t b = variant[second].place_index;
    // The larger index goes first because erase_place moves the last entry into the gap. With five
    // places and indices 1 and 4, erasing 1 first would move entry 4 into slot 1, and index 4
    // would then lie past the end.
    erase_place(places, std::max(a, b));
    erase_place(places, std::min(a, b));
    return {true, title};
}

}  // namespace kovra::game::logic
