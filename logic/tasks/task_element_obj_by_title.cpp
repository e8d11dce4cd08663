/*
 * Stores a task element that names its object by a title key, and builds such elements from plain
 * keys. The stream and XML methods let the base handle the type first, then add the key. The list
 * builder makes its elements through the single-element function.
 */
#include "logic/tasks/task_element_obj_by_title.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"

namespace kovra::game::logic {

namespace {
const Factory<TaskElementObjByTitle, 3> task_element_obj_by_title_factory("class kovra::game::logic::TaskElementObjByTitle");
}  // namespace

void TaskElementObjByTitle::save(io::OStream& out) const
{
    // The base record must come first, as load reads it before this record's own version byte.
    TaskElementBase::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, m_title_key);
}

void TaskElementObjByTitle::load(io::IStream& in)
{
    TaskElementBase::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_string(in, m_title_key);
}

void TaskElementObjByTitle::write_xml(corvel::xml::Node& node) const
{
    TaskElementBase::write_xml(node);
    add_ansi_attribute(node, "title_key", m_title_key);
}

void TaskElementObjByTitle::read_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source)
{
    TaskElementBase::read_xml(node, source);
    // The old key is overwritten even when the attribute is absent; it is then empty.
    m_title_key = read_required_attribute(node, "title_key", true, source);
}

std::shared_ptr<TaskElementObjByTitle> make_task_element_obj_by_title(std::string title_key)
{
    return std::make_shared<TaskElementObjByTitle>(std::move(title_key));
}

// Keeps the order and the duplicates: two equal keys give two separate elements, and no keys give
// an empty list.
std::vector<std::shared_ptr<TaskElementBase>> task_elements_from_titles(const std::vector<std::string>& title_keys)
{
    std::vector<std::shared_ptr<TaskElementBase>> elements;
    elements.reserve(title_keys.size());
    for (const std::string& key : title_keys)
        elements.push_back(make_task_element_obj_by_title(key));
    return elements;
}

}  // namespace kovra::game::logic
