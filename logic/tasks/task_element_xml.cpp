/*
 * Builds a task element in two steps: the type text selects the class, then the
 * default-constructed element fills itself through read_xml.
 */
#include "logic/tasks/task_element_xml.h"

#include "base/log/report.h"
#include "base/xml/xml_node.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "base/xml/xml_text.h"

namespace kovra::game::logic {

std::shared_ptr<TaskElementBase> task_element_from_xml(const corvel::xml::Node& node, Tulo::XMLEncoding source)
{
    const corvel::xml::Attribute* type_attribute = node.find_attribute("type");
    if (!type_attribute)
        return {};
    const TaskElementType type = task_element_type_from_str(corvel::xml::to_ansi(type_attribute->value(), source));
    (void)KOVRA_EXPECT(type != task_element_type_invalid);

    std::shared_ptr<TaskElementBase> task_element;
    if (type == task_element_obj_by_title)
        task_element = std::make_shared<TaskElementObjByTitle>();
    else if (type == task_element_compound_complete)
        task_element = std::make_shared<TaskElementCompoundComplete>();
    // The earlier check only reports; this one also stops. An unknown text gives type -1, neither
    // branch creates an element, and returning here keeps read_xml from being called through a
    // null pointer.
    if (!KOVRA_EXPECT(task_element))
        return {};
    task_element->read_xml(node, source);
    return task_element;
}

}  // namespace kovra::game::logic
