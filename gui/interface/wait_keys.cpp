/*
 * Binds Space to ending a wait and hands out the table as a span over storage with static
 * lifetime.
 */
#include "gui/interface/wait_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr Tulo::KeyBinding<WaitKeyAction> wait_key_table[] = {
    {{platform::vk_space}, WaitKeyAction::end_wait, "end the wait"},
};

}  // namespace

std::span<const Tulo::KeyBinding<WaitKeyAction>> wait_keys() { return wait_key_table; }

}  // namespace kovra::game::gui
