#pragma once
// What the level editor works on, gathered in one header.
#include "gui/desktop/game_desktop.h"
