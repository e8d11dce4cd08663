#pragma once
// What the resource manager needs of the application: images shared by file name, image
// files loaded whole, whether the display runs in 3D, the sound manager and the font host.
// The application object implements it; MemoryResourceHost is one for tools and tests.

#include "framework/image/shared_image_handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class FontHost;
class MemoryImage;
class SoundManager;

class ResourceHost {
public:
    virtual ~ResourceHost() = default;

    // The image shared under (path, variant), letters compared without case; the first
    // request loads it with its alpha companion, a file that exists only as a companion
    // taking alphaOnlyColor (0xRRGGBB). A path starting with "!" gives an empty image.
    // *created tells whether this request made the entry; the handle holds no image when the
    // file did not load.
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                             std::uint32_t alphaOnlyColor) = 0;
    // Drops the entry of (path, variant) once nobody holds it, so the next request loads afresh.
    virtual void ForgetSharedImage(const std::string& path, const std::string& variant) = 0;
    // An image file with its alpha companion, owned by the caller; null when nothing loads.
    [[nodiscard]] virtual std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path) = 0;
    [[nodiscard]] virtual bool IsDisplay3D() const = 0;
    // May be null: sounds then fail to load.
    [[nodiscard]] virtual SoundManager* GetSoundManager() = 0;
    [[nodiscard]] virtual FontHost* GetFontHost() = 0;
};

}  // namespace Tulo
