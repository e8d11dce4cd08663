#pragma once
// The application's image set and shared images: every live software image joins the set, so
// that all of them can be told at once when the display changes; images loaded from files are
// shared by name with a reference count. The set and the map are changed under the display's
// lock (the application's own without a display). Owned by the application.

#include "framework/util/critical_section.h"
#include "framework/image/image_host.h"
#include "framework/image/rect.h"
#include "framework/image/shared_image_handle.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tulo {

class DDImage;
class DDInterface;
class Image;
class MemoryImage;
class TuloAppBase;

class AppImages final : public ImageHost {
public:
    explicit AppImages(TuloAppBase& app) : mApp(app) {}
    AppImages(const AppImages&) = delete;
    AppImages& operator=(const AppImages&) = delete;

    // Every live software image joins the set; changed under the display lock.
    void AddImage(MemoryImage* image) override;
    void RemoveImage(MemoryImage* image) override;
    [[nodiscard]] bool IsDisplay3D() const override;
    [[nodiscard]] const NativePixelFormat* GetDisplayPixelFormat() const override;
    void ReleaseTexture(MemoryImage* image) override;
    [[nodiscard]] bool RecoverBits(MemoryImage* image) override;
    void RequestSharedImageCleanup() override;
    // After the display is (re)built: every image takes its memory options again (and wants its
    // surface back).
    void CommitImagesPass();
    // Before the display is re-created: every image drops what depends on the display's format.
    void PurgeImagesPass();
    // Every image drops its software caches and its texture.
    void ReleaseImagesPass();
    // The image file as a surface image (owned by the caller); null when it cannot be read. A
    // file found only as its alpha companion takes alphaOnlyColor (0xRRGGBB).
    DDImage* LoadImageAsSurface(const std::string& path, bool commit, std::uint32_t alphaOnlyColor = 0xFFFFFF);
    // The shared image of (file name, variant), both compared without case, loaded by the first
    // call (a name starting with "!" gets an empty surface image the caller fills); isNew tells
    // whether this call entered it. The handle's image is null when the file did not load.
    SharedImageHandle GetSharedImageRef(const std::string& fileName, const std::string& variant, bool* isNew,
                                        std::uint32_t alphaOnlyColor = 0xFFFFFF);
    // Deletes the shared image of (path, variant) when nobody holds it.
    void ForgetSharedImage(const std::string& path, const std::string& variant);
    // Deletes the shared images nobody holds any more (once per update).
    void CleanSharedImages();
    // A surface image (owned by the caller) of the rectangle of an image, with its cel layout.
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    DDImage* CopyImage(Image* image);
    [[nodiscard]] std::size_t CountImages() const { return mImageSet.size(); }
    // The set's lock (the display's, or the application's own without a display), and the set's
    // images as they stand; walk them only while holding the lock.
    [[nodiscard]] std::unique_lock<CriticalSection> LockImageSet();
    [[nodiscard]] std::vector<MemoryImage*> ImagesNow();

    [[nodiscard]] bool HasImage(MemoryImage* image) const { return mImageSet.count(image) != 0; }
    [[nodiscard]] std::size_t CountSharedImages() const { return mSharedImages.size(); }
    // Deletes every shared image, held or not (the application's close-down).
    void DeleteSharedImages();
    // Empties the set (the application's close-down, once every image forgot it).
    void ClearImageSet() { mImageSet.clear(); }
    // The saturating add of the table: value below 256 stays, above becomes 255 (value < 512).
    [[nodiscard]] std::uint8_t AddClamp(int value) const { return mAddClampTable[value]; }
    // Fills the saturating add table (the application's start).
    void FillAddClamp();

private:
    // Only the application and its display modes change this.
    friend class TuloAppBase;
    friend class AppDisplayModes;
    // The display's pixel format, taken when it starts.
    void SetDisplayPixelFormat(const NativePixelFormat& format) { mDisplayPixelFormat = format; }

    std::set<MemoryImage*> mImageSet;
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImages;
    bool mCleanSharedImages = false;
    NativePixelFormat mDisplayPixelFormat;  // the display's, taken when it starts
    // A saturating add table: i below 256 stays i, above becomes 255.
    std::uint8_t mAddClampTable[512] = {};

    // The application's display; null before it starts and without one.
    [[nodiscard]] DDInterface* Display() const;

    TuloAppBase& mApp;
};

}  // namespace Tulo
