#pragma once
// What a level says about one of its persons: the picture or the dialogues that give and
// close its task, how its picture slides, and the task itself (a task list of its own, a bonus
// task of a number of objects, or both). Copied by value into each person and into saved games.

#include "base/math/movement.h"
#include "base/math/vector2.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kovra::game::logic {

class TasksList;

struct PersonParams {
    std::string image_path;     // skin image of a picture person; empty for a dialogue person
    std::string lang_xml_path;  // text key base; the "complete_task" text lies under it
    lib::MovementParams move_params;
    math::Vector2<int> tooltip_position{0, 0};
    std::string dialog_before_task_id;
    std::string dialog_after_task_success_id;
    std::string dialog_after_task_fail_id;
    std::shared_ptr<TasksList> task_list;
    std::string task_list_title_key;
    std::uint32_t bonus_task_size = 0;

    // Fills the record from the person's entry under `key` in the level description: its
    // attributes from `xml`, the elements of its own titles or groups list from the same
    // description's nodes (under "root/" + key + "/task_list"). False, with nothing touched,
    // when the entry names neither a picture nor a dialogue; otherwise true only when the
    // person has a task (a bonus task or a list of its own). Missing required values are
    // reported and read as empty or 0; a list kind persons cannot have (pairs, differences,
    // images) throws "NOT IMPLEMENTED"; an unknown kind throws from the type parser.
    bool load_xml(const corvel::XmlAttributesReader& xml, const corvel::xml::XmlNodeReader& nodes,
                  std::string_view key);

    // u8 version 0; image_path; lang_xml_path; task_list (shared reference); move_params;
    // tooltip_position (two i32); task_list_title_key; bonus_task_size (u32); the three
    // dialogue ids. Loading reads the same order and ignores the version.
    void save(io::OStream& out) const;
    void load(io::IStream& in);
};

}  // namespace kovra::game::logic
