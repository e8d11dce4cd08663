/*
 * Moves a generator's two shared settings, the element count and the output group, between memory,
 * a binary record and the attributes of one XML element. Reading and writing mirror each other, so
 * a field added to one side needs its counterpart at the same place on the other.
 */
#include "logic/generators/necessary_objects.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "logic/generators/necessary_objects_xml.h"
#include "logic/objects/place.h"
#include "platform/text.h"

namespace kovra::game::logic {

void NecessaryObjects::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_num);
    io::write_pod<4>(out, m_output_group);
}

void NecessaryObjects::load(io::IStream& in)
{
    // The byte must be consumed although its value is unused, or the two numbers after it would be
    // read one byte early.
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, m_num);
    io::read_pod<4>(in, m_output_group);
}

void NecessaryObjects::save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const
{
    corvel::xml::NodePtr element = corvel::xml::find_node(reader, path);
    if (!element)
        element = corvel::xml::create_node(reader, path);
    // Creating the element can fail too; then nothing is written and nothing is reported.
    if (!element)
        return;
    set_attribute(*element, "num", platform::ansi_to_utf16(std::to_string(m_num)));
    set_attribute(*element, "output_group", platform::ansi_to_utf16(std::to_string(m_output_group)));
}

void NecessaryObjects::load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path)
{
    const corvel::xml::NodePtr node = corvel::xml::find_node(reader, path);
    if (!KOVRA_EXPECT(node))
        return;
    const corvel::xml::Attribute* num = node->find_attribute("num");
    const corvel::xml::Attribute* output_group = node->find_attribute("output_group");
    // Both attributes are checked before either field is set, so an incomplete element cannot mix
    // new and old values.
    if (!KOVRA_EXPECT(num && output_group))
        return;
    m_num = num->int_value();
    m_output_group = output_group->int_value();
}

void NecessaryObjects::load_score_groups(const ObjsDataManager&, const corvel::xml::XmlNodeReader&, std::string_view,
                                         MarkingPlaces&) const
{
}

}  // namespace kovra::game::logic
