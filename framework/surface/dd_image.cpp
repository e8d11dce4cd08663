// The surface image's own state: registration, the counted lock, building the surface from the
// memory forms (with the colour key) and reading it back, and the storage operations that move
// the picture between the two.

#include "framework/surface/dd_image.h"

#include "framework/display/display_host.h"
#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/image/image_bits.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <vector>

namespace Tulo {

namespace {

// The memory-image part belongs to the display's application.
ImageHost* HostOf(DDInterface* display)
{
    return display != nullptr && display->mHost != nullptr ? &display->mHost->Images() : GetDefaultImageHost();
}

// ARGB to a surface pixel: each channel's top bits under its mask (the low bits are cut).
struct PixelConverter {
    struct Channel {
        int right;  // how far the channel's top bits move down to bit 0
        int left;   // the channel's shift
        std::uint32_t mask;
    };
    Channel channels[3];

    std::uint32_t operator()(std::uint32_t argb) const
    {
        std::uint32_t out = 0;
        for (const Channel& c : channels)
            out |= ((argb >> c.right) << c.left) & c.mask;
        return out;
    }
};

// The lowest value below `limit` that none of the pixels takes.
std::uint32_t LowestUnused(const std::vector<std::uint32_t>& used, std::uint32_t limit)
{
    std::vector<bool> taken(limit, false);
    for (const std::uint32_t v : used)
        if (v < limit)
            taken[v] = true;
    for (std::uint32_t v = 0; v < limit; ++v)
        if (!taken[v])
            return v;
    return limit;  // every value is taken: a key no pixel of the surface's masks can have
}

}  // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(HostOf(display)), mDisplay(display)
{
    if (mDisplay != nullptr)
        mDisplay->AddImage(this);
}

DDImage::~DDImage()
{
    mSurface.reset();
    if (mDisplay != nullptr)
        mDisplay->RemoveImage(this);
}

bool DDImage::IsDirect3DTarget() const
{
    return mDisplay != nullptr && mDisplay->Is3D() && mSurface != nullptr && mSurface == mDisplay->DrawSurface();
}

bool DDImage::PassesSurfaceDrawTest() const
{
    return !mHasAlpha && !mHasTrans && !(mDisplay != nullptr && mDisplay->Is3D());
}

bool DDImage::SetDeviceScissor(const std::vector<Rect>& rects)
{
    if (!IsDirect3DTarget() || !mDisplay->Direct3D() || !mDisplay->Direct3D()->GetDevice())
        return false;
    std::vector<platform::SurfaceRect> onSurface;
    onSurface.reserve(rects.size());
    for (const Rect& r : rects)
        onSurface.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
    return !platform::failed(mDisplay->Direct3D()->GetDevice()->set_scissor(onSurface));
}

bool DDImage::MayCopyAroundDevice(const Image* src)
{
    const auto* surfaceSource = dynamic_cast<const DDImage*>(src);
    return surfaceSource != nullptr && surfaceSource->mSurface != nullptr;
}

bool DDImage::IsCursorArea() const
{
    return mDisplay != nullptr && (mDisplay->mOldCursorAreaImage.get() == this || mDisplay->mNewCursorAreaImage.get() == this);
}

bool DDImage::LockSurface()
{
    // The loops need the display's channel layout; a hardware-only surface is never locked.
    if (IsDirect3DTarget() || mNoLock || mDisplay == nullptr)
        return false;
    if (mLockCount == 0) {
        mLock = {};
        mLockBroken = false;
        platform::Surface* surface = GetSurface();
        if (surface == nullptr)
            return false;
        platform::LockedArea area;
        if (platform::failed(surface->lock(nullptr, area)))
            return false;
        const platform::PixelFormat& format = surface->format();
        mLock = {area.bits, area.pitch, area.width, area.height, format.bits_per_pixel,
                 format.red_mask, format.green_mask, format.blue_mask};
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (IsDirect3DTarget())
        return false;
    assert(mLockCount > 0 && "unlock without a lock");
    if (mLockCount <= 0)
        return false;
    if (--mLockCount == 0) {
        // A surface whose lock a copy broke is not locked any more.
        if (!mLockBroken && mSurface != nullptr)
            mSurface->unlock();
        mLockBroken = false;
        mLock = {};
    }
    return true;
}

void DDImage::SetSurface(std::shared_ptr<platform::Surface> surface)
{
    mSurfaceSupplied = true;
    mSurface = std::move(surface);
    if (mSurface != nullptr) {
        mWidth = mSurface->width();
        mHeight = mSurface->height();
    }
    mNoLock = false;
}

platform::Surface* DDImage::GetSurface()
{
    if (mSurface == nullptr)
        BuildSurface();
    return mSurface.get();
}

bool DDImage::BuildSurface()
{
    if (mSurface != nullptr)
        return true;
    if (mDisplay == nullptr)
        return false;
    // The pixels in bits first: a palette or premultiplied words would otherwise build an empty
    // surface.
    LayWaitingSum();
    if (mBits == nullptr)
        MemoryImage::GetBits();
    UpdateAlphaFlags();
    if (mHasAlpha)
        return false;
    mWantsSurface = true;

    std::lock_guard lock(mDisplay->DisplayLock());
    std::shared_ptr<platform::Surface> surface;
    const std::uint32_t caps =
        platform::surface_off_screen | (mVideoMemory ? platform::surface_video_memory : platform::surface_system_memory);
    if (platform::failed(mDisplay->CreateSurface({mWidth, mHeight, caps, 0}, surface)) || surface == nullptr)
        return false;
    platform::LockedArea area;
    if (platform::failed(surface->lock(nullptr, area)))
        return false;  // the new surface goes again: an unfilled one would show garbage

    const platform::PixelFormat& format = surface->format();
    const PixelConverter convert{{{24 - mDisplay->mRedBits, mDisplay->mRedShift, format.red_mask},
                                  {16 - mDisplay->mGreenBits, mDisplay->mGreenShift, format.green_mask},
                                  {8 - mDisplay->mBlueBits, mDisplay->mBlueShift, format.blue_mask}}};
    const std::size_t width = static_cast<std::size_t>(std::max(mWidth, 0));
    const std::size_t height = static_cast<std::size_t>(std::max(mHeight, 0));
    const std::uint32_t* bits = mBits.get();

    // Every pixel converted; the key is the first transparent pixel's converted colour unless an
    // opaque pixel has that colour too, then the lowest value no visible pixel has. The key is
    // chosen and compared in the surface's own pixel values.
    std::vector<std::uint32_t> converted(width * height);
    std::uint32_t key = 0;
    bool keyFound = false;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        converted[i] = convert(bits[i]);
        if (!keyFound && (bits[i] >> 24) < 255) {
            key = converted[i];
            keyFound = true;
        }
    }
    const bool keyed = mHasTrans;
    if (keyed) {
        bool collides = false;
        for (std::size_t i = 0; i < converted.size() && !collides; ++i)
            collides = (bits[i] >> 24) == 255 && converted[i] == key;
        if (collides) {
            std::vector<std::uint32_t> visible;
            for (std::size_t i = 0; i < converted.size(); ++i)
                if ((bits[i] >> 24) > 0)
                    visible.push_back(converted[i]);
            key = LowestUnused(visible, format.bits_per_pixel == 16 ? 0x10000u : 0x1000000u);
        }
    }
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch;
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t i = y * width + x;
            const std::uint32_t value = keyed && (bits[i] >> 24) != 255 ? key : converted[i];
            if (format.bits_per_pixel == 16)
                reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value);
            else
                reinterpret_cast<std::uint32_t*>(row)[x] = value;
        }
    }
    surface->unlock();
    if (keyed)
        surface->set_color_key(key);
    mSurface = std::move(surface);
    return true;
}

bool DDImage::ReadSurfaceBack()
{
    if (!LockSurface())
        return false;
    if (mLock.bits == nullptr || (mLock.bitsPerPixel != 16 && mLock.bitsPerPixel != 32)) {
        UnlockSurface();
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(std::max(mWidth, 0));
    const std::size_t height = static_cast<std::size_t>(std::max(mHeight, 0));
    BitsStore bits = UnclearedBits(width * height);
    std::fill_n(bits.get(), width * height, 0u);  // rows and columns past the surface's stay clear
    const struct {
        std::uint32_t mask;
        int shift, bits, place;
    } channels[] = {{mLock.redMask, mDisplay->mRedShift, mDisplay->mRedBits, 16},
                    {mLock.greenMask, mDisplay->mGreenShift, mDisplay->mGreenBits, 8},
                    {mLock.blueMask, mDisplay->mBlueShift, mDisplay->mBlueBits, 0}};
    const std::size_t rows = std::min<std::size_t>(height, static_cast<std::size_t>(mLock.height));
    const std::size_t columns = std::min<std::size_t>(width, static_cast<std::size_t>(mLock.width));
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = mLock.bits + static_cast<std::ptrdiff_t>(y) * mLock.pitch;
        for (std::size_t x = 0; x < columns; ++x) {
            const std::uint32_t q = mLock.bitsPerPixel == 16 ? reinterpret_cast<const std::uint16_t*>(row)[x]
                                                             : reinterpret_cast<const std::uint32_t*>(row)[x];
            std::uint32_t p = 0xFF000000u;
            for (const auto& c : channels)
                p |= ((((q & c.mask) >> c.shift) << (8 - c.bits)) & 0xFFu) << c.place;
            bits[y * width + x] = p;
        }
    }
    UnlockSurface();
    mBits = std::move(bits);
    return true;
}

std::uint32_t* DDImage::GetBits()
{
    LayWaitingSum();
    if (mBits != nullptr)
        return mBits.get();
    if (mSurface == nullptr)
        return MemoryImage::GetBits();
    return ReadSurfaceBack() ? mBits.get() : nullptr;
}

std::uint32_t* DDImage::GetNativeAlpha(const NativePixelFormat* format)
{
    if (mNativeAlpha == nullptr && !IsPalettized() && GetBits() == nullptr)
        return nullptr;
    return MemoryImage::GetNativeAlpha(format);
}

std::uint8_t* DDImage::GetRLAlpha()
{
    if (mRLAlpha == nullptr && mNativeAlpha == nullptr && !IsPalettized() && GetBits() == nullptr)
        return nullptr;
    return MemoryImage::GetRLAlpha();
}

std::uint8_t* DDImage::GetRLAdditive(const NativePixelFormat* format)
{
    if (mRLAdditive == nullptr && GetNativeAlpha(format) == nullptr)
        return nullptr;
    return MemoryImage::GetRLAdditive(format);
}

bool DDImage::DropSurface()
{
    if (mSurface == nullptr)
        return true;
    assert(mLockCount == 0 && "a locked surface must not be dropped");
    // The surface holds the only picture: read it back first, and keep it when that fails.
    if (mBits == nullptr && mPaletteColors == nullptr && !ReadSurfaceBack())
        return false;
    mSurface.reset();
    mSurfaceSupplied = false;
    return true;
}

void DDImage::DropMemoryData()
{
    ForgetWaitingSum();
    mBits.reset();
    mNativeAlpha.reset();
    mRLAdditive.reset();
    mRLAlpha.reset();
    mPaletteColors.reset();
    mPaletteIndices.reset();
    CountPixelChange();  // textures made from the old pixels are stale
}

void DDImage::DiscardBits()
{
    if (mSurfaceSupplied)
        return;
    LayWaitingSum();
    mPurgeRequested = true;
    UpdateAlphaFlags();
    if (mDisplay != nullptr && mDisplay->Is3D()) {
        // The 3D device draws from textures made from the bits, never from surfaces.
        if (mSurface != nullptr && !DropSurface())
            return;
        MemoryImage::DiscardBits();
        return;
    }
    if (mWantsSurface && BuildSurface()) {
        mBits.reset();
        mPaletteIndices.reset();
        mPaletteColors.reset();
        return;
    }
    MemoryImage::DiscardBits();
}

void DDImage::DropCachesAndTexture()
{
    if (mSurfaceSupplied)
        return;
    MemoryImage::DropCachesAndTexture();
    DropSurface();
}

void DDImage::ReapplyMemoryOptions()
{
    MemoryImage::ReapplyMemoryOptions();
    if (mWantsSurface)
        BuildSurface();
}

void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    mSurface.reset();
    mSurfaceSupplied = false;
}

void DDImage::UpdateAlphaFlags()
{
    if (mSurface == nullptr)
        MemoryImage::UpdateAlphaFlags();
}

void DDImage::DropDisplayFormatCaches()
{
    if (mSurfaceSupplied)
        return;
    MemoryImage::DropDisplayFormatCaches();
    DropSurface();
}

void DDImage::SetSize(int width, int height)
{
    ForgetWaitingSum();
    mBits.reset();
    mPaletteIndices.reset();
    mPaletteColors.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    MarkBitsChanged();
}

bool DDImage::Palletize()
{
    if (!MemoryImage::Palletize())
        return false;
    mSurface.reset();  // the palette holds the picture now
    mSurfaceSupplied = false;
    return true;
}

void DDImage::SetUseVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    mVideoMemory = videoMemory;
    if (!mSurfaceSupplied)
        DropSurface();  // the next build uses the new kind of memory
}

}  // namespace Tulo
