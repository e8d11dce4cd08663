#pragma once
// What a memory image needs of the application that owns it: the image set it joins, the display's
// pixel format and mode, the Direct3D textures made from it, and the clean-up of shared images. The application object implements
// this; tests supply their own. A null host means no application: the image joins no set, the
// display counts as not 3D and its pixel format as 32-bit ARGB.

#include <cstdint>

namespace Tulo {

class MemoryImage;

// A display pixel format: per channel a mask, a bit count and a shift.
struct NativePixelFormat {
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0xFF00;
    std::uint32_t blueMask = 0xFF;
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

class ImageHost {
public:
    virtual ~ImageHost() = default;

    // The image set, changed under the display lock. RemoveImage also releases the image's textures.
    virtual void AddImage(MemoryImage* image) = 0;
    virtual void RemoveImage(MemoryImage* image) = 0;
    [[nodiscard]] virtual bool IsDisplay3D() const = 0;
    // The display's pixel format; null while there is no display.
    [[nodiscard]] virtual const NativePixelFormat* GetDisplayPixelFormat() const = 0;
    // The Direct3D interface forgets the image and its textures.
    virtual void ReleaseTexture(MemoryImage* image) = 0;
    // Reads the image's textures back into its bits when their change count matches the image's;
    // false when it declined.
    [[nodiscard]] virtual bool RecoverBits(MemoryImage* image) = 0;
    // A shared image lost its last reference: the application frees such images in its next
    // clean-up pass.
    virtual void RequestSharedImageCleanup() = 0;
};

// The host that images made without one bind to (the application object sets itself at start-up).
[[nodiscard]] ImageHost* GetDefaultImageHost();
void SetDefaultImageHost(ImageHost* host);

}  // namespace Tulo
