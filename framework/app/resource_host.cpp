// The application as the resource manager's and the fonts' host: its shared surface images,
// its image loader, its sound manager and its message box (ForgetSharedImage is in image_set.cpp).

#include "framework/app/tulo_app_base.h"

#include "framework/surface/dd_image.h"

#include "platform/message_box.h"
#include "platform/text.h"

namespace Tulo {

SharedImageHandle TuloAppBase::GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                              std::uint32_t alphaOnlyColor)
{
    return GetSharedImageRef(path, variant, created, alphaOnlyColor);
}

SharedImageHandle TuloAppBase::GetSharedImage(const std::string& path, const std::string& variant, bool* created)
{
    return GetSharedImageRef(path, variant, created);
}

std::unique_ptr<MemoryImage> TuloAppBase::LoadImageFile(const std::string& path)
{
    return std::unique_ptr<MemoryImage>(LoadImageAsSurface(path, true));
}

void TuloAppBase::ShowErrorMessage(const std::string& text)
{
    (void)ShowMessageBoxW(platform::ansi_to_utf16(text), GetString("FATAL_ERROR", u"FATAL ERROR"), platform::mb_iconerror);
}

}  // namespace Tulo
