/*
 * Builds a scene in which the player looks for pairs, and the task list that goes with it.
 * Generation first fixes how many pairs are wanted and draws titles, then add_pair moves two
 * places at a time from the free list to the chosen list and enters a title in the task list.
 * Objects already standing and random scenery follow on the remaining places, and the chosen list
 * is thinned out and copied to the result. The marking check has no logic of its own: it runs this
 * generation repeatedly and compares the number of pairs.
 */
#include "logic/generators/necessary_objects_pairs.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "logic/generators/necessary_objects_xml.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/place.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "platform/random.h"
#include "platform/text.h"

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsPairs, 3> necessary_objects_pairs_factory("class kovra::game::logic::NecessaryObjectsPairs");

constexpr std::size_t smallest_pairs_text = 4;  // its length word

}  // namespace

void NecessaryObjectsPairs::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::int32_t>(m_task_mode));
    io::write_container(out, m_title_keys, [](io::OStream& o, const std::string& key) { io::write_string(o, key); });
}

// Reads the fields in the order save writes them, so the two must change together.
void NecessaryObjectsPairs::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    auto mode = static_cast<std::int32_t>(m_task_mode);
    io::read_pod<4>(in, mode);
    m_task_mode = static_cast<SearchPairsTaskMode>(mode);
    io::read_container(
        in, m_title_keys,
        [](io::IStream& i) {
            std::string key;
            io::read_string(i, key);
            return key;
        },
        smallest_pairs_text);
}

// Placement is random, so one success would prove little; a single trial with another number of
// pairs already answers false. Each trial gets a fresh copy of the places, since generate_objs
// takes them by value.
bool NecessaryObjectsPairs::check_marking(const ObjContext& game, const Places& places) const
{
    const ProfileScope scope("NecessaryObjectsPairs::check_marking");
    for (int trial = 0; trial < 10; ++trial) {
        // A filling share of zero keeps random scenery out, as no share of used places is below
        // it.
        const GenerationResult result = generate_objs(game, places, 0.0f, 1.0f);
        const auto* list = dynamic_cast<const TasksListPairs*>(result.tasks_list.get());
        if (!list || list->num_left() != num())
            return false;
    }
    return true;
}

GenerationResult NecessaryObjectsPairs::generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                      float not_everpresent_objects_percentage) const
{
    const ProfileScope scope("NecessaryObjectsPairs::generate_objs");
    // Raises the goal for a completion check. In the titles mode 5 titles with num 3 give 5 pairs
    // instead of 3; in the num mode 9 places give 4, two places to a pair.
    const bool check_all = check_level_complete_ability.value();
    std::int64_t count = 0;
    if (m_task_mode == SearchPairsTaskMode::titles)
        count = check_all ? std::max<std::int64_t>(static_cast<std::int64_t>(m_title_keys.size()), num()) : num();
    else if (m_task_mode == SearchPairsTaskMode::num)
        count = check_all ? static_cast<std::int64_t>(places.size() / 2) : num();

    // Both modes draw; only the titles mode uses the titles.
    std::vector<std::string> work = m_title_keys;
    std::vector<std::string> drawn;
    // Draws by position without putting back, so a title listed twice can be drawn twice. With 3
    // titles and a count of 5 all three are drawn, and the other two pairs have to come from the
    // pool.
    while (!work.empty() && static_cast<std::int64_t>(drawn.size()) < count) {
        const std::size_t i = static_cast<std::size_t>(platform::rand()) % work.size();
        drawn.push_back(work[i]);
        erase_swap(work, i);
    }

    GenerationResult result;
    auto list = start_tasks_list<TasksListPairs>(result, static_cast<TasksListPairs::TaskMode>(m_task_mode));
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return result;
    const ObjsDataManager& objs_data = *objs_data_manager;
    PlaceList chosen;
    chosen.reserve(places.size());
    // Kept as the base of the filling share, because places shrinks with every pair.
    const std::size_t total = places.size();
    // Holds references, so each add_pair call changes places, chosen and the task list of this
    // method directly.
    const PairPlacement placement{objs_data, places, chosen, *list};
    ObjsPool pool = create_objs_data(objs_data);
    // Takes the objects found under a used title out of the pool, so that later pairs and the
    // scenery draw on other objects.
    const auto drop_title = [&](const std::string& title_key) {
        for (const auto& obj : objs_data.objs_data_with_title_key(title_key, false, false))
            pool.erase(obj->name.str());
    };

    if (m_task_mode == SearchPairsTaskMode::titles) {
        for (const std::string& title_key : drawn) {
            if (places.empty())
                break;
            const AddPairResult added = add_pair(placement, title_key);
            // A title that cannot be placed is reported but does not end the loop; the pool pairs
            // below can make up the number.
            if (added.added)
                drop_title(added.title_key);
            else
                (void)report_expectation(("Could not add pair with title_key = " + title_key).c_str());
        }
    }
    // Does all the pairing in the num mode and only fills the gap in the titles mode. It ends when
    // fewer than two places are left, the count is reached or no pair can be added.
    while (places.size() >= 2 && list->num_left() < count) {
        const AddPairResult added = add_pair(placement, pool);
        if (!added.added)
            break;
        // In the num mode the pool is left as it is, so a title may come up for more than one
        // pair.
        if (m_task_mode == SearchPairsTaskMode::titles)
            drop_title(added.title_key);
    }

    // The objects the marking placed stay.
    for (std::size_t p = 0; p < places.size();) {
        if (places[p].obj_name().empty()) {
            ++p;
            continue;
        }
        chosen.push_back(places[p]);
        pool.erase(places[p].obj_name().str());
        // The index stays, because after the erasure another place may stand at p.
        erase_place(places, p);
    }

    // With 10 places, two pairs use 4; at 50 percent one more object is placed, and 5 of 10 ends
    // the filling. Callers test places for emptiness first, which also rules out a total of zero.
    const auto below_share = [&] {
        return static_cast<double>(total - places.size()) / static_cast<double>(total) <
               random_filling_percentage / 100.0;
    };
    if (!pool.empty() && !places.empty() && below_share()) {
        ObjList fill = create_vector_objs_data(pool);
        while (!fill.empty() && !places.empty() && below_share()) {
            const PlaceAndObj placed = place_random_obj(objs_data, fill, places);
            // Nothing left fits, so the scene stays below the share.
            if (placed.place < 0)
                break;
            chosen.push_back(places[static_cast<std::size_t>(placed.place)]);
            erase_place(places, static_cast<std::size_t>(placed.place));
            erase_obj(fill, static_cast<std::size_t>(placed.obj));
        }
    }

    // The raised goal of the completion check may be out of reach, so a shortfall is reported only
    // for the normal count. The result is returned either way.
    if (!check_all && list->num_left() != count) {
        static const std::string message = platform::utf8_to_ansi("В задание не попало задаваемое число предметов");
        (void)report_expectation(message.c_str());
    }
    // Runs before the copy below, so thinned out objects do not reach the result.
    thin_out_not_everpresent(chosen, not_everpresent_objects_percentage);
    for (const Place& place : chosen) {
        (void)KOVRA_EXPECT(!place.obj_name().empty());
        result.objs.push_back(place.obj_creation_data());
    }
    return result;
}

// Without title keys there is nothing to look up and the answer is true.
bool NecessaryObjectsPairs::check_objs_data(const ObjsDataManager& objs_data) const
{
    for (const std::string& title_key : m_title_keys) {
        if (!objs_data.objs_data_with_title_key(title_key, false, true).empty())
            continue;
        static const std::string message = platform::utf8_to_ansi("Не найден объект c item = false и title = ");
        info_log << message << title_key << std::endl;
        return false;
    }
    return true;
}

void NecessaryObjectsPairs::save_xml(corvel::xml::XmlNodeReader&, std::string_view) const
{
    throw_runtime_error({".\\logic\\NecessaryObjectsPairs", 0, "kovra::game::logic::NecessaryObjectsPairs::save_xml"},
                        "NOT IMPLEMENTED");
}

// The task mode is not read here and keeps the value it got from the constructor or from load.
void NecessaryObjectsPairs::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    m_title_keys = read_obj_names(reader, path, "title_key");
}

void NecessaryObjectsPairs::load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                                              std::string_view path, MarkingPlaces& places) const
{
    NecessaryObjects::load_score_groups(objs_data, reader, path, places);
    for (const ScoreGroupEntry& entry : read_score_group_entries(reader, path, "title_key")) {
        // Counted anew for each entry. A single matching place still gets the score group, and the
        // shortage is then reported.
        int counted = 0;
        for (Place& place : places) {
            if (place.obj_name().empty() || !has_presentation_with_title_key(objs_data, place.obj_name(), entry.name))
                continue;
            // An object matching several entries ends with the score group of the last one.
            place.obj_creation_data().score_group = static_cast<std::uint32_t>(entry.score_group);
            ++counted;
        }
        if (counted < 2) {
            static const std::string message = platform::utf8_to_ansi("На уровне меньше 2 предметов с title_key = ");
            (void)report_expectation((message + entry.name).c_str());
        }
    }
}

}  // namespace kovra::game::logic
