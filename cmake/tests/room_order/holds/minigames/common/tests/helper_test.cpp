// Tests may reach every room.
#include "minigames/walk/make_walk.h"
