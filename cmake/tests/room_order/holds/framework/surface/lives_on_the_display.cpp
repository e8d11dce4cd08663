// ... and a surface image lives on the display.
#include "framework/display/display_interface.h"
