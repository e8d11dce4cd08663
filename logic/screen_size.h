#pragma once
// The size of the screen area of a level ("screen/@lx", "screen/@ly" of the application
// store): planes start centred on it and never scroll to leave it uncovered.

#include "base/config_value.h"

namespace kovra::game::logic {

extern corvel::ConfigValueReadOnly<int> screen_width;   // "screen/@lx", 1024
extern corvel::ConfigValueReadOnly<int> screen_height;  // "screen/@ly", 768

}  // namespace kovra::game::logic
