// A game uses what the games share, and names its keys from the platform's header.
#include "minigames/common/mini_game_base.h"
#include "platform/window_messages.h"
