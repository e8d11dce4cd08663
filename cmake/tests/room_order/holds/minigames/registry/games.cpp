// The registry knows every game.
#include "minigames/walk/make_walk.h"
