// The application as the host of every software image: the image set it tells when the display
// changes, the shared images loaded by name, and loading and copying images as surface images.

#include "framework/app/app_images.h"

#include "framework/app/tulo_app_base.h"

#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image_files/image_lib.h"
#include "framework/surface/dd_image.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace Tulo {

void AppImages::DeleteSharedImages()
{
    for (auto& [key, record] : mSharedImages)
        delete record.mImage;
    mSharedImages.clear();
}

void AppImages::FillAddClamp()
{
    FillAddClampTable(mAddClampTable);
}

namespace {

// The display lock guards the set and the map; without a display (tests, tools, start-up) the
// application's own stands in.
std::unique_lock<CriticalSection> LockImages(DDInterface* display)
{
    static CriticalSection withoutDisplay;
    return std::unique_lock(display ? display->DisplayLock() : withoutDisplay);
}

}  // namespace

DDInterface* AppImages::Display() const
{
    return mApp.DisplayModes().Display();
}

void AppImages::AddImage(MemoryImage* image)
{
    const auto lock = LockImages(Display());
    mImageSet.insert(image);
}

void AppImages::RemoveImage(MemoryImage* image)
{
    const auto lock = LockImages(Display());
    mImageSet.erase(image);
    if (DDInterface* display = Display())
        display->ReleaseImageTextures(image);
}

const NativePixelFormat* AppImages::GetDisplayPixelFormat() const
{
    const DDInterface* display = Display();
    return display && display->mRGBBits != 0 ? &mDisplayPixelFormat : nullptr;
}

void AppImages::ReleaseTexture(MemoryImage* image)
{
    if (DDInterface* display = Display())
        display->ReleaseImageTextures(image);
}

bool AppImages::RecoverBits(MemoryImage* image)
{
    DDInterface* display = Display();
    return display && display->Direct3D()->RecoverBits(image);
}

bool AppImages::IsDisplay3D() const
{
    return mApp.IsDisplay3D();
}

void AppImages::RequestSharedImageCleanup()
{
    mCleanSharedImages = true;
}

std::unique_lock<CriticalSection> AppImages::LockImageSet()
{
    return LockImages(Display());
}

// The set as it stands, taken under the lock that the caller holds: an image may make or drop
// images while it is told, so each is looked up again before it is told.
std::vector<MemoryImage*> AppImages::ImagesNow()
{
    const auto lock = LockImages(Display());
    return {mImageSet.begin(), mImageSet.end()};
}

void AppImages::CommitImagesPass()
{
    // Held for the whole pass: the loading thread makes and destroys images meanwhile.
    const auto lock = LockImages(Display());
    for (MemoryImage* image : ImagesNow())
        if (mImageSet.count(image) != 0)
            image->ReapplyMemoryOptions();
}

void AppImages::PurgeImagesPass()
{
    const auto lock = LockImages(Display());
    for (MemoryImage* image : ImagesNow())
        if (mImageSet.count(image) != 0)
            image->DropDisplayFormatCaches();
}

void AppImages::ReleaseImagesPass()
{
    const auto lock = LockImages(Display());
    const std::vector<MemoryImage*> images(mImageSet.begin(), mImageSet.end());
    for (MemoryImage* image : images)
        image->DropCachesAndTexture();
}

DDImage* AppImages::LoadImageAsSurface(const std::string& path, bool commit, std::uint32_t alphaOnlyColor)
{
    const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImage(path, true, alphaOnlyColor);
    if (!decoded)
        return nullptr;
    auto* image = new DDImage(Display());
    image->SetFilePath(path);
    image->AssignBits(decoded->bits.get(), decoded->width, decoded->height, commit);
    return image;
}

SharedImageHandle AppImages::GetSharedImageRef(const std::string& fileName, const std::string& variant, bool* isNew,
                                                 std::uint32_t alphaOnlyColor)
{
    SharedImageHandle handle;
    SharedImage* record = nullptr;
    bool inserted = false;
    {
        const auto lock = LockImages(Display());
        const auto [it, added] = mSharedImages.try_emplace({UpperCase(fileName), UpperCase(variant)});
        record = &it->second;
        inserted = added;
        handle = record;
    }
    if (isNew != nullptr)
        *isNew = inserted;
    if (inserted) {
        // "!" names an image the caller fills; nothing is read for it.
        record->mImage = !fileName.empty() && fileName[0] == '!' ? new DDImage(Display())
                                                                 : LoadImageAsSurface(fileName, false, alphaOnlyColor);
    }
    return handle;
}

void AppImages::ForgetSharedImage(const std::string& path, const std::string& variant)
{
    const auto lock = LockImages(Display());
    const auto it = mSharedImages.find({UpperCase(path), UpperCase(variant)});
    if (it == mSharedImages.end() || it->second.mRefCount != 0)
        return;
    delete it->second.mImage;
    mSharedImages.erase(it);
}

void AppImages::CleanSharedImages()
{
    const auto lock = LockImages(Display());
    if (!mCleanSharedImages)
        return;
    for (auto it = mSharedImages.begin(); it != mSharedImages.end();) {
        if (it->second.mRefCount == 0) {
            delete it->second.mImage;
            it = mSharedImages.erase(it);
        } else {
            ++it;
        }
    }
    mCleanSharedImages = false;
}

DDImage* AppImages::CopyImageRect(Image* image, const Rect& rect)
{
    auto* copy = new DDImage(Display());
    copy->SetSize(rect.width, rect.height);
    Graphics g(copy);
    g.DrawImage(image, -rect.x, -rect.y);
    copy->CopyAttributes(image);
    return copy;
}

DDImage* AppImages::CopyImage(Image* image)
{
    return CopyImageRect(image, {0, 0, image->GetWidth(), image->GetHeight()});
}

}  // namespace Tulo
