// The surface images' answers to the display that draws through them.

#include "framework/display/display_images.h"

#include "framework/surface/dd_image.h"

#include <utility>

namespace Tulo {

void DisplayImageDeleter::operator()(DDImage* image) const { delete image; }

DisplayImage MakeDisplayImage(DDInterface& display, std::shared_ptr<platform::Surface> surface, bool videoOnly)
{
    DisplayImage image(new DDImage(&display));
    image->SetSurface(std::move(surface));
    image->mVideoMemory = videoOnly;
    image->mNoLock = videoOnly;
    image->ForceAlphaFlags(false, false);
    return image;
}

platform::Surface* PeekDisplayImageSurface(const DDImage& image) { return image.PeekSurface(); }

Image* AsImage(DDImage* image) { return image; }

void ForgetDisplay(DDImage& image) { image.mDisplay = nullptr; }

}  // namespace Tulo
