/*
 * Keeps the task elements given to a level and brings two notations to one list: plain title keys
 * and complete elements. Title keys from XML or from version 0 streams pass through
 * task_elements_from_titles, so checking and saving deal with elements only. Elements are held by
 * shared pointers, and save_xml passes over null ones. Score groups are not part of this state:
 * they are read from the XML and written directly into the places.
 */
#include "logic/necessary_objects_titles.h"

#include "base/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/report.h"
#include "base/xml_node.h"
#include "base/xml_node_reader.h"
#include "logic/necessary_objects_xml.h"
#include "logic/objs_data_manager.h"
#include "logic/objs_data_manager_queries.h"
#include "logic/place.h"
#include "logic/presentation_data.h"
#include "logic/task_element_compound_complete.h"
#include "logic/task_element_obj_by_title.h"
#include "logic/task_element_xml.h"
#include "platform/text.h"

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsTitles, 3> factory("class kovra::game::logic::NecessaryObjectsTitles");

// Written by save and compared in load, where 0 stands for the layout with bare title keys and
// every other value for element references.
constexpr std::uint8_t version = 1;
constexpr std::size_t smallest_element_reference = 8;  // a null object word and a null block word
constexpr std::size_t smallest_text = 4;               // its length word

// True when the presentation of the element exists and its compound_out_data has at least one
// part.
bool compound_complete_has_data(const ObjsDataManager& objs_data, const TaskElementCompoundComplete& element)
{
    const BasicStrDup<char> presentation_data_id = element.presentation_data_id();
    // Has to precede the fetch, because the presentation is dereferenced right after it.
    if (!KOVRA_EXPECT(objs_data.presentation_exists(presentation_data_id)))
        return false;
    const std::shared_ptr<PresentationData> presentation = objs_data.presentation_data(presentation_data_id);
    return KOVRA_EXPECT(!presentation->compound_out_data.parts.empty());
}

}  // namespace

// The elements made from title keys come first, then those of the "task_element" children in
// document order. Without a node at the path the result is just the title elements.
NecessaryObjectsTitles::Elements NecessaryObjectsTitles::read_task_elements_xml(const corvel::xml::XmlNodeReader& reader,
                                                                                std::string_view path)
{
    Elements elements = task_elements_from_titles(read_obj_names(reader, path, "title_key"));
    const corvel::xml::NodePtr node = corvel::xml::find_node(reader, path);
    if (!node)
        return elements;
    for (const corvel::xml::NodePtr& child : node->children()) {
        if (!child || child->name() != "task_element")
            continue;
        std::shared_ptr<TaskElementBase> task_element = task_element_from_xml(*child);
        // A child that yields no element fails the expectation and is left out, so no null enters
        // the list here.
        if (KOVRA_EXPECT(task_element))
            elements.push_back(std::move(task_element));
    }
    return elements;
}

void NecessaryObjectsTitles::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, version);
    io::write_container(out, m_given_task_elements, [](io::OStream& o, const std::shared_ptr<TaskElementBase>& element) {
        io::write_shared(o, element);
    });
}

void NecessaryObjectsTitles::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    // The version decides how the bytes that follow are laid out, so the two branches cannot be
    // swapped or merged: one reads references of at least 8 bytes, the other texts of at least 4.
    if (read_version != 0) {
        io::read_container(
            in, m_given_task_elements,
            [](io::IStream& i) {
                std::shared_ptr<TaskElementBase> element;
                io::read_shared(i, element);
                return element;
            },
            smallest_element_reference);
        return;
    }
    std::vector<std::string> keys;
    io::read_container(
        in, keys,
        [](io::IStream& i) {
            std::string key;
            io::read_string(i, key);
            return key;
        },
        smallest_text);
    // Once converted, the keys are ordinary elements, and the next save writes them as version 1.
    m_given_task_elements = task_elements_from_titles(keys);
}

bool NecessaryObjectsTitles::check_marking(const Game&, const Places&) const
{
    // FIXME: needs the place assignment's feasibility check (can_place_objs over the given
    // titles and the takeable pool), which is not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsTitles::check_marking waits for the place assignment");
}

GenerationResult NecessaryObjectsTitles::generate_objs(const Game&, Places, float, float) const
{
    // FIXME: needs the title task generation and the place assignment, which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsTitles::generate_objs waits for the title task generation");
}

bool NecessaryObjectsTitles::check_objs_data(const ObjsDataManager& objs_data) const
{
    // A title without an object or a compound element without data ends the check with false. An
    // element of another type, or a null one, which fails both casts, is reported but does not
    // change the result: a list of one such element and one title that is found still answers
    // true.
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
    return true;
}

void NecessaryObjectsTitles::save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const
{
    NecessaryObjects::save_xml(reader, path);
    // Looked up before being created, so that the elements join whatever the base call has written
    // at the same path.
    corvel::xml::NodePtr parent = corvel::xml::find_node(reader, path);
    if (!parent)
        parent = corvel::xml::create_node(reader, path);
    if (!KOVRA_EXPECT(parent))
        return;
    for (const std::shared_ptr<TaskElementBase>& element : m_given_task_elements) {
        // Elements that began as title keys are written as "task_element" children too;
        // read_task_elements_xml accepts them in that form.
        if (element)
            element->write_xml(*corvel::xml::add_child(*parent, "task_element"));
    }
}

void NecessaryObjectsTitles::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    // Replaces the whole list, so elements from an earlier load do not remain.
    m_given_task_elements = read_task_elements_xml(reader, path);
}

void NecessaryObjectsTitles::load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                                               std::string_view path, MarkingPlaces& places) const
{
    NecessaryObjects::load_score_groups(objs_data, reader, path, places);
    for (const ScoreGroupEntry& entry : read_score_group_entries(reader, path, "title_key")) {
        // Points at the place itself, since the score group must be stored there and not in a
        // copy.
        Place* found = nullptr;
        // Only the first matching place is taken, and places already given a group are not passed
        // over. With two places holding "cup" and the entries cup 1 and cup 2, the first place
        // ends with 2 and the second is untouched.
        for (Place& place : places) {
            if (!place.obj_name().empty() && has_presentation_with_title_key(objs_data, place.obj_name(), entry.name)) {
                found = &place;
                break;
            }
        }
        if (found) {
            found->obj_creation_data().score_group = static_cast<std::uint32_t>(entry.score_group);
            continue;
        }
        // The two halves of the message are converted once each, and the entry's name is put
        // between them as it is.
        static const std::string before = platform::utf8_to_ansi(
            "При выставлении score_group из level.xml не найдена точка разметки с объектом с title_key = ");
        static const std::string after = platform::utf8_to_ansi(
            ". Надо по-другому выставлять чтоб он выставился объекту после автогенерации");
        (void)report_expectation((before + entry.name + after).c_str());
    }
}

}  // namespace kovra::game::logic
