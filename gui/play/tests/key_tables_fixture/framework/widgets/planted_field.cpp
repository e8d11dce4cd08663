// A text field's own keys while it has the keyboard focus: no binding of a screen's (the scan
// leaves the framework's widgets alone).

#include "platform/window_messages.h"

namespace planted {

bool on_key_pressed(int key)
{
    return key == platform::vk_back;
}

}  // namespace planted
