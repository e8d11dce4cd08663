// A shared helper reaching up into one game.
#include "minigames/walk/walk_map.h"
