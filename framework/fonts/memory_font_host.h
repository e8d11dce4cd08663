#pragma once
// A font host of its own for programs and tests without an application object: images shared
// by file name are loaded into memory images (alpha companions merged), and error texts are
// logged and kept.

#include "framework/fonts/font_host.h"
#include "framework/image/shared_image_handle.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tulo {

class MemoryImage;

// Loads an image file (alpha companion merged) into a new memory image; null when nothing loads.
[[nodiscard]] std::unique_ptr<MemoryImage> LoadMemoryImage(const std::string& path, ImageHost* host);

class MemoryFontHost : public FontHost {
public:
    explicit MemoryFontHost(ImageHost* imageHost = nullptr) : m_imageHost(imageHost) {}
    ~MemoryFontHost() override;

    void ShowErrorMessage(const std::string& text) override;
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created) override;
    ImageHost* GetImageHost() override { return m_imageHost; }

    // Every error text shown, in order.
    std::vector<std::string> errors;

private:
    struct Entry {
        SharedImage record;
        std::unique_ptr<MemoryImage> image;
    };
    ImageHost* m_imageHost;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Entry>> m_images;
};

}  // namespace Tulo
