// The play desktop reaching up to the menus instead of a hook the play screen fills.
#include "gui/menus/game_pause_screen.h"
