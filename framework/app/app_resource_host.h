#pragma once
// The application's resource manager and what it and the fonts take from the application: its
// shared surface images, its image loader, its sound manager and its message box. Owned by the
// application.

#include "framework/fonts/font_host.h"
#include "framework/resources/resource_host.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class ResourceManager;
class TuloAppBase;

class AppResourceHost final : public ResourceHost, public FontHost {
public:
    explicit AppResourceHost(TuloAppBase& app);
    ~AppResourceHost() override;
    AppResourceHost(const AppResourceHost&) = delete;
    AppResourceHost& operator=(const AppResourceHost&) = delete;

    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                     std::uint32_t alphaOnlyColor) override;
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created) override;
    void ForgetSharedImage(const std::string& path, const std::string& variant) override;
    [[nodiscard]] std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path) override;
    [[nodiscard]] bool IsDisplay3D() const override;
    [[nodiscard]] SoundManager* GetSoundManager() override;
    [[nodiscard]] FontHost* GetFontHost() override { return this; }
    void ShowErrorMessage(const std::string& text) override;
    [[nodiscard]] ImageHost* GetImageHost() override;

    // Made by the application's constructor over this host; the shell puts its own in its place.
    [[nodiscard]] ResourceManager* GetResourceManager() const { return mResourceManager.get(); }
    void SetResourceManager(std::unique_ptr<ResourceManager> manager);

private:
    // Made by the application's constructor over this host; the shell puts its own in its place.
    std::unique_ptr<ResourceManager> mResourceManager;

    TuloAppBase& mApp;
};

}  // namespace Tulo
