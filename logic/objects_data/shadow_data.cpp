/*
 * Moves a shadow's image name and junction point between its fields and two attributes of one XML
 * node, leaving the parsing and formatting of the number pair to the presentation_xml helpers.
 */
#include "logic/objects_data/shadow_data.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

void ShadowData::read_xml(const corvel::XmlAttributesReader& xml_reader, const std::string& path)
{
    const std::string name_key = path + "/@file_name";
    // Only reports: reading goes on, so the junction point is still filled when the image name is
    // missing.
    KOVRA_EXPECT(xml_reader.exists(name_key));
    file_name = xml_reader.value(name_key);
    junction_point = presentation_xml::float_pair(xml_reader, path + "/@junction_point");
}

void ShadowData::write_xml(corvel::xml::Node& root, const std::string& path) const
{
    corvel::xml::Node& node = presentation_xml::node_at(root, path);
    presentation_xml::set_attribute(node, "file_name", file_name);
    presentation_xml::set_attribute(node, "junction_point", presentation_xml::pair_text(junction_point));
}

}  // namespace kovra::game::logic
