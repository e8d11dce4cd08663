#pragma once
// A resource host of its own for tools and tests that run without an application object:
// images are memory images shared by (path, variant) without letter case, fonts go through a
// MemoryFontHost, and the sound manager is the one given.

#include "framework/fonts/memory_font_host.h"
#include "framework/image/memory_image.h"
#include "framework/resources/resource_host.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Tulo {

class ImageHost;

class MemoryResourceHost : public ResourceHost {
public:
    explicit MemoryResourceHost(SoundManager* sounds = nullptr, ImageHost* imageHost = nullptr);
    ~MemoryResourceHost() override;

    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                     std::uint32_t alphaOnlyColor) override;
    void ForgetSharedImage(const std::string& path, const std::string& variant) override;
    std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path) override;
    bool IsDisplay3D() const override { return display3D; }
    SoundManager* GetSoundManager() override { return m_sounds; }
    FontHost* GetFontHost() override { return &m_fonts; }

    // Deletes the shared images nobody holds.
    void CleanSharedImages();
    [[nodiscard]] std::size_t CountSharedImages() const { return m_images.size(); }

    bool display3D = false;
    // How many images were read from files (tests see when a shared image was reused).
    int filesLoaded = 0;

private:
    struct Entry {
        SharedImage record;
        std::unique_ptr<MemoryImage> image;
    };
    SoundManager* m_sounds;
    ImageHost* m_imageHost;
    MemoryFontHost m_fonts;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Entry>> m_images;
};

}  // namespace Tulo
