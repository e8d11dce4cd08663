// An object reaching up to the whole game instead of the face its room asks for.
#include "logic/game/game_context.h"
