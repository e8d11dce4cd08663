/*
 * Builds tasks in which objects are looked for by their picture, from a configured list of
 * presentation names. Generation works in stages on its own copy of the places: drawn pictures
 * first, then the other objects the marking placed, then random pictures up to the task's count,
 * then random scenery up to the filling share, and last a thinning of the scenery. Places are
 * taken out as they are used, and a pool of unused objects shrinks along with them, so later
 * stages see only what is left. A flag list runs parallel to the creation records and tells the
 * thinning which ones the task needs.
 */
#include "logic/generators/necessary_objects_images.h"
#include "logic/generators/random_index.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/generators/necessary_objects_placement.h"
#include "logic/generators/necessary_objects_xml.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/place.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list_images.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsImages, 3> necessary_objects_images_factory("class kovra::game::logic::NecessaryObjectsImages");

constexpr std::size_t smallest_images_text = 4;  // its length word

// The picture of a presentation as it stands on the place: the angle and flips of the first
// drawing parameters of the place's first position.
TasksListImages::ImageItem image_item(BasicStrDup<char> presentation, const Place& place)
{
    // Without a position there are no drawing parameters to read, so the picture is given
    // unrotated and unflipped.
    if (place.positions().empty())
        return {presentation, 0.0f, 0, 0};
    const PositionDrawingParams& drawing = place.positions().front().drawing_params(0);
    return {presentation, drawing.angle, static_cast<std::uint8_t>(drawing.flip_horizontal),
            static_cast<std::uint8_t>(drawing.flip_vertical)};
}

// Removes every object found under the picture, not just the one placed, so that a later pick from
// the pool cannot bring a second object for the same picture.
void erase_objs_with_presentation(const ObjsDataManager& objs_data, ObjPool& pool, BasicStrDup<char> presentation)
{
    for (const auto& obj : objs_data.objs_data_with_presentation(presentation, false, false))
        pool.erase(obj->name.str());
}

}  // namespace

void NecessaryObjectsImages::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::int32_t>(m_image_type));
    io::write_container(out, m_presentation_names,
                        [](io::OStream& o, BasicStrDup<char> name) { io::write_string(o, name.str()); });
}

void NecessaryObjectsImages::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // Starts from the current type, so a read that leaves the variable alone also leaves the
    // setting as it was.
    auto type = static_cast<std::int32_t>(m_image_type);
    io::read_pod<4>(in, type);
    m_image_type = static_cast<ImageType>(type);
    io::read_container(
        in, m_presentation_names,
        [](io::IStream& i) {
            std::string name;
            io::read_string(i, name);
            return BasicStrDup<char>(name);
        },
        smallest_images_text);
}

bool NecessaryObjectsImages::check_marking(const ObjContext& game, const Places& places) const
{
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return false;
    const ObjsDataManager& objs_data = *objs_data_manager;
    // A working copy; a name is struck out once a placed object shows it, and what remains must
    // still find a place.
    Names names = m_presentation_names;
    PlaceList free_places;
    ObjPool pool = objs_pool(objs_data, false);
    for (const Place& place : places) {
        if (place.obj_name().empty()) {
            free_places.push_back(place);
            continue;
        }
        // A placed object shows the first name it has; no other object of that name is needed.
        const auto shown = std::find_if(names.begin(), names.end(), [&](BasicStrDup<char> name) {
            return has_presentation(objs_data, place.obj_name(), name);
        });
        if (shown == names.end()) {
            // The object shows none of the names still open, but it stands on the level and so
            // cannot serve as an extra.
            pool.erase(place.obj_name().str());
            continue;
        }
        erase_objs_with_presentation(objs_data, pool, *shown);
        // Strikes out one entry only, so a name configured twice needs a second object to cover
        // it.
        names.erase(shown);
    }
    std::vector<ObjList> mandatory;
    // One list for each open name, holding the objects that could show it.
    for (const BasicStrDup<char> name : names)
        mandatory.push_back(objs_data.objs_data_with_presentation(name, true, true));
    ObjList extras;
    for (const auto& entry : pool)
        extras.push_back(entry.second);
    // The configured names count towards `num`, and extras make up the rest: `num` 8 with 5 names
    // asks for 3. With `num` 3 the result is -2, which is raised to 0 because the cast to unsigned
    // would turn it into a huge count.
    const std::int64_t extra = std::int64_t{num()} - static_cast<std::int64_t>(m_presentation_names.size());
    return can_place_objs(objs_data, mandatory, extras, static_cast<std::uint32_t>(std::max<std::int64_t>(extra, 0)),
                          free_places);
}

GenerationResult NecessaryObjectsImages::generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                       float not_everpresent_objects_percentage) const
{
    GenerationResult result;
    // Made before the first early return, so that the result holds a task list even without object
    // data.
    auto list = start_tasks_list<TasksListImages>(result);
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return result;
    const ObjsDataManager& objs_data = *objs_data_manager;

    // With the completion check on, every configured picture is wanted and `num` is not consulted;
    // otherwise `num` decides, a negative one counting as 0.
    const std::size_t count = check_level_complete_ability.value() ? m_presentation_names.size()
                                                                   : static_cast<std::size_t>(std::max(num(), 0));
    Names work = m_presentation_names;
    Names drawn;
    // Draws without replacement. If `count` is 5 and only 3 names are configured, all 3 are drawn
    // and the other 2 pictures are left to the top-up.
    while (!work.empty() && drawn.size() < count) {
        const std::size_t i = random_index(work.size());
        drawn.push_back(work[i]);
        erase_swap(work, i);
    }
    // Taken before places are used up, because the filling share further down is measured against
    // the whole level.
    const std::size_t total = places.size();
    // Holds one flag for each record of `result.objs`, in the same order. Whatever adds a record
    // must add a flag as well, or thin_out refuses to work.
    std::vector<bool> in_task;
    ObjPool pool = objs_pool(objs_data, false);

    // The drawn pictures: an object the marking placed that shows it, else a new one.
    for (const BasicStrDup<char> name : drawn) {
        if (places.empty())
            break;
        std::vector<std::size_t> marked;
        for (std::size_t p = 0; p < places.size(); ++p) {
            if (!places[p].obj_name().empty() && has_presentation(objs_data, places[p].obj_name(), name))
                marked.push_back(p);
        }
        std::optional<std::size_t> place;
        BasicStrDup<char> obj_name;
        if (!marked.empty()) {
            // Several marked objects may show the picture; one is picked at random, and the rest
            // are kept as scenery by the next stage unless a later name takes them.
            place = marked[random_index(marked.size())];
            obj_name = places[*place].obj_name();
        } else if (const EmptyPlaceAndObj empty = random_empty_place_and_obj(objs_data, places, name); empty.found) {
            place = static_cast<std::size_t>(empty.place);
            obj_name = empty.obj_name;
        }
        if (!place)
            continue;  // the top-up below may bring another picture
        // The item and the record both read the place, so it is erased only after them.
        list->add_item(image_item(name, places[*place]));
        result.objs.emplace_back(obj_name, places[*place], 0);
        in_task.push_back(true);
        erase_objs_with_presentation(objs_data, pool, name);
        erase_place(places, *place);
    }

    // The other objects the marking placed stay.
    for (std::size_t p = 0; p < places.size();) {
        if (places[p].obj_name().empty()) {
            ++p;
            continue;
        }
        result.objs.emplace_back(places[p].obj_name(), places[p], 0);
        in_task.push_back(false);
        pool.erase(places[p].obj_name().str());
        erase_place(places, p);
    }

    // Built only now, when the pool has lost the objects already placed and those sharing a
    // picture with the task.
    ObjList candidates;
    for (const auto& entry : pool)
        candidates.push_back(entry.second);
    // Random pictures top the task up to its count.
    while (!candidates.empty() && !places.empty() && list->size() < count) {
        const std::optional<PlacedObj> placed = place_obj_in_windows(objs_data, result.objs, candidates, places, 1);
        // No object could be placed, so the task stays shorter than its count.
        if (!placed)
            break;
        in_task.push_back(true);
        // A random object enters the task under its first presentation, and the other candidates
        // with that picture go, so no two pictures of the top-up are alike.
        const BasicStrDup<char> picture = first_presentation_name(objs_data, placed->obj->name);
        list->add_item(image_item(picture, placed->place));
        logic::erase_objs_with_presentation(objs_data, candidates, picture);
    }
    // Random scenery up to the filling share.
    while (!candidates.empty() && !places.empty()) {
        // With 10 places at the start and 6 left, 0.4 is used; at 50 percent one more object is
        // placed, and the loop stops at 0.5. `total` cannot be 0 here, since a place is still
        // left.
        const double used = static_cast<double>(total - places.size()) / static_cast<double>(total);
        if (!(used < random_filling_percentage / 100.0))
            break;
        if (!place_obj_in_windows(objs_data, result.objs, candidates, places, 1))
            break;
        in_task.push_back(false);
    }

    std::vector<bool> everpresents;
    for (const ObjCreationData& data : result.objs) {
        // An object without data, or without a takeable presentation, is everpresent: thin_out
        // neither counts nor removes it.
        everpresents.push_back(!objs_data.obj_data_exists(data.obj_name) ||
                               !has_takeable_presentation(objs_data, data.obj_name));
    }
    thin_out(result.objs, everpresents, in_task, not_everpresent_objects_percentage);
    return result;
}

// Leaves about `percentage` percent of the objects that are not everpresent, but takes only those
// outside the task, so a large task can keep the share above that.
void NecessaryObjectsImages::thin_out(std::vector<ObjCreationData>& objs, const std::vector<bool>& everpresents,
                                      const std::vector<bool>& in_task, float percentage)
{
    const std::size_t objs_num = objs.size();
    // The three lists are matched by index; if their lengths differ, nothing is removed.
    if (!(objs_num == everpresents.size() && objs_num == in_task.size())) {
        (void)report_expectation("objs_num == everpresents.size() && objs_num == in_task.size()");
        return;
    }
    std::size_t may_go = 0;
    std::vector<std::int32_t> removable;
    for (std::size_t i = 0; i < objs_num; ++i) {
        if (everpresents[i])
            continue;
        // Task objects count towards the total although they cannot be removed. With 10 such
        // objects, 6 of them in the task, and 70 percent, the count below is 30 * 10 / 100 = 3,
        // drawn from the 4 others.
        ++may_go;
        if (!in_task[i])
            removable.push_back(static_cast<std::int32_t>(i));
    }
    // A share outside 0..100 would ask for a negative count.
    const double share = std::clamp(static_cast<double>(percentage), 0.0, 100.0);
    const auto count = static_cast<std::uint32_t>((100.0 - share) * static_cast<double>(may_go) / 100.0);
    std::vector<std::int32_t> removed = random_sample(removable, count);
    // Removal runs from the highest index down, so an erasure does not disturb the lower indices
    // still to come.
    std::sort(removed.begin(), removed.end());
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        erase_swap(objs, static_cast<std::size_t>(*it));
}

bool NecessaryObjectsImages::check_objs_data(const ObjsDataManager& objs_data) const
{
    // Stops at the first name without a suitable object, so one call reports at most one missing
    // picture.
    for (const BasicStrDup<char> name : m_presentation_names) {
        if (!objs_data.objs_data_with_presentation(name, false, true).empty())
            continue;
        // Converted once, when a name is first found missing, and reused afterwards.
        static const std::string message =
            platform::utf8_to_ansi("Не найден объект c item = false и presentation_name = ");
        (void)report_expectation((message + name.str()).c_str());
        return false;
    }
    return true;
}

void NecessaryObjectsImages::save_xml(corvel::xml::XmlNodeReader&, std::string_view) const
{
    throw_runtime_error({".\\logic\\NecessaryObjectsImages", 0, "kovra::game::logic::NecessaryObjectsImages::save_xml"},
                        "NOT IMPLEMENTED");
}

void NecessaryObjectsImages::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    // Loading again replaces the names instead of adding to them. They are cleared even when the
    // base has reported a missing element or attribute; the image type is not touched here.
    m_presentation_names.clear();
    for (const std::string& name : read_obj_names(reader, path, "presentation_name"))
        m_presentation_names.emplace_back(name);
}

void NecessaryObjectsImages::load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                                               std::string_view path, MarkingPlaces& places) const
{
    NecessaryObjects::load_score_groups(objs_data, reader, path, places);
    for (const ScoreGroupEntry& entry : read_score_group_entries(reader, path, "presentation_name")) {
        const BasicStrDup<char> presentation(entry.name);
        bool found = false;
        // The group goes to the first place in list order whose object has the presentation, and
        // the search ends there. Two entries with the same name therefore reach the same place,
        // and the later one decides its group.
        for (Place& place : places) {
            if (!objs_data.obj_data_exists(place.obj_name())) {
                (void)report_expectation(("objs_data_manager.exist(" + place.obj_name().str() + ")").c_str());
                continue;
            }
            if (has_presentation(objs_data, place.obj_name(), presentation)) {
                place.obj_creation_data().score_group = static_cast<std::uint32_t>(entry.score_group);
                found = true;
                break;
            }
        }
        // An entry that matches no place is reported, and the remaining entries are still handled.
        if (!found)
            (void)report_expectation(("Could not find place with presentation_name = " + entry.name).c_str());
    }
}

}  // namespace kovra::game::logic
