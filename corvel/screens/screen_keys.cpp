/*
 * Holds the key table that a screen's root control searches on a key press.
 */
#include "corvel/screens/screen_keys.h"

#include "platform/window_messages.h"

namespace kovra::corvel {

namespace {

// Escape's entry states no modifier condition, unlike Return's.
constexpr Tulo::KeyBinding<ScreenKeyAction> screen_key_table[] = {
    {{platform::vk_return, Tulo::kAltHeld, Tulo::kNoModifier}, ScreenKeyAction::forward, "go forward"},
    {{platform::vk_escape}, ScreenKeyAction::back, "go back"},
};

}  // namespace

std::span<const Tulo::KeyBinding<ScreenKeyAction>> screen_keys() { return screen_key_table; }

}  // namespace kovra::corvel
