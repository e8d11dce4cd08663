#pragma once
// What the display asks of the surface images it draws through (the frame and the two cursor
// areas). The display sits below the surface images and knows them by name only; the surface
// images answer (surface/display_images.cpp).

#include "platform/display_surface.h"

#include <memory>

namespace Tulo {

class DDImage;
class DDInterface;
class Image;

// Destroys a surface image the display made.
struct DisplayImageDeleter {
    void operator()(DDImage* image) const;
};
using DisplayImage = std::unique_ptr<DDImage, DisplayImageDeleter>;

// A surface image of the display that adopts the surface; on a video-only surface it goes to
// video memory and is never locked.
[[nodiscard]] DisplayImage MakeDisplayImage(DDInterface& display, std::shared_ptr<platform::Surface> surface,
                                            bool videoOnly);
// The surface the image holds now; null without one.
[[nodiscard]] platform::Surface* PeekDisplayImageSurface(const DDImage& image);
// The image as the image it is, for drawing onto it.
[[nodiscard]] Image* AsImage(DDImage* image);
// The display goes away before the image: the image keeps its surface but forgets the display.
void ForgetDisplay(DDImage& image);

}  // namespace Tulo
