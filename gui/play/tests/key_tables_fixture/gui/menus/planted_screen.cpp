// A screen's handler that binds keys in its own code, for the key-table test's scan (never
// built): three bindings the scan must find, and key uses it must leave alone.

#include "gui/menus/planted_keys.h"
#include "platform/window_messages.h"

namespace planted {

void on_key_press(std::uint32_t key, bool shift)
{
    (void)shift;
    if (key == platform::letter_key('Q'))
        quit();
    if (key == platform::vk_shift)  // a modifier: no binding
        return;
    switch (key) {
    case platform::vk_f7:
        toggle();
        break;
    }
    for (const auto& binding : planted_keys())
        if (is_key_down(platform::vk_up) && binding.when.key == key)
            act(binding.action);
}

}  // namespace planted
