/*
 * Keeps the elements of a titles task list and matches objects against them by title key. Element
 * indices count only the obj_by_title elements, so titles() is the common base: is_takeable,
 * hint_objs and matching_elements fetch it and work with positions in it. Taken and active state
 * comes from the base class, while the elements themselves live here. Saving and loading go
 * through a version byte, the base record and then the elements, in that order.
 */
#include "logic/tasks/tasks_list_titles.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/task_elements_io.h"
#include "logic/tasks/task_element_queries.h"

namespace kovra::game::logic {

namespace {

const Factory<TasksListTitles, 3> tasks_list_titles_factory("class kovra::game::logic::TasksListTitles");

constexpr std::uint8_t titles_version = 1;

}  // namespace

// An element's index is its position here, not in m_elements: with a title a, a compound and a
// title b stored, the keys are {a, b} and index 1 means b, stored at position 2.
std::vector<std::string> TasksListTitles::titles() const
{
    std::vector<std::string> keys;
    keys.reserve(m_elements.size());
    for (const auto& element : m_elements) {
        if (const auto* by_title = dynamic_cast<const TaskElementObjByTitle*>(element.get()))
            keys.push_back(by_title->title_key());
    }
    return keys;
}

void TasksListTitles::add_title(std::string title_key)
{
    m_elements.push_back(make_task_element_obj_by_title(std::move(title_key)));
}

// Has to count by the same cast as titles(), or the size and the indices would disagree.
std::uint32_t TasksListTitles::size() const
{
    std::uint32_t n = 0;
    for (const auto& element : m_elements)
        n += dynamic_cast<const TaskElementObjByTitle*>(element.get()) != nullptr ? 1 : 0;
    return n;
}

bool TasksListTitles::is_takeable(MaterialObj& obj)
{
    if (!obj_is_complete(obj))
        return false;
    const auto presentation = presentation_of(obj);
    if (!presentation)
        return false;
    const std::string key = presentation->title_key.str();
    const std::vector<std::string> keys = titles();
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
        // An inactive match does not end the search, since a later element may carry the same key
        // and be active.
        if (keys[i] == key && is_active(i))
            return true;
    }
    return false;
}

void TasksListTitles::hint_objs(const LevelObjs& objs, MaterialObjs& result)
{
    MaterialObjs candidates;
    if (output_group_1_cur().empty()) {
        candidates = takeable_or_compound_parts(objs);
    } else {
        const std::vector<std::string> keys = titles();
        const std::uint32_t bonus_element = *output_group_1_cur().begin();
        const std::string key = bonus_element < keys.size() ? keys[bonus_element] : std::string();
        for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
            if (title_key_of(*obj).str() == key)
                candidates.push_back(obj);
        });
    }
    pick_one(candidates, result);
}

std::int32_t TasksListTitles::take_element(MaterialObj& obj)
{
    const std::int32_t index = element_for_obj(obj);
    return index >= 0 && is_active(static_cast<std::uint32_t>(index)) ? index : -1;
}

void TasksListTitles::matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result)
{
    result.clear();
    const auto presentation = presentation_of(obj);
    if (!presentation)
        return;
    const std::string key = presentation->title_key.str();
    const std::vector<std::string> keys = titles();
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
        // Filters on is_taken, where is_takeable asks is_active; two untaken elements with the
        // same key both land in the result.
        if (!is_taken(i) && keys[i] == key)
            result.push_back(i);
    }
}

void TasksListTitles::save(io::OStream& out) const
{
    io::write_pod<1>(out, titles_version);
    save_base(out);
    write_task_elements(out, m_elements);
}

void TasksListTitles::load(io::IStream& in)
{
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    load_base(in);
    // Only version 0 takes the other layout, which is why the version byte is read first.
    read_task_elements(in, m_elements, read_version >= 1);
}

}  // namespace kovra::game::logic
