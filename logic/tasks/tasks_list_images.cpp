/*
 * Compares the name of the presentation an object shows now with the names of the items; the
 * position in m_items is the element index. Taking an object changes nothing in this class:
 * take_element only answers which element was met, and the taken and active states are asked of
 * the base class. Hints follow the same name comparison while a bonus group is set and otherwise
 * rely on the shared search for takeable objects and compound parts.
 */
#include "logic/tasks/tasks_list_images.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/task_element_queries.h"

namespace kovra::game::logic {

namespace {

const Factory<TasksListImages, 3> tasks_list_images_factory("class kovra::game::logic::TasksListImages");

constexpr std::uint8_t images_version = 0;
constexpr std::uint8_t item_version = 0;
// Adds up to 11 bytes, an item with an empty name. It has to follow the fields written by save, as
// load hands it to read_container as the least size of an item.
constexpr std::size_t smallest_item = 1 + 4 + 4 + 1 + 1;  // version, name length, angle, two flags

}  // namespace

bool TasksListImages::is_takeable(MaterialObj& obj)
{
    if (m_items.empty() || !obj_is_complete(obj))
        return false;
    const BasicStrDup<char> shown = obj.presentation_curr_name();
    for (std::uint32_t i = 0; i < m_items.size(); ++i) {
        // The search goes on past an inactive item, because a name may occur twice: with items 0
        // and 2 alike and 0 inactive, item 2 can still accept the object.
        if (m_items[i].name == shown && is_active(i))
            return true;
    }
    return false;
}

void TasksListImages::hint_objs(const LevelObjs& objs, MaterialObjs& result)
{
    MaterialObjs candidates;
    if (!output_group_1_cur().empty()) {
        // begin() may be dereferenced only because the set was just found not to be empty.
        const std::uint32_t bonus_element = *output_group_1_cur().begin();
        // An index from a damaged record may lie beyond the items: then nothing shows it.
        if (bonus_element < m_items.size()) {
            const BasicStrDup<char> name = m_items[bonus_element].name;
            for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
                // Only the shown presentation counts here; completeness is not asked, so the hint
                // may point at an object that cannot be taken yet.
                if (obj->presentation_curr_name() == name)
                    candidates.push_back(obj);
            });
        }
    } else {
        candidates = takeable_or_compound_parts(objs);
    }
    pick_one(candidates, result);
}

std::int32_t TasksListImages::take_element(MaterialObj& obj)
{
    const std::int32_t index = element_for_obj(obj);
    // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned index.
    return index >= 0 && is_active(static_cast<std::uint32_t>(index)) ? index : -1;
}

void TasksListImages::matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result)
{
    result.clear();
    const BasicStrDup<char> shown = obj.presentation_curr_name();
    for (std::uint32_t i = 0; i < m_items.size(); ++i) {
        if (!is_taken(i) && m_items[i].name == shown)
            result.push_back(i);
    }
}

void TasksListImages::save(io::OStream& out) const
{
    io::write_pod<1>(out, images_version);
    save_base(out);
    // The callback in load reads these fields in the same order and widths; a change on one side
    // alone would shift everything read after it.
    io::write_container(out, m_items, [](io::OStream& o, const ImageItem& item) {
        io::write_pod<1>(o, item_version);
        io::write_string(o, item.name.str());
        io::write_pod<4>(o, item.angle);
        io::write_pod<1>(o, item.mirror_x);
        io::write_pod<1>(o, item.mirror_y);
    });
}

void TasksListImages::load(io::IStream& in)
{
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    load_base(in);
    io::read_container(
        in, m_items,
        [](io::IStream& i) {
            ImageItem item;
            std::uint8_t read_item_version = 0;
            io::read_pod<1>(i, read_item_version);
            io::read_pooled_string(i, item.name);
            io::read_pod<4>(i, item.angle);
            io::read_pod<1>(i, item.mirror_x);
            io::read_pod<1>(i, item.mirror_y);
            return item;
        },
        smallest_item);
}

}  // namespace kovra::game::logic
