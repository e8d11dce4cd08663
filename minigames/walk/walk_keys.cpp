/*
 * Ties each walk action to its key in one table and answers from it, giving out the whole table or
 * the key of a single action.
 */
#include "minigames/walk/walk_keys.h"

#include "platform/window_messages.h"

namespace kovra::walk {

namespace {

constexpr Tulo::KeyBinding<WalkKeyAction> walk_key_table[] = {
    {{platform::vk_up, 0, 0, Tulo::kCheating}, WalkKeyAction::forward, "walk forward"},
    {{platform::vk_down, 0, 0, Tulo::kCheating}, WalkKeyAction::back, "walk back"},
    {{platform::vk_left, 0, 0, Tulo::kCheating}, WalkKeyAction::turn_left, "turn left"},
    {{platform::vk_right, 0, 0, Tulo::kCheating}, WalkKeyAction::turn_right, "turn right"},
    {{platform::vk_delete}, WalkKeyAction::delete_point, "delete the point at the marker"},
};

}  // namespace

std::span<const Tulo::KeyBinding<WalkKeyAction>> walk_keys() { return walk_key_table; }

std::uint32_t walk_key(WalkKeyAction action)
{
    // The first binding with the action wins, so a second key for the same action would not be
    // returned here.
    for (const auto& binding : walk_key_table)
        if (binding.action == action)
            return binding.when.key;
    return 0;
}

}  // namespace kovra::walk
