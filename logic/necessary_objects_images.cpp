/*
 * Stores the presentation names a level asks for, together with an image type, and checks and
 * applies them against the object data. The names come from the binary stream or from XML; the
 * saving and loading overrides run the base version first, so the base part stays in front.
 * check_objs_data then works on the stored names, while load_score_groups reads its own entries
 * from the XML and writes straight into the places it is given. The image type travels only in the
 * binary form: load_xml leaves it as it was.
 */
#include "logic/necessary_objects_images.h"

#include "base/factory.h"
#include "base/io/stream_values.h"
#include "base/report.h"
#include "logic/necessary_objects_xml.h"
#include "logic/objs_data_manager.h"
#include "logic/objs_data_manager_queries.h"
#include "logic/place.h"
#include "platform/text.h"

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsImages, 3> factory("class kovra::game::logic::NecessaryObjectsImages");

// An empty name still takes these bytes, so no stored element can be shorter.
constexpr std::size_t smallest_text = 4;  // its length word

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
    // The version byte must be consumed even though its value is not used; otherwise the image
    // type would be read one byte early.
    io::read_pod<1>(in, version);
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
        smallest_text);
}

bool NecessaryObjectsImages::check_marking(const Game&, const Places&) const
{
    // FIXME: needs the place assignment's object pool and feasibility check (can_place_objs),
    // which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsImages::check_marking waits for the place assignment");
}

GenerationResult NecessaryObjectsImages::generate_objs(const Game&, Places, float, float) const
{
    // FIXME: needs the place assignment (random empty place and object, placing in windows,
    // random_sample for the thinning) and the images task list, which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsImages::generate_objs waits for the place assignment");
}

bool NecessaryObjectsImages::check_objs_data(const ObjsDataManager& objs_data) const
{
    // Stops at the first name without a matching object, so one call reports one name at most. An
    // empty list passes.
    for (const BasicStrDup<char> name : m_presentation_names) {
        if (!objs_data.objs_data_with_presentation(name, false, true).empty())
            continue;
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
    // The names are appended one by one below, so without this a second load would add to the
    // first list.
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
        // The entry goes to the first place in order whose object has the presentation. With two
        // places showing "cup" and an entry "cup" of group 3, the first gets 3 and the second
        // keeps its value.
        for (Place& place : places) {
            // An object name absent from the data is reported and passed over before its
            // presentations are looked up.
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
        // An entry without a place is only reported; the remaining entries are still applied.
        if (!found)
            (void)report_expectation(("Could not find place with presentation_name = " + entry.name).c_str());
    }
}

}  // namespace kovra::game::logic
