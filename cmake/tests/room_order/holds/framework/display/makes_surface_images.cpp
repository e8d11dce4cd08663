// The display makes its surface images through its own face, and uses the rooms below it.
#include "framework/display/display_images.h"
#include "framework/image/rect.h"
