// The planted screen's table: where its keys belong (the scan leaves tables alone).

#include "gui/menus/planted_keys.h"
#include "platform/window_messages.h"

namespace planted {

constexpr Binding planted_key_table[] = {
    {{platform::letter_key('Q')}, Action::quit, "quit"},
};

}  // namespace planted
