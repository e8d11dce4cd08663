#pragma once
// An image's textures are made and kept by the display's 3D interface, which keeps the image in
// its set until the image lets it go. The image knows that keeper through this face only; the
// display's 3D interface implements it (display/direct3d_interface.h).

namespace Tulo {

class MemoryImage;

class ImageTextureOwner {
public:
    // Frees the image's textures and forgets the image.
    virtual void RemoveImage(MemoryImage* image) = 0;

protected:
    ~ImageTextureOwner() = default;
};

}  // namespace Tulo
