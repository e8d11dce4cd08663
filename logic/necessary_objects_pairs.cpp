/*
 * Keeps the title keys of the wanted pairs and the task mode, and moves them through the binary
 * stream. XML supplies the keys but not the mode, which comes from the constructor or from load.
 * check_objs_data tests the stored keys against the object data, whereas load_score_groups works
 * from the XML entries and changes only the places handed to it.
 */
#include "logic/necessary_objects_pairs.h"

#include "base/factory.h"
#include "base/io/stream_values.h"
#include "base/log.h"
#include "base/report.h"
#include "logic/necessary_objects_xml.h"
#include "logic/objs_data_manager.h"
#include "logic/objs_data_manager_queries.h"
#include "logic/place.h"
#include "platform/text.h"

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsPairs, 3> factory("class kovra::game::logic::NecessaryObjectsPairs");

constexpr std::size_t smallest_text = 4;  // its length word

}  // namespace

void NecessaryObjectsPairs::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    // Written as a fixed 32-bit integer, the width load reads back, so the layout does not depend
    // on how the enum is declared.
    io::write_pod<4>(out, static_cast<std::int32_t>(m_task_mode));
    io::write_container(out, m_title_keys, [](io::OStream& o, const std::string& key) { io::write_string(o, key); });
}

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
        smallest_text);
}

bool NecessaryObjectsPairs::check_marking(const Game&, const Places&) const
{
    // FIXME: ten trial generations; waits for generate_objs.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsPairs::check_marking waits for the pair generation");
}

GenerationResult NecessaryObjectsPairs::generate_objs(const Game&, Places, float, float) const
{
    // FIXME: needs the pair candidates and pair placement, the place assignment and the pairs
    // task list, which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsPairs::generate_objs waits for the pair placement");
}

bool NecessaryObjectsPairs::check_objs_data(const ObjsDataManager& objs_data) const
{
    for (const std::string& title_key : m_title_keys) {
        // A single matching object satisfies a key here; the count of two is looked at in
        // load_score_groups.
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

void NecessaryObjectsPairs::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    NecessaryObjects::load_xml(reader, path);
    // Assigned as a whole, so keys from an earlier load do not remain.
    m_title_keys = read_obj_names(reader, path, "title_key");
}

void NecessaryObjectsPairs::load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                                              std::string_view path, MarkingPlaces& places) const
{
    NecessaryObjects::load_score_groups(objs_data, reader, path, places);
    for (const ScoreGroupEntry& entry : read_score_group_entries(reader, path, "title_key")) {
        int counted = 0;
        // The loop goes on after a match so that both objects of a pair get the group. With places
        // holding a, b, a and an entry for a with group 5, the first and third places get 5 and
        // counted ends at 2.
        for (Place& place : places) {
            // The empty name is tested first, which keeps places without an object out of the
            // lookup.
            if (place.obj_name().empty() || !has_presentation_with_title_key(objs_data, place.obj_name(), entry.name))
                continue;
            place.obj_creation_data().score_group = static_cast<std::uint32_t>(entry.score_group);
            ++counted;
        }
        // Comes after the assignment: a lone matching place keeps the group it was given, and the
        // shortage is only reported.
        if (counted < 2) {
            static const std::string message = platform::utf8_to_ansi("На уровне меньше 2 предметов с title_key = ");
            (void)report_expectation((message + entry.name).c_str());
        }
    }
}

}  // namespace kovra::game::logic
