// A game uses what the games share.
#include "minigames/common/mini_game_base.h"
