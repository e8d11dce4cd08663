/*
 * Stores a compound task element as the base record followed by its presentation id, in streams
 * and in XML. Each method calls the base version first, and the reading order must match the
 * writing order.
 */
#include "logic/tasks/task_element_compound_complete.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"

#include <cstring>

namespace kovra::game::logic {

namespace {
// The class name is a literal, so renaming the class does not change it.
const Factory<TaskElementCompoundComplete, 3> task_element_compound_complete_factory("class kovra::game::logic::TaskElementCompoundComplete");
}  // namespace

void TaskElementCompoundComplete::save(io::OStream& out) const
{
    TaskElementBase::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    // The length is counted up to the terminating null, which is not part of it; an empty id has
    // length 0.
    const char* id = m_presentation_data_id.c_str();
    out.write_string(id, std::strlen(id));
}

void TaskElementCompoundComplete::load(io::IStream& in)
{
    TaskElementBase::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pooled_string(in, m_presentation_data_id);
}

void TaskElementCompoundComplete::write_xml(corvel::xml::Node& node) const
{
    TaskElementBase::write_xml(node);
    add_ansi_attribute(node, "presentation_data_id", m_presentation_data_id.c_str());
}

void TaskElementCompoundComplete::read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source)
{
    TaskElementBase::read_xml(node, source);
    // An absent attribute is reported and leaves the id empty, replacing any earlier one.
    m_presentation_data_id = BasicStrDup<char>(read_required_attribute(node, "presentation_data_id", true, source));
}

}  // namespace kovra::game::logic
