#pragma once
// The private part of a material object: its tooltip state and per-state statistics.

#include "logic/objects/material_obj.h"
#include "logic/objects/material_obj_stats.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kovra::game::logic {

class ObjActionTooltip;
class TooltipInterface;

struct MaterialObj::Impl {
    explicit Impl(MaterialObj& obj) : m_obj(&obj) {}

    // Shows the tooltip of the action unless it is on screen, shown its number of times, or
    // closed less than its dtime of play ago.
    void show_tooltip(const ObjActionTooltip& action);
    // The GUI closed the tooltip shown as the times_num-th of the action.
    void on_tooltip_closed(const ObjActionTooltip* action, std::uint32_t times_num);

    MaterialObj* m_obj;
    std::map<const ObjActionTooltip*, TooltipStats> tooltip_stats;  // per tooltip action
    std::shared_ptr<std::function<void()>> m_tooltip_close;          // handed to the GUI weakly
    std::weak_ptr<TooltipInterface> m_tooltip_interface;             // the tooltip on screen
    std::vector<StateStats> states_stats;                            // one per state of the object data
};

}  // namespace kovra::game::logic
