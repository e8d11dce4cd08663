// Knotted rooms reach one another: the display makes its surface images.
#include "framework/surface/dd_image.h"
#include "framework/image/rect.h"
