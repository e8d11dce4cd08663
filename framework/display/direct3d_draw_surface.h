#pragma once
// Whether an image is the drawing surface of a display running in Direct3D mode. Only the display
// knows; it installs the test when it starts and removes it when it stops. Without one, no image is.

#include <functional>

namespace Tulo {

class Image;

using Direct3DDrawSurfaceTest = std::function<bool(const Image*)>;

// No side effect; false for null and for every image while no test is installed.
[[nodiscard]] bool IsDirect3DDrawSurface(const Image* image);
// An empty function removes the test.
void SetDirect3DDrawSurfaceTest(Direct3DDrawSurfaceTest test);

}  // namespace Tulo
