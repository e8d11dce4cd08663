// One game reaching into another.
#include "minigames/pipe/pipe_grid.h"
