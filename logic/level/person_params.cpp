/*
 * Fills a person's record from the level description and moves it to and from a binary stream. The
 * description is used in two forms: single attributes come from a flat reader, while the elements
 * of a task list come from the node reader. load_xml() tells its caller whether the person has a
 * task, and save() and load() must handle the same fields in the same order, because nothing in
 * the stream names them.
 */
#include "logic/level/person_params.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/game_lib_strings.h"
#include "logic/generators/necessary_objects_keys.h"
#include "logic/generators/necessary_objects_titles.h"
#include "logic/tasks/task_list_type.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_titles.h"

namespace kovra::game::logic {

namespace {

// A person's own list of the kind, filled from the level description's nodes at `path`.
std::shared_ptr<TasksList> read_tasks_list(TaskListType type, const corvel::xml::XmlNodeReader& nodes,
                                           const std::string& path)
{
    switch (type) {
    case TaskListType::titles: {
        auto titles = std::make_shared<TasksListTitles>();
        titles->set_elements(NecessaryObjectsTitles::read_task_elements_xml(nodes, path));
        return titles;
    }
    case TaskListType::groups: {
        auto groups = std::make_shared<TasksListGroups>();
        for (const KeysGroup& group : NecessaryObjectsKeys::read_groups_xml(nodes, path))
            groups->add_group(group.title_key, group.keys, static_cast<std::uint32_t>(group.num));
        return groups;
    }
    // These kinds leave the switch and reach the throw below, as would a value outside the enum,
    // so the function never returns null.
    case TaskListType::pairs:
    case TaskListType::differences:
    case TaskListType::images:
        break;
    }
    throw_runtime_error(KOVRA_HERE, "NOT IMPLEMENTED");
}

// The integer under the key; a missing one is reported and reads as 0.
int required_int(const corvel::XmlAttributesReader& xml, const std::string& key)
{
    // The call is made only for its report, and its result is dropped; the number comes from
    // get_int(), whose default is 0.
    if (!xml.contains(key))
        (void)xml.required_value(key);  // reports the missing key
    return xml.get_int(key, 0);
}

}  // namespace

// The attribute reader takes paths without the root element and the node reader takes them with
// it. For the key "a/b" the type is looked up at "a/b/task_list/@type" and the elements at
// "root/a/b/task_list".
bool PersonParams::load_xml(const corvel::XmlAttributesReader& xml, const corvel::xml::XmlNodeReader& nodes,
                            std::string_view key)
{
    const std::string base(key);
    const auto at = [&base](const char* suffix) { return base + suffix; };
    if (!xml.contains(at("/@image_path")) && !xml.contains(at("/@dialog_before_task_id")))
        return false;

    image_path = xml.value(at("/@image_path"));
    // The text path, the movement and the tooltip position go with a picture. For a dialogue
    // person they are not read, so no missing value is reported and the fields keep what they
    // held.
    if (!image_path.empty()) {
        lang_xml_path = xml.required_value(at("/@lang_xml_path"));
        move_params.read(xml, at("/move_params"));
        tooltip_position = lib::str_to_vector2i(xml.required_value(at("/@tooltip_position")));
    }
    dialog_before_task_id = xml.value(at("/@dialog_before_task_id"));
    dialog_after_task_success_id = xml.value(at("/@dialog_after_task_success_id"));
    dialog_after_task_fail_id = xml.value(at("/@dialog_after_task_fail_id"));
    bonus_task_size = xml.get_uint(at("/bonus_task/@size"), 0);

    // The type attribute decides whether there is a list at all. Without it task_list is left
    // alone, and an output group is not asked for.
    if (xml.contains(at("/task_list/@type"))) {
        task_list = read_tasks_list(task_list_type_from_str(xml.value(at("/task_list/@type"))), nodes,
                                    "root/" + base + "/task_list");
        task_list->set_output_group_0_required_size(
            static_cast<std::uint32_t>(required_int(xml, at("/task_list/@output_group"))));
        task_list_title_key = xml.value(at("/task_list/@title_key"));
    }
    // A picture or dialogue alone gives false although the fields above are filled, so false does
    // not mean an untouched record.
    return bonus_task_size > 0 || task_list != nullptr;
}

// The task list goes out as a shared reference, not as plain contents. A change in order or width
// here needs the same change in load().
void PersonParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, image_path);
    io::write_string(out, lang_xml_path);
    io::write_shared(out, task_list);
    move_params.save(out);
    // The cast fixes the width in the stream at four bytes, whatever the size of int.
    io::write_pod<4>(out, static_cast<std::int32_t>(tooltip_position.x()));
    io::write_pod<4>(out, static_cast<std::int32_t>(tooltip_position.y()));
    io::write_string(out, task_list_title_key);
    io::write_pod<4>(out, bonus_task_size);
    io::write_string(out, dialog_before_task_id);
    io::write_string(out, dialog_after_task_success_id);
    io::write_string(out, dialog_after_task_fail_id);
}

void PersonParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_string(in, image_path);
    io::read_string(in, lang_xml_path);
    io::read_shared(in, task_list);
    move_params.load(in);
    // The coordinates pass through locals of the stored width and are then set together.
    std::int32_t x = tooltip_position.x();
    std::int32_t y = tooltip_position.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    tooltip_position = {x, y};
    io::read_string(in, task_list_title_key);
    io::read_pod<4>(in, bonus_task_size);
    io::read_string(in, dialog_before_task_id);
    io::read_string(in, dialog_after_task_success_id);
    io::read_string(in, dialog_after_task_fail_id);
}

}  // namespace kovra::game::logic
