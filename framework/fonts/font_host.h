#pragma once
// What a font needs of the application: a place to show descriptor errors, the application's
// table of images shared by file name, and the image set that new glyph images join. The
// application object implements it; MemoryFontHost is a stand-alone one for tools and tests.

#include "framework/image/shared_image_handle.h"

#include <string>

namespace Tulo {

class ImageHost;

class FontHost {
public:
    virtual ~FontHost() = default;

    // Shows an error text to the user and returns when it has been seen.
    virtual void ShowErrorMessage(const std::string& text) = 0;
    // The image shared under (path, variant), any letter case, loaded by the first request;
    // *created tells whether this request loaded it. The handle holds no image when the file
    // did not load.
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created) = 0;
    // Where the images a font makes itself are registered; may be null.
    [[nodiscard]] virtual ImageHost* GetImageHost() = 0;
};

}  // namespace Tulo
