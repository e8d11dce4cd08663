#pragma once
// What the display asks of the surface images it draws through (the frame and the two cursor
// areas). The display sits below the surface images and knows them by name only; the surface
// room implements this face (surface/display_images.h) and the display's owner hands it down
// (DisplayHost::SurfaceImages).

#include "platform/display_surface.h"

#include <memory>

namespace Tulo {

class DDImage;
class DDInterface;
class Image;

class DisplayImages {
public:
    // A surface image of the display that adopts the surface; on a video-only surface it goes to
    // video memory and is never locked. Owned by the caller, which gives it back to Delete.
    [[nodiscard]] virtual DDImage* Make(DDInterface& display, std::shared_ptr<platform::Surface> surface,
                                        bool videoOnly) = 0;
    virtual void Delete(DDImage* image) = 0;
    // The surface the image holds now; null without one.
    [[nodiscard]] virtual platform::Surface* PeekSurface(const DDImage& image) = 0;
    // The image as the image it is, for drawing onto it.
    [[nodiscard]] virtual Image* AsImage(DDImage* image) = 0;
    // The display goes away before the image: the image keeps its surface but forgets the display.
    virtual void ForgetDisplay(DDImage& image) = 0;

protected:
    ~DisplayImages() = default;
};

// A surface image the display made, given back to the face that made it.
class DisplayImageDeleter {
public:
    DisplayImageDeleter() = default;
    explicit DisplayImageDeleter(DisplayImages& images) : mImages(&images) {}
    void operator()(DDImage* image) const
    {
        if (mImages)
            mImages->Delete(image);
    }

private:
    DisplayImages* mImages = nullptr;
};
using DisplayImage = std::unique_ptr<DDImage, DisplayImageDeleter>;

}  // namespace Tulo
