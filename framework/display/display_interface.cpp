/*
 * Builds and tears down the surfaces a window is drawn through: the primary, an optional back
 * buffer, the draw surface and two cursor areas. Init drops the previous set, lets the 3D test
 * settle mIs3D, takes the windowed or full-screen path and then derives the colour tables from the
 * primary's format. Surface creation goes through CreateSurface, which also checks the primary's
 * depth, and failures become text in mErrorString through CheckResult. One lock guards the
 * surfaces and the set of registered images; methods take it again while holding it, so it has to
 * be recursive.
 */
#include "framework/display/display_interface.h"

#include "framework/util/debug_output.h"
#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_tester.h"
#include "framework/display/dx_result_names.h"
#include "framework/util/format_text.h"
#include "framework/display/display_host.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>

namespace Tulo {

namespace {

// Atomic because CreateSurface writes it under a display's lock, while readers take no lock. It is
// one value for the whole process, so the latest surface created decides it.
std::atomic<bool> gRedHighChannelOrder{false};

// The cursor areas use these system-memory flags even in 3D mode; the draw surface uses them only
// without 3D.
constexpr std::uint32_t kOffscreenCaps = platform::surface_off_screen | platform::surface_system_memory;
constexpr std::uint32_t k3DOffscreenCaps = platform::surface_off_screen | platform::surface_3d_device | platform::surface_video_memory;

}  // namespace

bool IsRedHighChannelOrder()
{
    return gRedHighChannelOrder.load();
}

void SetRedHighChannelOrder(bool redHigh)
{
    gRedHighChannelOrder.store(redHigh);
}

// Index of the highest set bit: 0xF800 has 16 leading zeros, giving 31 - 16 = 15. Zero also gives
// 0, so the result alone does not tell 0 from 1.
int HighestBit(std::uint32_t value)
{
    return value == 0 ? 0 : 31 - std::countl_zero(value);
}

// Creates no surfaces; Init does that. The host must not be null, as it is used unchecked, whereas
// Init and CreateSurface report a null device as an error.
DDInterface::DDInterface(DisplayHost* host, platform::DisplayDevice* device, platform::Direct3DDevice* device3D)
    : mHost(host), mDevice(device), mDevice3D(device3D), mD3DInterface(std::make_unique<D3DInterface>(device3D))
{
}

DDInterface::~DDInterface()
{
    Cleanup();
    // Images that outlive the display keep their surfaces but forget the display.
    std::lock_guard lock(mCritSect);
    // ForgetDisplay must not lead back to RemoveImage here: the recursive lock would let it
    // through, and erasing the current element would break the loop.
    for (DDImage* image : mSurfaceImages)
        mHost->SurfaceImages().ForgetDisplay(*image);
    mSurfaceImages.clear();
}

// Returns whether a test ran, not whether it passed; the verdict goes into mIs3D. The tester is
// kept, so a later Init does not test again and mIs3D carries over.
bool DDInterface::Test3D(platform::WindowHandle)
{
    if (mTester || (!mHost->Test3D() && !mHost->Auto3D()))
        return false;
    mTester = std::make_unique<D3DTester>();
    mTester->SetVideoMemoryThresholds(mHost->MinVideoMemory(), mHost->RecommendedVideoMemory());
    mTester->RunTest(*mHost, mDevice, mDevice3D);
    const bool failed = !mTester->mFailureReason.empty();
    const bool warned = !mTester->mWarning.empty();
    // Only a result with neither failure nor warning turns 3D on, and only when the host lets the
    // test decide.
    if (mHost->Auto3D() && !failed && !warned)
        mIs3D = true;
    // A failure always turns 3D off, but a warning does so only on the first run. With a warning
    // on a later run mIs3D keeps the value it had.
    if (failed || (mTester->mFirstRun && warned))
        mIs3D = false;
    return true;
}

void DDInterface::AddImage(DDImage* image)
{
    std::lock_guard lock(mCritSect);
    mSurfaceImages.insert(image);
}

void DDInterface::RemoveImage(DDImage* image)
{
    std::lock_guard lock(mCritSect);
    mSurfaceImages.erase(image);
}

void DDInterface::ReleaseImageTextures(MemoryImage* image)
{
    mD3DInterface->RemoveImage(image);
}

// The names are indexed by the result code, so their order must follow the enum's values up to
// RESULT_INVALID_COLORDEPTH.
std::string DDInterface::ResultToString(int code)
{
    static const char* const kNames[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
                                         "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH"};
    return code >= 0 && code <= RESULT_INVALID_COLORDEPTH ? kNames[code] : "RESULT_UNKNOWN";
}

// True means the call failed, so callers write "if (CheckResult(...)) return". On success
// mErrorString keeps its earlier text.
bool DDInterface::CheckResult(platform::HResult hr, const char* what)
{
    if (!platform::failed(hr))
        return false;
    mErrorString = FormatText("%s: %s", what, GetDirectXErrorString(hr));
    return true;
}

// Lets go of the images before the surfaces they draw on, and of the primary last. mIs3D, mTester
// and mVideoOnlyDraw are left alone, so these choices survive a new Init.
void DDInterface::Cleanup()
{
    std::lock_guard lock(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    mHasOldCursorArea = false;
    mOldCursorAreaImage.reset();
    mNewCursorAreaImage.reset();
    mOldCursorArea.reset();
    mNewCursorArea.reset();
    mScreenImage.reset();
    mDrawSurface.reset();
    mBackBuffer.reset();
    mPrimarySurface.reset();
    if (mDevice && mWindow != platform::no_window)
        mDevice->set_cooperative_level(mWindow, platform::CooperativeLevel::normal);
}

// Leaves out null on every failure, including a surface that was made but is refused for its
// depth.
platform::HResult DDInterface::CreateSurface(const platform::SurfaceDesc& desc, std::shared_ptr<platform::Surface>& out)
{
    std::lock_guard lock(mCritSect);
    out.reset();
    if (!mDevice)
        return platform::dderr_generic;
    const platform::HResult hr = mDevice->create_surface(desc, out);
    if (platform::failed(hr))
        return hr;
    // When the primary itself is being made, out is mPrimarySurface, so its own format is judged.
    // Other surfaces are judged by the primary's format, not by theirs.
    const platform::PixelFormat primary = mPrimarySurface ? mPrimarySurface->format() : out->format();
    // For R5G6B5 the masks run 0x1F < 0x7E0 < 0xF800, so red is high. The flag is set before the
    // depth check, so a refused format changes it too.
    SetRedHighChannelOrder(primary.blue_mask < primary.green_mask && primary.green_mask < primary.red_mask);
    if (primary.bits_per_pixel != 16 && primary.bits_per_pixel != 32) {
        out.reset();
        return platform::dderr_invalidpixelformat;
    }
    return hr;
}

void DDInterface::ClearSurface(platform::Surface* surface)
{
    if (!surface)
        return;
    std::lock_guard lock(mCritSect);
    platform::LockedArea area;
    if (platform::failed(surface->lock(nullptr, area)))
        return;
    // Only the visible bytes of a row are cleared, as the pitch may be larger: 640 pixels of 16
    // bits are 1280 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(surface->format().bits_per_pixel / 8) * area.width;
    for (int y = 0; y < area.height; ++y)
        std::memset(area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch, 0, rowBytes);
    surface->unlock();
}

// Chooses which surface the screen image draws on and remakes that image. Turning it on needs a
// back buffer; if none exists and none can be made, the mode falls back to off. Turning it off
// keeps the back buffer.
void DDInterface::SetVideoOnlyDraw(bool on)
{
    std::lock_guard lock(mCritSect);
    mVideoOnlyDraw = on;
    if (on && !mBackBuffer) {
        std::shared_ptr<platform::Surface> back;
        const platform::SurfaceDesc desc{mHost->WindowWidth(), mHost->WindowHeight(), platform::surface_video_memory, 0};
        if (platform::failed(CreateSurface(desc, back)))
            mVideoOnlyDraw = false;
        else
            mBackBuffer = std::move(back);
    }
    mScreenImage.reset();
    const std::shared_ptr<platform::Surface>& frame = mVideoOnlyDraw ? mBackBuffer : mDrawSurface;
    if (!frame)
        return;
    mScreenImage = MakeImage(frame, mVideoOnlyDraw);
}

DisplayImage DDInterface::MakeImage(std::shared_ptr<platform::Surface> surface, bool videoOnly)
{
    DisplayImages& images = mHost->SurfaceImages();
    // The deleter carries the same face that made the image, so the image goes back to its maker.
    return DisplayImage(images.Make(*this, std::move(surface), videoOnly), DisplayImageDeleter(images));
}

platform::Surface* DDInterface::GetFrameSurface() const
{
    return mVideoOnlyDraw && mBackBuffer ? mBackBuffer.get() : mDrawSurface.get();
}

void DDInterface::ReadFrame(const std::function<void(const std::shared_ptr<platform::Surface>& frame)>& read)
{
    const std::lock_guard lock(mCritSect);
    std::shared_ptr<platform::Surface>& owner = mVideoOnlyDraw && mBackBuffer ? mBackBuffer : mDrawSurface;
    if (!owner)
        return;
    // Takes the surface out of its member while the reader runs, so the reference count does not
    // grow. The destructor puts it back even if the reader throws, and before the lock is
    // released. Meanwhile the member is null, and anything the reader stores there is overwritten.
    struct PutBack {
        std::shared_ptr<platform::Surface>& owner;
        std::shared_ptr<platform::Surface> frame;
        ~PutBack() { owner = std::move(frame); }
    } aside{owner, std::move(owner)};
    read(aside.frame);
}

platform::SurfaceRect DDInterface::ClientOrigin() const
{
    const platform::SurfaceRect client = mHost->Services().windows->client_rect_on_screen(mWindow);
    return {client.left, client.top, client.left, client.top};
}

// The client rectangle is read at the time of the call, so a window that has moved needs another
// call.
void DDInterface::ClipPrimaryToWindow()
{
    if (mWindowed && mPrimarySurface)
        mPrimarySurface->set_clip(mHost->Services().windows->client_rect_on_screen(mWindow));
}

// mInitialized becomes true only at the very end. An early return leaves the surfaces made so far
// in place until the next Cleanup.
int DDInterface::Init(platform::WindowHandle window, bool windowed)
{
    std::lock_guard lock(mCritSect);
    mInitialized = false;
    // Must come before mWindow changes, because Cleanup returns the previous window to the normal
    // cooperative level.
    Cleanup();
    mWindow = window;
    mShowWhole = true;
    if (!mDevice) {
        mErrorString = "DirectDrawCreate: " + GetDirectXErrorString(platform::dderr_generic);
        return RESULT_DD_CREATE_FAIL;
    }
    // Has to precede the surface creation below, whose flags depend on mIs3D.
    Test3D(window);

    mWidth = mHost->WindowWidth();
    mHeight = mHost->WindowHeight();
    mAspect.Set(mWidth, mHeight);
    const platform::SurfaceRect desktop = mHost->Services().windows->screen_rect();
    mDesktopWidth = desktop.width();
    mDesktopHeight = desktop.height();
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mIsAspectCorrected = false;
    mPresentationRect = Rect{0, 0, mWidth, mHeight};
    mFullscreenBits = mHost->ColorDepth();
    mWindowed = windowed;
    mHasOldCursorArea = false;
    DebugPrintW(u"Application requests %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect.Numerator(), mAspect.Denominator());

    const int result = windowed ? InitWindowed() : InitFullScreen();
    if (result != RESULT_OK)
        return result;
    DebugPrintW(u"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect.Numerator(), mAspect.Denominator());

    int hz = 0;
    const bool measured = !platform::failed(mDevice->monitor_frequency(hz));
    mRefreshRate = hz;
    // Keeps the rate within 60 to 100, which also keeps the division below from dividing by zero.
    // 144 Hz becomes 100 and 10 ms a frame, an unmeasured rate becomes 60 and 16 ms, and 75 Hz
    // stays, giving 13 ms.
    if (!measured || hz < 60 || hz > 100) {
        mRefreshRate = !measured || hz < 60 ? 60 : 100;
        mHost->MarkVSyncBroken();
    }
    mMillisecondsPerFrame = 1000 / mRefreshRate;

    if (CheckResult(CreateSurface({kCursorBoxSize, kCursorBoxSize, kOffscreenCaps, 0}, mOldCursorArea), "CreateSurface OldCursorArea")
        || CheckResult(CreateSurface({kCursorBoxSize, kCursorBoxSize, kOffscreenCaps, 0}, mNewCursorArea), "CreateSurface NewCursorArea"))
        return RESULT_SURFACE_FAIL;
    for (auto [area, image] : {std::pair{&mOldCursorArea, &mOldCursorAreaImage}, std::pair{&mNewCursorArea, &mNewCursorAreaImage}})
        *image = MakeImage(*area, false);

    const platform::PixelFormat format = mPrimarySurface->format();
    if (format.bits_per_pixel != 16 && format.bits_per_pixel != 32)
        return RESULT_INVALID_COLORDEPTH;
    FillPixelFormat(format);

    // Passes the mode its own value to remake the screen image, and any missing back buffer, that
    // Cleanup dropped.
    SetVideoOnlyDraw(mVideoOnlyDraw);
    if (mIs3D && !mD3DInterface->InitFromDDInterface(this)) {
        mErrorString = "3D init error: " + GetD3DErrorText();
        return RESULT_UNKNOWN;
    }
    ++mInitCount;
    mInitialized = true;
    return RESULT_OK;
}

int DDInterface::InitWindowed()
{
    const Fraction& hack = mHost->AspectRatio();
    DebugPrintW(u"Hack aspect is                   [%2d:%2d]\n", hack.Numerator(), hack.Denominator());
    DebugPrintW(u"Window is            %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect.Numerator(),
                mDisplayAspect.Denominator());
    mDevice->set_cooperative_level(mWindow, platform::CooperativeLevel::normal);

    const std::uint32_t caps3D = mIs3D ? std::uint32_t{platform::surface_3d_device} : 0u;
    const platform::HResult hr = CreateSurface({0, 0, platform::surface_primary | caps3D, 0}, mPrimarySurface);
    // An unsupported desktop depth gets its own result code, so the caller can tell it from other
    // surface failures.
    if (hr == platform::dderr_invalidpixelformat) {
        CheckResult(hr, "CreateSurface Windowed Primary");
        return RESULT_INVALID_COLORDEPTH;
    }
    if (CheckResult(hr, "CreateSurface Windowed Primary"))
        return RESULT_SURFACE_FAIL;
    if (CheckResult(CreateSurface({mWidth, mHeight, mIs3D ? k3DOffscreenCaps : kOffscreenCaps, 0}, mDrawSurface),
                    "CreateSurface Windowed DrawSurface"))
        return RESULT_SURFACE_FAIL;
    // The clipper: presents are limited to the window's client area.
    ClipPrimaryToWindow();
    return RESULT_OK;
}

int DDInterface::InitFullScreen()
{
    DebugPrintW(u"Desktop is           %4lu x %4lu [%2d:%2d]\n", mDesktopWidth, mDesktopHeight, mDesktopAspect.Numerator(),
                mDesktopAspect.Denominator());
    if (mIs3D) {
        const std::int64_t wn = mAspect.Numerator(), wd = mAspect.Denominator();
        const std::int64_t dn = mDesktopAspect.Numerator(), dd = mDesktopAspect.Denominator();
        // Both comparisons ask whether the window's shape is narrower than the desktop's, in
        // 64-bit integers. For 4:3 on 16:9, 4 * 9 / 3 = 12 is below 16, so correction applies; a
        // window shape wider than the desktop's is not corrected.
        if ((wd != 0 && dd != 0) && (wn * dd / wd < dn || wn < dn * wd / dd)) {
            mIsAspectCorrected = true;
            mDisplayWidth = mDesktopWidth;
            mDisplayHeight = mDesktopHeight;
            mDisplayAspect = mDesktopAspect;
            // Scales the width to the full display height and centres it: 640 x 480 on 1920 x 1080
            // gives 640 * 1080 / 480 = 1440, with (1920 - 1440) / 2 = 240 pixels left on either
            // side.
            const int presentWidth = mHeight > 0 ? mWidth * mDisplayHeight / mHeight : mDisplayWidth;
            mPresentationRect = Rect{(mDisplayWidth - presentWidth) / 2, 0, presentWidth, mDisplayHeight};
        }
    }
    DebugPrintW(u"Display is           %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect.Numerator(),
                mDisplayAspect.Denominator());
    // DirectDraw requires exclusive mode before the display mode may be changed to a full-screen
    // one, so this order matters.
    if (CheckResult(mDevice->set_cooperative_level(mWindow, platform::CooperativeLevel::full_screen_exclusive),
                    "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    if (CheckResult(mDevice->set_display_mode(mDisplayWidth, mDisplayHeight, mFullscreenBits), "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;

    const std::uint32_t caps3D = mIs3D ? std::uint32_t{platform::surface_3d_device} : 0u;
    if (CheckResult(CreateSurface({0, 0, platform::surface_primary | platform::surface_flip | caps3D, 1}, mPrimarySurface),
                    "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    mBackBuffer = mPrimarySurface->back_buffer();
    if (!mBackBuffer) {
        CheckResult(platform::make_display_result(255), "GetAttachedSurface");  // DDERR_NOTFOUND
        return RESULT_SURFACE_FAIL;
    }
    // The side bars lie outside the presentation rectangle, so both buffers of the flip chain are
    // cleared to keep old contents from showing there.
    if (mIsAspectCorrected) {
        ClearSurface(mPrimarySurface.get());
        ClearSurface(mBackBuffer.get());
    }
    if (CheckResult(CreateSurface({mWidth, mHeight, mIs3D ? k3DOffscreenCaps : kOffscreenCaps, 0}, mDrawSurface),
                    "CreateSurface FullScreen DrawSurface"))
        return RESULT_SURFACE_FAIL;
    mPrimarySurface->set_clip(mPrimarySurface->rect());
    if (!mHost->PageFlip())
        mDevice->flip_to_gdi_surface();
    return RESULT_OK;
}

void DDInterface::FillPixelFormat(const platform::PixelFormat& format)
{
    mRGBBits = format.bits_per_pixel;
    mRedMask = format.red_mask;
    mGreenMask = format.green_mask;
    mBlueMask = format.blue_mask;
    struct Channel {
        std::uint32_t mask;
        std::int32_t& bits;
        std::int32_t& shift;
        std::vector<int>& addTable;
        std::array<std::uint32_t, 256>& convTable;
    };
    // The entries refer to the members themselves, so the loop below fills those directly.
    const Channel channels[] = {{mRedMask, mRedBits, mRedShift, mRedAddTable, mRedConvTable},
                                {mGreenMask, mGreenBits, mGreenShift, mGreenAddTable, mGreenConvTable},
                                {mBlueMask, mBlueBits, mBlueShift, mBlueAddTable, mBlueConvTable}};
    for (const Channel& c : channels) {
        c.shift = c.mask == 0 ? 0 : std::countr_zero(c.mask);
        c.bits = 0;
        // Counts from the lowest to the highest set bit: green mask 0x7E0 has shift 5 and 6 bits.
        // A zero mask gives 0 bits.
        for (int i = 0; i < 32 - c.shift; ++i)
            if ((c.mask >> (c.shift + i)) != 0)
                c.bits = i + 1;
        // The guard avoids shifting 1 into or past the sign bit of an int.
        const int maximum = c.bits >= 31 ? 0x7FFFFFFF : (1 << c.bits) - 1;
        // Sized so that the sum of two channel values can be an index, with sums above the maximum
        // saturating. With 5 bits the maximum is 31 and there are 63 entries, so 20 + 20 = 40
        // reads 31.
        c.addTable.assign(static_cast<std::size_t>(std::min(maximum, 0xFFFF)) * 2 + 1, 0);
        for (std::size_t i = 0; i < c.addTable.size(); ++i)
            c.addTable[i] = std::min(static_cast<int>(i), maximum);
        // Maps an 8-bit level straight to the channel's bits in place. For mask 0xF800, 128 gives
        // 128 * 63488 / 255 = 31868, or 0x7C7C, which the mask cuts to 0x7800; 255 gives the full
        // mask. The product is 64-bit because a mask in the top byte would overflow 32 bits.
        for (std::uint32_t v = 0; v < 256; ++v)
            c.convTable[v] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) * c.mask / 255) & c.mask;
    }
}

}  // namespace Tulo
