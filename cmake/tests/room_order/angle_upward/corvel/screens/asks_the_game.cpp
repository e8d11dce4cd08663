// A screen reaching up into the game's own GUI, written in angle brackets.
#include <gui/play/play_screen.h>
