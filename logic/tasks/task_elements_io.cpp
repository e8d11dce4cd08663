/*
 * Stores task elements as shared objects and reads them back either in that form or from the older
 * list of bare title keys. The reader cannot tell the forms apart itself, so the caller must
 * derive as_objects from the version of its own record.
 */
#include "logic/tasks/task_elements_io.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/tasks/task_element_obj_by_title.h"

#include <string>

namespace kovra::game::logic {

namespace {

constexpr std::size_t smallest_element_reference = 8;  // a null object word and a null block word
constexpr std::size_t smallest_text = 4;               // its length word

}  // namespace

void write_task_elements(io::OStream& out, const TaskElements& elements)
{
    io::write_container(out, elements,
                        [](io::OStream& o, const std::shared_ptr<TaskElementBase>& element) { io::write_shared(o, element); });
}

void read_task_elements(io::IStream& in, TaskElements& elements, bool as_objects)
{
    if (as_objects) {
        io::read_container(
            in, elements,
            [](io::IStream& i) {
                std::shared_ptr<TaskElementBase> element;
                io::read_shared(i, element);
                return element;
            },
            smallest_element_reference);
        return;
    }
    // Keys are collected first and converted together. Element i comes from key i, which keeps
    // positions stable for the index sets that a task list stores beside its elements.
    std::vector<std::string> keys;
    io::read_container(
        in, keys,
        [](io::IStream& i) {
            std::string key;
            io::read_string(i, key);
            return key;
        },
        smallest_text);
    elements = task_elements_from_titles(keys);
}

}  // namespace kovra::game::logic
