/*
 * Defines the configured screen width and height, 1024 by 768 by default.
 */
#include "logic/screen_size.h"

namespace kovra::game::logic {

corvel::ConfigValueReadOnly<int> screen_width("screen/@lx", 1024);
corvel::ConfigValueReadOnly<int> screen_height("screen/@ly", 768);

}  // namespace kovra::game::logic
