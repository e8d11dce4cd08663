// The display reaching up to the surface images instead of the face its room asks for.
#include "framework/surface/dd_image.h"
