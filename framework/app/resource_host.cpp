// The application as the resource manager's and the fonts' host: its shared surface images,
// its image loader, its sound manager and its message box.

#include "framework/app/app_resource_host.h"

#include "framework/app/tulo_app_base.h"
#include "framework/resources/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/surface/dd_image.h"

#include "platform/message_box.h"
#include "platform/text.h"

namespace Tulo {

AppResourceHost::AppResourceHost(TuloAppBase& app) : mApp(app) {}

AppResourceHost::~AppResourceHost() = default;

// The manager is passed by value and moved on, so the caller gives up ownership.
void AppResourceHost::SetResourceManager(std::unique_ptr<ResourceManager> manager)
{
    mResourceManager = std::move(manager);
}

// This overload passes the alpha-only colour on; the one below calls the image store without a
// colour and leaves that choice to it.
SharedImageHandle AppResourceHost::GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                                  std::uint32_t alphaOnlyColor)
{
    return mApp.Images().GetSharedImageRef(path, variant, created, alphaOnlyColor);
}

SharedImageHandle AppResourceHost::GetSharedImage(const std::string& path, const std::string& variant, bool* created)
{
    return mApp.Images().GetSharedImageRef(path, variant, created);
}

void AppResourceHost::ForgetSharedImage(const std::string& path, const std::string& variant)
{
    mApp.Images().ForgetSharedImage(path, variant);
}

std::unique_ptr<MemoryImage> AppResourceHost::LoadImageFile(const std::string& path)
{
    // The loader hands back a raw pointer, which is wrapped at once so that the caller owns the
    // image and it is freed on every path. A null result becomes an empty pointer.
    return std::unique_ptr<MemoryImage>(mApp.Images().LoadImageAsSurface(path, true));
}

bool AppResourceHost::IsDisplay3D() const
{
    return mApp.IsDisplay3D();
}

SoundManager* AppResourceHost::GetSoundManager()
{
    return mApp.SoundLevels().GetSoundManager();
}

ImageHost* AppResourceHost::GetImageHost()
{
    // Points into the application's own image store: never null, not to be deleted, and not to be
    // kept longer than the application.
    return &mApp.Images();
}

// The text arrives in the ANSI code page and is converted for the wide-character box. The box's
// answer is dropped.
void AppResourceHost::ShowErrorMessage(const std::string& text)
{
    (void)mApp.ShowMessageBoxW(platform::ansi_to_utf16(text), mApp.Product().GetString("FATAL_ERROR", u"FATAL ERROR"),
                               platform::mb_iconerror);
}

}  // namespace Tulo
