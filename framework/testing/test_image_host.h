#pragma once
// An image host for tests: records the image set and answers the display questions as told.

#include "framework/image/image_host.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

namespace Tulo::testing {

class TestImageHost : public ImageHost {
public:
    void AddImage(MemoryImage* image) override { images.insert(image); }
    void RemoveImage(MemoryImage* image) override { images.erase(image); }
    bool IsDisplay3D() const override { return display3D; }
    const NativePixelFormat* GetDisplayPixelFormat() const override { return &format; }
    void ReleaseTexture(MemoryImage* image) override { released.push_back(image); }
    bool RecoverBits(MemoryImage* image) override
    {
        if (!recoverable)
            return false;
        std::fill_n(image->mBits.get(), image->GetWidth() * image->GetHeight(), recoveredPixel);
        return true;
    }

    void RequestSharedImageCleanup() override { ++cleanupRequests; }

    std::set<MemoryImage*> images;
    int cleanupRequests = 0;
    std::vector<MemoryImage*> released;
    bool display3D = false;
    bool recoverable = false;
    std::uint32_t recoveredPixel = 0;
    NativePixelFormat format;
};

// A memory image of the given pixels, row by row; its alpha flags are computed.
inline void Fill(MemoryImage& image, int width, int height, std::initializer_list<std::uint32_t> pixels)
{
    const std::vector<std::uint32_t> p(pixels);
    image.AssignBits(p.data(), width, height, true);
}

inline std::vector<std::uint32_t> Pixels(MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return {bits, bits + image.GetWidth() * image.GetHeight()};
}

}  // namespace Tulo::testing
