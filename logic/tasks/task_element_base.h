#pragma once
// One entry of a titles task list as a level description or a person gives it. Elements are
// shared persistent objects: they travel in object streams inside a saved list and read and
// write their attributes of a "task_element" XML node. To add a kind: derive, set the type in
// the constructor, save/load the base record first and extend write_xml/read_xml.

#include "base/io/object.h"
#include "base/xml/xml_char_reader.h"
#include "logic/tasks/task_element_type.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::game::logic {

class TaskElementBase : public io::Object {
public:
    [[nodiscard]] std::int32_t type() const { return static_cast<std::int32_t>(m_type); }

    // Base record: u8 version 0, u32 type. Reading skips the version and takes the type.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Adds the attribute "type" with the kind's name; the kinds add their own attribute. Meant
    // for a new node: an attribute the node has already is kept.
    virtual void write_xml(corvel::xml::Node& node) const;
    // Reads the required attribute "type" (the file's texts are of the source encoding). A text
    // that names no kind is reported ("Not exists string = " and the text) and the type stays
    // that of the kind.
    virtual void read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source);

protected:
    explicit TaskElementBase(TaskElementType type) : m_type(static_cast<std::uint32_t>(type)) {}

private:
    std::uint32_t m_type;
};

// The attribute's text in the ANSI code page (an 8-bit file's bytes come back as they were);
// empty when absent, which is reported as "У xml_node нет атрибута " and the name when
// `required` is set.
[[nodiscard]] std::string read_required_attribute(const corvel::xml::Node& node, std::string_view name,
                                                  bool required, Tulo::XMLEncoding source);

// Adds the attribute with the ANSI text converted to wide text.
void add_ansi_attribute(corvel::xml::Node& node, std::string name, std::string_view ansi_text);

}  // namespace kovra::game::logic
