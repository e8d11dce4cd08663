// A new room nobody placed.
#include "minigames/common/mini_game_base.h"
