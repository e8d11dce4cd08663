/*
 * Turns a list of groups, each a title, a key set and a number, into a filled scene and its task
 * list. Generation works on its own copy of the places and moves them one by one into a used list:
 * first for the groups, then for objects already standing, then for random scenery. Each stage
 * sees only the places that earlier ones left, so the order of the stages sets the priority. The
 * used list is thinned out last and becomes the result. The two checks test the marking and the
 * object data against the same groups.
 */
#include "logic/generators/necessary_objects_keys.h"

#include "base/objects/factory.h"
#include "base/io/istream.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "logic/generators/necessary_objects_placement.h"
#include "logic/generators/necessary_objects_xml.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/place.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/tasks/tasks_list_groups.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <set>

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsKeys, 3> necessary_objects_keys_factory("class kovra::game::logic::NecessaryObjectsKeys");

// u8 version, an empty title (its length word), i32 num, and an empty key set (u8, u32).
constexpr std::size_t smallest_group = 1 + 4 + 4 + 1 + 4;

// The object standing on the place carries the group's keys in one of its presentations.
bool holds_keys(const ObjsDataManager& objs_data, const Place& place, const KeysHolder& keys)
{
    // The empty name is ruled out first, so the key lookup runs only for a place with an object on
    // it.
    return !place.obj_name().empty() && has_presentation_with_key(objs_data, place.obj_name(), keys);
}

// One generation of the task: the places left, the places used so far (copies, with their
// objects, in the order taken) and the task list being filled.
struct KeysGeneration {
    const ObjsDataManager& objs_data;
    PlaceList& places;
    PlaceList& used;
    TasksListGroups& list;

    // New objects of the group on empty places that they fit, spread over the group's objects:
    // those not yet used first, then any of them again.
    void fill_group(const KeysGroup& group, const ObjPool& group_pool, const ObjPool& spare_pool,
                    std::int32_t& remaining)
    {
        // Holds indices into places, gathered once. They stay valid because the draw only notes
        // places in taken and removes them after the loop. An object without data, or one that
        // fits no empty place, gets no entry and is never drawn.
        std::map<std::string, std::vector<std::int32_t>> fits;  // by object name
        for (const auto& [name, obj] : group_pool) {
            std::vector<std::int32_t> indices;
            for (std::size_t p = 0; p < places.size(); ++p) {
                if (places[p].obj_name().empty() && obj && obj_fits_place(objs_data, *obj, places[p]))
                    indices.push_back(static_cast<std::int32_t>(p));
            }
            if (!indices.empty())
                fits.emplace(name, std::move(indices));
        }
        // Bounds the draw: once this many places are taken the loop ends, even with remaining
        // still above zero.
        const auto free_count = static_cast<std::size_t>(
            std::count_if(places.begin(), places.end(), [](const Place& p) { return p.obj_name().empty(); }));
        std::set<std::int32_t> taken;
        // Names of the pool that still have an entry in fits, so an object found to have no place
        // left is missing from the next round.
        const auto fitting_names = [&fits](const ObjPool& pool) {
            std::vector<std::string> names;
            for (const auto& entry : pool) {
                if (fits.count(entry.first))
                    names.push_back(entry.first);
            }
            return names;
        };
        // The first round holds the objects not yet used for this group, later rounds the whole
        // group. Say A fits places 0 and 2, B fits only 2, no other place is empty and remaining
        // is 3: if B is drawn first it takes 2, A is left with 0, and the loop stops with
        // remaining at 1.
        std::vector<std::string> choices = fitting_names(spare_pool);
        while (!fits.empty()) {
            if (taken.size() == free_count)
                break;
            // The keys of fits all come from group_pool, so while fits is not empty this refill
            // gives at least one name and the modulo below has no zero divisor.
            if (choices.empty())
                choices = fitting_names(group_pool);
            const std::size_t k = static_cast<std::size_t>(platform::rand()) % choices.size();
            const std::string name = choices[k];
            std::vector<std::int32_t>& candidates = fits[name];
            // Other objects may have taken some of these places since the indices were gathered.
            std::erase_if(candidates, [&taken](std::int32_t p) { return taken.count(p) != 0; });
            if (!candidates.empty()) {
                const std::int32_t p = candidates[static_cast<std::size_t>(platform::rand()) % candidates.size()];
                // The object is set on the copy in used. The entry in places stays nameless until
                // the end, so taken is what keeps it from being chosen twice.
                used.push_back(places[static_cast<std::size_t>(p)]);
                used.back().set_obj_name(BasicStrDup<char>(name));
                used.back().set_obj_everpresent(true);
                list.add_obj(group.title_key, group.keys);
                --remaining;
                taken.insert(p);
            } else {
                fits.erase(name);
            }
            erase_swap(choices, k);
            // Tested after a placement, so the caller must pass remaining above zero; with zero
            // one object would still be placed.
            if (remaining <= 0)
                break;
        }
        // Goes from the highest index down, so an erasure never changes what the lower indices
        // still to come refer to: with 1 and 4 taken, 4 goes first and 1 still means the same
        // place.
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            erase_place(places, static_cast<std::size_t>(*it));
    }
};

}  // namespace

std::vector<KeysGroup> NecessaryObjectsKeys::read_groups_xml(const corvel::xml::XmlNodeReader& reader,
                                                             std::string_view path)
{
    std::vector<KeysGroup> groups;
    const corvel::xml::NodePtr node = corvel::xml::find_node(reader, path);
    if (!node)
        return groups;
    for (const corvel::xml::NodePtr& child : node->children()) {
        if (!child || child->name() != "group")
            continue;
        const corvel::xml::Attribute* num = child->find_attribute("num");
        if (!child->find_attribute("title_key") || !num)
            continue;
        KeysGroup group;
        group.title_key = ansi_attribute(reader, *child, "title_key");
        // Not range checked here. For generate_objs zero and negative numbers both mean that the
        // group places nothing.
        group.num = num->int_value();
        // With key0, key1 and key3 present the group gets two keys. Without key0 it is kept with
        // an empty key set.
        for (int i = 0;; ++i) {
            const std::string key_name = "key" + std::to_string(i);
            if (!child->find_attribute(key_name))
                break;
            group.keys.add(ansi_attribute(reader, *child, key_name));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The order of the fields is the format: a change to a group's record has to be made here, in load
// and in smallest_group together.
void NecessaryObjectsKeys::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_container(out, m_groups, [](io::OStream& o, const KeysGroup& group) {
        io::write_pod<1>(o, std::uint8_t{0});
        io::write_string(o, group.title_key);
        io::write_pod<4>(o, group.num);
        group.keys.write(o);
    });
}

void NecessaryObjectsKeys::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(
        in, m_groups,
        [](io::IStream& i) {
            KeysGroup group;
            std::uint8_t group_version = 0;
            io::read_pod<1>(i, group_version);
            io::read_string(i, group.title_key);
            io::read_pod<4>(i, group.num);
            group.keys.read(i);
            return group;
        },
        smallest_group);
}

// Objects already standing lower each group's need, and what is left is tested against the empty
// places. A group with num 3 and two matching places goes on with a need of 1.
bool NecessaryObjectsKeys::check_marking(const ObjContext& game, const Places& places) const
{
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return false;
    const ObjsDataManager& objs_data = *objs_data_manager;
    // Shared by all groups, so a candidate object standing on a place is credited once, to the
    // first group in order that still needs it.
    std::vector<bool> counted(places.size(), false);
    std::vector<GroupDemand> demands;
    for (const KeysGroup& group : m_groups) {
        GroupDemand demand;
        demand.candidates = objs_data.objs_data_with_keys(group.keys, true, true);
        // Runs parallel to candidates: the same index means the same object in both.
        demand.usage_counts.assign(demand.candidates.size(), 0);
        demand.need = group.num;
        for (std::size_t p = 0; p < places.size(); ++p) {
            if (counted[p] || !holds_keys(objs_data, places[p], group.keys) || demand.need <= 0)
                continue;
            --demand.need;
            // A placed object that is no candidate lowers the need but may count for a later group.
            for (std::size_t c = demand.candidates.size(); c-- > 0;) {
                if (demand.candidates[c] && demand.candidates[c]->name == places[p].obj_name()) {
                    counted[p] = true;
                    ++demand.usage_counts[c];
                    break;
                }
            }
        }
        // Groups already satisfied, and those with num of zero or less, make no demand on the
        // empty places.
        if (demand.need > 0)
            demands.push_back(std::move(demand));
    }
    PlaceList free_places;
    std::copy_if(places.begin(), places.end(), std::back_inserter(free_places),
                 [](const Place& place) { return place.obj_name().empty(); });
    // All demands are passed in one call because the groups compete for the same empty places.
    return can_place_groups(objs_data, demands, free_places);
}

GenerationResult NecessaryObjectsKeys::generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                     float not_everpresent_objects_percentage) const
{
    GenerationResult result;
    auto list = start_tasks_list<TasksListGroups>(result);
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return result;
    const ObjsDataManager& objs_data = *objs_data_manager;

    // Taken before places shrinks. From here on each place is either in places or in used, so this
    // is also the most that used can hold and the base of the filling share.
    const std::size_t initial_count = places.size();
    PlaceList used;
    used.reserve(initial_count);
    KeysGeneration generation{objs_data, places, used, *list};
    // Candidates for random scenery. Objects taken over from the marking and objects with any
    // group's keys are removed before the filling starts.
    ObjPool pool = objs_pool(objs_data, false);
    for (const KeysGroup& group : m_groups) {
        const ObjPool group_pool = objs_pool(objs_data, group.keys, false);
        // Loses the objects the marking already supplies to this group, so fill_group tries
        // different ones before it repeats any.
        ObjPool spare_pool = group_pool;
        std::int32_t remaining = group.num;

        // Objects the marking placed that carry the keys come first.
        std::vector<std::int32_t> preset;
        for (std::size_t p = 0; p < places.size(); ++p) {
            if (holds_keys(objs_data, places[p], group.keys))
                preset.push_back(static_cast<std::int32_t>(p));
        }
        // The clamp matters for the unsigned cast: a num of -1 would otherwise ask for 4294967295
        // places.
        std::vector<std::int32_t> chosen = random_sample(preset, static_cast<std::uint32_t>(std::max(group.num, 0)));
        // Sorted and then walked backwards, so that erasing a place leaves the smaller indices
        // still to come correct.
        std::sort(chosen.begin(), chosen.end());
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            const Place& place = places[static_cast<std::size_t>(*it)];
            if (!holds_keys(objs_data, place, group.keys)) {
                (void)report_expectation("!place.obj_name().empty() && is_any_state_contain_keys(objs_data_manager, "
                                         "place.obj_name(), group.keys)");
            }
            used.push_back(place);
            used.back().set_obj_everpresent(true);
            list->add_obj(group.title_key, group.keys);
            pool.erase(place.obj_name().str());
            spare_pool.erase(place.obj_name().str());
            // Comes after the last use of place, which refers to the element being erased.
            erase_place(places, static_cast<std::size_t>(*it));
            --remaining;
        }
        // With num 5 and three objects from the marking, two are left for fill_group.
        if (remaining > 0)
            generation.fill_group(group, group_pool, spare_pool, remaining);
        // Objects of a group never fill the scene at random.
        erase_objs_with_keys(objs_data, pool, group.keys);
    }

    // The other objects the marking placed stay as scenery.
    for (std::size_t p = 0; p < places.size();) {
        if (places[p].obj_name().empty()) {
            ++p;
            continue;
        }
        used.push_back(places[p]);
        pool.erase(places[p].obj_name().str());
        // The index stays, because after the erasure another place may stand at p. These objects
        // keep their own everpresent flag, unlike those of the groups.
        erase_place(places, p);
    }

    ObjList fill;
    for (const auto& entry : pool)
        fill.push_back(entry.second);
    while (!fill.empty() && !places.empty()) {
        // Share of places in use. With 20 places and 50 percent, 9 used give 0.45 and one more
        // object is placed; 10 give 0.5 and the loop ends. The division is sound because places is
        // not empty here.
        const double ratio = static_cast<double>(initial_count - places.size()) / static_cast<double>(initial_count);
        if (!(ratio < random_filling_percentage / 100.0))
            break;
        const PlaceAndObj chosen = place_random_obj(objs_data, fill, places);
        // A negative index means that no object could be placed, so further tries are given up
        // although places remain.
        if (chosen.place < 0)
            break;
        used.push_back(places[static_cast<std::size_t>(chosen.place)]);
        erase_place(places, static_cast<std::size_t>(chosen.place));
        // Each object is used for filling at most once.
        erase_obj(fill, static_cast<std::size_t>(chosen.obj));
    }

    // Has to run before the loop below, which copies whatever is left in used into the result.
    thin_out_not_everpresent(used, not_everpresent_objects_percentage);
    for (const Place& place : used) {
        (void)KOVRA_EXPECT(!place.obj_name().empty());
        result.objs.push_back(place.obj_creation_data());
    }
    return result;
}

bool NecessaryObjectsKeys::check_objs_data(const ObjsDataManager& objs_data) const
{
    for (const KeysGroup& group : m_groups) {
        if (!objs_data.objs_data_with_keys(group.keys, false, true).empty())
            continue;
        // Static, so the text is converted once, at the first failure.
        static const std::string message = platform::utf8_to_ansi("Не найден объект c item = false и keys = ");
        info_log << message << std::endl;
        group.keys.dump();
        return false;
    }
    return true;
}

void NecessaryObjectsKeys::save_xml(corvel::xml::XmlNodeReader&, std::string_view) const
{
    throw_runtime_error({".\\logic\\NecessaryObjectsKeys", 0, "kovra::game::logic::NecessaryObjectsKeys::save_xml"},
                        "NOT IMPLEMENTED");
}

void NecessaryObjectsKeys::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    // Assigned even when the element is missing, which leaves the generator without groups.
    m_groups = read_groups_xml(reader, path);
}

}  // namespace kovra::game::logic
