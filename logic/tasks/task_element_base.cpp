/*
 * Saves and loads the part that task elements have in common, their type, and offers the attribute
 * helpers the kinds use for their own fields. Streams carry the type as a number, XML as a name,
 * so the two paths check it differently.
 */
#include "logic/tasks/task_element_base.h"

#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_text.h"
#include "platform/text.h"

namespace kovra::game::logic {

void TaskElementBase::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_type);
}

void TaskElementBase::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // Replaces the type set by the constructor with the stored number, without comparing the two.
    io::read_pod<4>(in, m_type);
}

void TaskElementBase::write_xml(corvel::xml::Node& node) const
{
    // A type without a name gives null, which is written as an empty text.
    const char* name = task_element_type_name(type());
    add_ansi_attribute(node, "type", name ? name : "");
}

void TaskElementBase::read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source)
{
    const std::string text = read_required_attribute(node, "type", true, source);
    const TaskElementType read = task_element_type_from_str(text);
    // Returning before the assignment keeps the type the constructor set.
    if (read == task_element_type_invalid) {
        kovra::error_log << "Not exists string = " << text << std::endl;
        return;
    }
    m_type = static_cast<std::uint32_t>(read);
}

std::string read_required_attribute(const corvel::xml::Node& node, std::string_view name, bool required,
                                    Tulo::XMLEncoding source)
{
    // Presence decides, not content: an attribute with an empty text is returned without a report.
    if (const corvel::xml::Attribute* attribute = node.find_attribute(name))
        return corvel::xml::to_ansi(attribute->value(), source);
    if (required) {
        // The message is the program's own 8-bit text, in the ANSI code page like the name.
        static const std::string message = platform::utf8_to_ansi("У xml_node нет атрибута ");
        const std::string text = message + std::string(name);
        (void)report_expectation(text.c_str());
    }
    return {};
}

void add_ansi_attribute(corvel::xml::Node& node, std::string name, std::string_view ansi_text)
{
    (void)node.add_attribute(corvel::xml::Attribute(std::move(name), platform::ansi_to_utf16(ansi_text)));
}

}  // namespace kovra::game::logic
