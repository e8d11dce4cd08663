#pragma once
// An image's textures are made and kept by the display's 3D interface, which the image knows by
// name only. An image that ends leaves that interface's set here; the display answers
// (display/direct3d_texture_data.cpp).

namespace Tulo {

class MemoryImage;

// Nothing when the image has no textures or they have no interface.
void LeaveTextureOwner(MemoryImage& image);

}  // namespace Tulo
