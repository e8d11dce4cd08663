#pragma once
// A started level with a titles task list attached to its bus, whose objects each show one
// presentation carrying a title key.

#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/material_obj_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::logic::testing {

// A level whose objects each show one presentation carrying a title key.
struct TitlesLevel {
    TitlesLevel(std::vector<std::string> titles, std::uint32_t shown)
    {
        for (const std::string& title : titles)
            list->add_title(title);
        list->set_output_group_0_required_size(shown);
        level.start();
        level.game.set_tasks_list(list);
    }

    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& title_key)
    {
        level.presentation(("p_" + name).c_str()).title_key = BasicStrDup<char>(title_key);
        auto data = std::make_shared<StaticObjData>();
        data->name = BasicStrDup<char>(name);
        data->states.push_back({BasicStrDup<char>("p_" + name), {}});
        level.register_data(data);
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(BasicStrDup<char>(name));
        level.game.add_obj(obj);
        return obj;
    }

    // The (group, element) of every `erase_from_task` posted so far.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> erased() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
        for (const auto& action : level.creator.posted)
            if (action->id() == GameActionId::erase_from_task)
                if (auto data = action->data<GameActionId::erase_from_task>())
                    result.emplace_back(data->group, data->element);
        return result;
    }

    LevelGame level;
    std::shared_ptr<TasksListTitles> list = std::make_shared<TasksListTitles>();
};

}  // namespace kovra::game::logic::testing
