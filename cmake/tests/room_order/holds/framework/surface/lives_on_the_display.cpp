// A surface image lives on the display below it.
#include "framework/display/display_interface.h"
