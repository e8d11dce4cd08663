#pragma once
// The demos draw their widgets into a memory canvas (so that a scripted run can take its picture)
// and copy it into the display's frame surface to show it in a window.

namespace Tulo {

class DDInterface;
class MemoryImage;

// The canvas, made opaque, into the display's frame surface (clipped to both); nothing without a
// display or a lockable surface.
void CopyCanvasToDisplay(DDInterface* display, MemoryImage& canvas);

}  // namespace Tulo
