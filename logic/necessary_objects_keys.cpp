/*
 * Holds the key groups of a level, each with a title key, a number and a key set. They arrive from
 * XML through read_groups_xml or from the binary stream through load, which replays the field
 * order of save. check_objs_data then looks for objects that fit each key set. A group's number is
 * only carried along here and takes no part in that check.
 */
#include "logic/necessary_objects_keys.h"

#include "base/factory.h"
#include "base/io/istream.h"
#include "base/io/stream_values.h"
#include "base/log.h"
#include "base/report.h"
#include "base/xml_node.h"
#include "base/xml_node_reader.h"
#include "logic/necessary_objects_xml.h"
#include "logic/objs_data_manager.h"
#include "logic/place.h"
#include "platform/text.h"

namespace kovra::game::logic {

namespace {

const Factory<NecessaryObjectsKeys, 3> factory("class kovra::game::logic::NecessaryObjectsKeys");

// u8 version, an empty title (its length word), i32 num, and an empty key set (u8, u32).
constexpr std::size_t smallest_group = 1 + 4 + 4 + 1 + 4;

}  // namespace

// Turns the "group" children of the node into groups, in document order. A path without a node
// gives an empty list, just like a node without groups.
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
        // Both attributes are tested before anything is read, so an incomplete child is skipped
        // whole instead of giving a half-filled group, and num can be dereferenced below.
        if (!child->find_attribute("title_key") || !num)
            continue;
        KeysGroup group;
        group.title_key = ansi_attribute(reader, *child, "title_key");
        group.num = num->int_value();
        // Keys must be numbered from key0 without gaps, because the first missing number ends the
        // group: with key0, key1 and key3 present, only key0 and key1 are taken.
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

void NecessaryObjectsKeys::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_container(out, m_groups, [](io::OStream& o, const KeysGroup& group) {
        // Each group carries its own version byte besides the one of the whole record; load has to
        // consume both.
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

bool NecessaryObjectsKeys::check_marking(const Game&, const Places&) const
{
    // FIXME: needs the place assignment's group feasibility check (can_place_groups), which is
    // not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsKeys::check_marking waits for the place assignment");
}

GenerationResult NecessaryObjectsKeys::generate_objs(const Game&, Places, float, float) const
{
    // FIXME: needs the place assignment (object pools, random placement, thinning) and the
    // groups task list, which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsKeys::generate_objs waits for the place assignment");
}

bool NecessaryObjectsKeys::check_objs_data(const ObjsDataManager& objs_data) const
{
    for (const KeysGroup& group : m_groups) {
        // One fitting object is enough, whatever the number of the group: a group with num 3
        // passes with a single object. The first group without any ends the check.
        if (!objs_data.objs_data_with_keys(group.keys, false, true).empty())
            continue;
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
    // Replaces the earlier groups as a whole, so loading again does not accumulate them.
    m_groups = read_groups_xml(reader, path);
}

}  // namespace kovra::game::logic
