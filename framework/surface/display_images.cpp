// The surface images' answers to the display that draws through them.

#include "framework/surface/display_images.h"

#include "framework/surface/dd_image.h"

#include <utility>

namespace Tulo {

namespace {

class SurfaceImagesForDisplay final : public DisplayImages {
public:
    // The caller owns the returned image and gives it back through Delete. Until release() the
    // unique_ptr holds it, so an exception during the setup does not leak it.
    DDImage* Make(DDInterface& display, std::shared_ptr<platform::Surface> surface, bool videoOnly) override
    {
        auto image = std::make_unique<DDImage>(&display);
        image->SetSurface(std::move(surface));
        image->mVideoMemory = videoOnly;
        // With this set, BlitRotated returns without drawing.
        image->mNoLock = videoOnly;
        image->ForceAlphaFlags(false, false);
        return image.release();
    }
    void Delete(DDImage* image) override { delete image; }
    platform::Surface* PeekSurface(const DDImage& image) override { return image.PeekSurface(); }
    Image* AsImage(DDImage* image) override { return image; }
    // Afterwards the image has no display to reach a 3D device through, so Device3D must not be
    // called for it.
    void ForgetDisplay(DDImage& image) override { image.mDisplay = nullptr; }
};

}  // namespace

DisplayImages& SurfaceDisplayImages()
{
    static SurfaceImagesForDisplay images;
    return images;
}

}  // namespace Tulo
