/*
 * Keeps the given elements of a task, titles of objects to find or compound presentations to
 * complete, and generates a level's objects around them. The elements come from a stream or from
 * XML, and the checks compare them with the objects' data and the marking. Generation runs through
 * one TitlesGeneration, which takes over the places and carries its state from step to step, so
 * the order counts: always-present objects, task elements, the remaining filled places,
 * always-present places, then empty ones. The places it reports as used become the result, and its
 * titles become the tasks list.
 */
#include "logic/generators/necessary_objects_titles.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "core/skin/skin_values.h"
#include "logic/generators/necessary_objects_placement.h"
#include "logic/generators/necessary_objects_titles_generation.h"
#include "logic/generators/necessary_objects_xml.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/place.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/task_element_xml.h"
#include "logic/tasks/task_elements_io.h"
#include "logic/tasks/tasks_list_titles.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsTitles, 3> necessary_objects_titles_factory("class kovra::game::logic::NecessaryObjectsTitles");

// Written by save; load tells just zero from non-zero.
constexpr std::uint8_t version = 1;

bool compound_complete_has_data(const ObjsDataManager& objs_data, const TaskElementCompoundComplete& element)
{
    const BasicStrDup<char> presentation_data_id = element.presentation_data_id();
    // Existence is tested first because the presentation fetched below is dereferenced without a
    // null test.
    if (!KOVRA_EXPECT(objs_data.presentation_exists(presentation_data_id)))
        return false;
    const std::shared_ptr<PresentationData> presentation = objs_data.presentation_data(presentation_data_id);
    return KOVRA_EXPECT(!presentation->compound_out_data.parts.empty());
}

}  // namespace

NecessaryObjectsTitles::Elements NecessaryObjectsTitles::read_task_elements_xml(const corvel::xml::XmlNodeReader& reader,
                                                                                std::string_view path)
{
    // Elements come from two sources: title_key names first, then task_element children in
    // document order. Without a node at the path the result holds just the former.
    Elements elements = task_elements_from_titles(read_obj_names(reader, path, "title_key"));
    const corvel::xml::NodePtr node = corvel::xml::find_node(reader, path);
    if (!node)
        return elements;
    for (const corvel::xml::NodePtr& child : node->children()) {
        if (!child || child->name() != "task_element")
            continue;
        std::shared_ptr<TaskElementBase> task_element = task_element_from_xml(*child, reader.source_encoding());
        if (KOVRA_EXPECT(task_element))
            elements.push_back(std::move(task_element));
    }
    return elements;
}

void NecessaryObjectsTitles::save(io::OStream& out) const
{
    // load reads back in this same order: base part, version byte, elements. Changing one side
    // alone would make the stream unreadable.
    NecessaryObjects::save(out);
    io::write_pod<1>(out, version);
    write_task_elements(out, m_given_task_elements);
}

void NecessaryObjectsTitles::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    read_task_elements(in, m_given_task_elements, read_version != 0);
}

// Works out what the marking already provides, then asks can_place_objs whether the rest fits on
// the empty places: one object for each title still open, plus the extras that bring the task up
// to num().
bool NecessaryObjectsTitles::check_marking(const ObjContext& game, const Places& places) const
{
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return false;
    const ObjsDataManager& objs_data = *objs_data_manager;
    std::vector<std::string> titles;
    for (const std::shared_ptr<TaskElementBase>& element : m_given_task_elements) {
        if (const auto* by_title = dynamic_cast<const TaskElementObjByTitle*>(element.get()))
            titles.push_back(by_title->title_key());
    }
    ObjPool candidates = objs_pool(objs_data, true);
    PlaceList free_places;
    for (const Place& place : places) {
        if (place.obj_name().empty()) {
            free_places.push_back(place);
            continue;
        }
        // A placed object serves the first title it shows; no other object of that title is needed.
        const auto title = std::find_if(titles.begin(), titles.end(), [&](const std::string& t) {
            return has_presentation_with_title_key(objs_data, place.obj_name(), t);
        });
        if (title != titles.end()) {
            for (const auto& obj : objs_data.objs_data_with_title_key(*title, false, false))
                candidates.erase(obj->name.str());
            // Removes a single occurrence, so a title given twice still needs a second object.
            titles.erase(title);
        }
        // An object already on show cannot also count as an extra, whether or not it served a
        // title.
        candidates.erase(place.obj_name().str());
    }
    std::vector<ObjList> mandatory;
    for (const std::string& title : titles)
        mandatory.push_back(objs_data.objs_data_with_title_key(title, true, true));
    ObjList extras;
    for (const auto& entry : candidates)
        extras.push_back(entry.second);
    // With num() = 12 and 5 given elements, 7 extras are needed. The subtraction is signed because
    // there may be more given elements than num(); the clamp to 0 keeps a negative value from
    // turning into a huge unsigned one.
    const std::int64_t extra = std::int64_t{num()} - static_cast<std::int64_t>(m_given_task_elements.size());
    return can_place_objs(objs_data, mandatory, extras, static_cast<std::uint32_t>(std::max<std::int64_t>(extra, 0)),
                          free_places);
}

GenerationResult NecessaryObjectsTitles::generate_objs(const ObjContext& game, Places places,
                                                       float empty_places_filling_percentage,
                                                       float not_everpresent_objects_percentage) const
{
    GenerationResult result;
    auto list = start_tasks_list<TasksListTitles>(result);
    const std::shared_ptr<ObjsDataManager>& objs_data_manager = game.objs_data_manager();
    if (!KOVRA_EXPECT(objs_data_manager))
        return result;
    const ObjsDataManager& objs_data = *objs_data_manager;

    // Written as a negated range test so that NaN is reported too. Generation goes on after the
    // report.
    if (!(0 <= empty_places_filling_percentage && empty_places_filling_percentage <= 100))
        (void)report_expectation("0 <= empty_places_filling_percentage && empty_places_filling_percentage <= 100");
    // With check_level_complete_ability on, the target is the number of given elements instead of
    // num(). A negative num() counts as 0.
    const std::size_t target = check_level_complete_ability.value() ? m_given_task_elements.size()
                                                                    : static_cast<std::size_t>(std::max(num(), 0));
    // The common skin may make every placed object without a takeable presentation always present.
    if (const core::SkinValues* skin = core::common_skin_values();
        skin && skin->attribute_exists("menu/objs_generation", "obj_everpresent_equal_to_not_takeable") &&
        skin->bool_value("menu/objs_generation", "obj_everpresent_equal_to_not_takeable")) {
        // Works both ways: a placed object with a takeable presentation also loses an
        // always-present flag it had. This has to run before the places move into generation,
        // because the selections below go by the flag.
        for (Place& place : places) {
            if (!place.obj_name().empty())
                place.set_obj_everpresent(!has_takeable_presentation(objs_data, place.obj_name()));
        }
    }
    std::vector<std::string> given_titles;
    for (const std::shared_ptr<TaskElementBase>& element : m_given_task_elements) {
        if (const auto* by_title = dynamic_cast<const TaskElementObjByTitle*>(element.get()))
            given_titles.push_back(by_title->title_key());
    }
    TitlesGeneration generation(objs_data, std::move(places), static_cast<std::uint32_t>(target),
                                std::move(given_titles));

    const auto filled = [](const Place& place) { return !place.obj_name().empty(); };
    const auto everpresent = [](const Place& place) { return place.obj_everpresent(); };
    // Objects that are placed and always present are taken into use whatever the task turns out to
    // be, before any task element is chosen.
    generation.use_places(generation.place_indexes([&](const Place& p) { return everpresent(p) && filled(p); }));

    // Random elements are added only once no given element is left and the target is still not
    // reached.
    while (generation.need_add_task_element()) {
        const std::size_t left = generation.given_task_elements_left_num();
        if (left > 0) {
            const std::size_t task_titles = generation.task_titles().size();
            generation.add_given_task_element(static_cast<std::size_t>(platform::rand()) % left);
            if (generation.given_task_elements_left_num() == left && generation.task_titles().size() == task_titles)
                break;  // nothing moved: never expected, but the loop must end
            continue;
        }
        // Failure here means a shorter task: it is reported, and generation goes on with the
        // elements found so far.
        if (!generation.add_random_task_element()) {
            static const std::string message =
                platform::utf8_to_ansi("Не смог дополнить задание до нужного количества элементов");
            (void)report_expectation(message.c_str());
            break;
        }
    }

    std::vector<std::int32_t> kept = generation.place_indexes(filled);
    // At exactly 100 the sample is skipped, so this step draws no random numbers and the indices
    // keep their order.
    if (not_everpresent_objects_percentage != 100.0f) {
        // With 15 filled places and 50 percent, the share of 7.5 is cut to 7. A negative share is
        // raised to 0 before the unsigned cast.
        const double share = static_cast<double>(kept.size()) * not_everpresent_objects_percentage / 100.0;
        kept = random_sample(kept, static_cast<std::uint32_t>(std::max(share, 0.0)));
    }
    generation.use_places(kept);

    ObjList objs_variants = generation.make_objs_variants();
    generation.fill_places(generation.place_indexes(everpresent), objs_variants, false);

    // Asked for after the always-present places were filled, so a place that got an object there
    // no longer counts as empty.
    std::vector<std::int32_t> empty = generation.place_indexes([&](const Place& p) { return !filled(p); });
    if (!(empty_places_filling_percentage == 100.0f && not_everpresent_objects_percentage == 100.0f)) {
        // Both percentages apply: 30 empty places at 50 and 40 percent give 30 * 50 * 40 / 100 /
        // 100 = 6 places to fill.
        const double share = static_cast<double>(empty.size()) * empty_places_filling_percentage *
                             not_everpresent_objects_percentage / 100.0 / 100.0;
        empty = random_sample(empty, static_cast<std::uint32_t>(std::max(share, 0.0)));
    }
    generation.fill_places(empty, objs_variants, true);

    for (const Place& place : generation.used_places()) {
        // A used place without an object is reported and left out, so the result gets no creation
        // record without a name.
        if (place.obj_name().empty()) {
            (void)report_expectation("!it->obj_name().empty()");
            continue;
        }
        result.objs.push_back(place.obj_creation_data());
    }
    for (const std::string& title : generation.task_titles())
        list->add_title(title);
    return result;
}

bool NecessaryObjectsTitles::check_objs_data(const ObjsDataManager& objs_data) const
{
    // Stops at the first title without an object, or the first compound element without usable
    // presentation data.
    for (const std::shared_ptr<TaskElementBase>& element : m_given_task_elements) {
        if (const auto* by_title = dynamic_cast<const TaskElementObjByTitle*>(element.get())) {
            if (objs_data.objs_data_with_title_key(by_title->title_key(), false, true).empty()) {
                static const std::string message = platform::utf8_to_ansi("Не найден объект c item = false и title_key = ");
                (void)report_expectation((message + by_title->title_key()).c_str());
                return false;
            }
        } else if (const auto* compound = dynamic_cast<const TaskElementCompoundComplete*>(element.get())) {
            if (!compound_complete_has_data(objs_data, *compound))
                return false;
        } else {
            (void)report_expectation("Wrong task_element.type");
        }
    }
    // An element of neither type, a null one included, is reported above but does not fail the
    // check.
    return true;
}

void NecessaryObjectsTitles::save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const
{
    NecessaryObjects::save_xml(reader, path);
    // A node that already exists at the path is reused, so the elements join whatever the base
    // class wrote there.
    corvel::xml::NodePtr parent = corvel::xml::find_node(reader, path);
    if (!parent)
        parent = corvel::xml::create_node(reader, path);
    if (!KOVRA_EXPECT(parent))
        return;
    for (const std::shared_ptr<TaskElementBase>& element : m_given_task_elements) {
        if (element)
            element->write_xml(*corvel::xml::add_child(*parent, "task_element"));
    }
}

void NecessaryObjectsTitles::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    // Replaces the elements held before rather than adding to them.
    m_given_task_elements = read_task_elements_xml(reader, path);
}

void NecessaryObjectsTitles::load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                                               std::string_view path, MarkingPlaces& places) const
{
    NecessaryObjects::load_score_groups(objs_data, reader, path, places);
    for (const ScoreGroupEntry& entry : read_score_group_entries(reader, path, "title_key")) {
        Place* found = nullptr;
        for (Place& place : places) {
            // The first place in list order that shows the title gets the score group; other
            // objects with the same title keep theirs. Two entries with one title reach the same
            // place, and the later one wins.
            if (!place.obj_name().empty() && has_presentation_with_title_key(objs_data, place.obj_name(), entry.name)) {
                found = &place;
                break;
            }
        }
        if (found) {
            found->obj_creation_data().score_group = static_cast<std::uint32_t>(entry.score_group);
            continue;
        }
        // An entry that matches no place is reported and skipped, and the remaining entries still
        // apply. The two message parts are converted once, on the first such case.
        static const std::string before = platform::utf8_to_ansi(
            "При выставлении score_group из level.xml не найдена точка разметки с объектом с title_key = ");
        static const std::string after = platform::utf8_to_ansi(
            ". Надо по-другому выставлять чтоб он выставился объекту после автогенерации");
        (void)report_expectation((before + entry.name + after).c_str());
    }
}

}  // namespace kovra::game::logic
