// A screen giving a key its own number instead of naming it from the header.
#include "platform/window_messages.h"

constexpr int vk_escape = 27;
