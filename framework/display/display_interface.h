#pragma once
// The program's display: it opens the display device for the main window (a window, or a
// full-screen mode with a flipping primary), keeps the off-screen draw surface every frame is
// drawn into, describes the display's pixel format for the software loops (channel and
// saturation tables), and presents each finished frame by a blit into the window, a blit to the
// full-screen primary, or a flip. It carries the software cursor that is composited into the
// presented frame and moved between frames by the cursor thread. Every operation runs under the
// display lock, which the cursor thread takes too.

#include "framework/util/critical_section.h"
#include "framework/display/display_images.h"
#include "framework/display/display_native_format.h"
#include "framework/util/fraction.h"
#include "framework/image/rect.h"
#include "platform/display_3d_device.h"
#include "platform/display_device.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tulo {

namespace testing { struct DisplayAccess; }

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class DisplayHost;

class DDInterface : public NativeDisplay {
public:
    enum Result {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_UNKNOWN = 7,
    };
    static constexpr int kCursorBoxSize = 64;

    // The devices stand where the system's DirectDraw and Direct3D would; a null display device
    // makes Init fail with RESULT_DD_CREATE_FAIL, a null 3D device makes 3D mode fail to start.
    // The host answers what the display asks of its owner and outlives the display.
    DDInterface(DisplayHost* host, platform::DisplayDevice* device, platform::Direct3DDevice* device3D = nullptr);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // (Re)builds the display for the window; a Result.
    int Init(platform::WindowHandle window, bool windowed);
    void Cleanup();
    // Presents the frame (null: all of it); false when not initialised or the present failed.
    // Only what changed since the last present goes to the screen: the parts drawn, as noted by
    // EndNotedDraw, and the cursor's boxes; when another draw came between, the rows that
    // differ from what the screen shows.
    bool Redraw(const Rect* clip);
    // Around a drawing into the frame that stays inside the rectangles: what the next present
    // must copy, unless anything else draws into the frame too.
    void BeginNotedDraw();
    void EndNotedDraw(const std::vector<Rect>& drawn);
    // The next Redraw copies its whole area, as when the window lost what it showed.
    void ShowWholeAtNextRedraw() { mShowWhole = true; }
    // A surface in the display's format; refuses when the primary is neither 16 nor 32 bits.
    platform::HResult CreateSurface(const platform::SurfaceDesc& desc, std::shared_ptr<platform::Surface>& out);
    // Zeroes the surface's pixels; nothing for null or a surface that cannot be locked.
    void ClearSurface(platform::Surface* surface);
    // Draws frames straight into a video back buffer instead of the system-memory draw surface;
    // makes the screen image anew on the surface frames are drawn into.
    void SetVideoOnlyDraw(bool on);
    // The surface that frames are drawn into now.
    [[nodiscard]] platform::Surface* GetFrameSurface() const;
    // The screen image: the surface image every frame is drawn through; null until Init.
    [[nodiscard]] DDImage* GetFrameImage() const { return mScreenImage.get(); }
    // The set of surface images made for this display (they register themselves).
    void AddImage(DDImage* image);
    void RemoveImage(DDImage* image);

    // Runs the 3D acceptance test once, when the application asks for it, and switches 3D mode
    // by its outcome; false when it did not run.
    bool Test3D(platform::WindowHandle window);
    // False for a success; otherwise keeps "what: NAME" as the error text and returns true.
    bool CheckResult(platform::HResult hr, const char* what);
    // The image's textures are forgotten (the image is going away or gives them up).
    void ReleaseImageTextures(MemoryImage* image);
    [[nodiscard]] static std::string ResultToString(int code);

    // The lock every display operation runs under; the cursor thread and the loading thread take
    // it around what they do with the display's images.
    [[nodiscard]] CriticalSection& DisplayLock() { return mCritSect; }
    // The last failure as "what: NAME" (empty: none since the display was made).
    [[nodiscard]] const std::string& ErrorText() const { return mErrorString; }
    // The frame's size in pixels and the window it shows in, as the last Init made them.
    [[nodiscard]] int GetWidth() const { return mWidth; }
    [[nodiscard]] int GetHeight() const { return mHeight; }
    [[nodiscard]] platform::WindowHandle Window() const { return mWindow; }
    [[nodiscard]] bool IsWindowed() const { return mWindowed; }
    // The off-screen surface every frame is drawn into (the 3D device's target in 3D mode).
    [[nodiscard]] const std::shared_ptr<platform::Surface>& DrawSurface() const { return mDrawSurface; }
    // Whether the display draws with the 3D device. SetUse3D picks the mode; its surfaces follow
    // at the next Init, which a caller changing the mode of an open display runs.
    [[nodiscard]] bool Is3D() const { return mIs3D; }
    void SetUse3D(bool use3D) { mIs3D = use3D; }
    // The Direct3D half, made with the display and kept while it lives (never null); it draws
    // only in 3D, once Init has opened the display.
    [[nodiscard]] D3DInterface* Direct3D() const { return mD3DInterface.get(); }
    // Under the display lock, hands read the frame as presented (the video back buffer or the
    // draw surface) for a surface image of the reader's own. The display's own reference is set
    // aside meanwhile, so that the image is not taken for the frame the 3D device draws; it is
    // put back unchanged, also when read throws. Nothing when there is no frame yet.
    void ReadFrame(const std::function<void(const std::shared_ptr<platform::Surface>& frame)>& read);

    // --- software cursor ---
    // False when the image is the current one; null: no software cursor.
    bool SetCursorImage(Image* image);
    // Any thread (the cursor thread): stores where the cursor should be and asks for it to be
    // shown there before the next frame. Only the main thread draws (ShowCursorMove, Redraw):
    // the window's renderer belongs to it.
    void SetCursorPos(int x, int y);
    // Main thread, between frames: draws or moves the cursor on the primary to the position a
    // SetCursorPos stored since; false when there was none or nothing could be drawn.
    bool ShowCursorMove();
    void DrawCursor(platform::Surface* surface, bool screen);
    void RestoreCursorArea(platform::Surface* surface, bool screen);
    void MoveCursor(platform::Surface* surface, bool screen, int x, int y);

    DisplayHost* mHost;
    platform::DisplayDevice* mDevice;
    platform::Direct3DDevice* mDevice3D;
    std::unique_ptr<D3DTester> mTester;  // made by the first Init that runs the 3D test
    bool mInRedraw = false;
    Fraction mAspect;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    Fraction mDesktopAspect;
    bool mIsAspectCorrected = false;
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    Fraction mDisplayAspect;
    Rect mPresentationRect;
    int mFullscreenBits = 0;
    int mRefreshRate = 60;
    int mMillisecondsPerFrame = 16;
    int mScanLineFailCount = 0;
    bool mShowWhole = true;
    // The screen shows the draw surface at version mNotedVersion but for mDrawnSince (a short
    // list of rectangles apart); false: unknown, the rows are compared.
    bool mDrawnKnown = false;
    std::vector<Rect> mDrawnSince;
    std::uint32_t mNotedVersion = 0;
    // The draw surface's version now, with the 3D device's drawing done.
    [[nodiscard]] std::uint32_t DrawnVersion();
    // Set by Redraw for BltChanged: the frame's parts to copy (frame coordinates, apart).
    std::optional<std::vector<Rect>> mPresentParts;
    // Indexed by the sum of two channel values: the sum capped at the channel's maximum.
    std::vector<int> mRedAddTable;
    std::vector<int> mGreenAddTable;
    std::vector<int> mBlueAddTable;
    // 8-bit channel value to the channel's native bits.
    std::array<std::uint32_t, 256> mRedConvTable{};
    std::array<std::uint32_t, 256> mGreenConvTable{};
    std::array<std::uint32_t, 256> mBlueConvTable{};
    bool mInitialized = false;
    int mInitCount = 0;

    int mCursorWidth = kCursorBoxSize;
    int mCursorHeight = kCursorBoxSize;
    int mCursorX = 0;
    int mCursorY = 0;
    int mCursorDrawnX = 0;
    int mCursorDrawnY = 0;
    Image* mCursorImage = nullptr;
    bool mHasOldCursorArea = false;
    bool mCursorMovePending = false;  // a SetCursorPos waits for ShowCursorMove or a present
    std::shared_ptr<platform::Surface> mOldCursorArea;
    std::shared_ptr<platform::Surface> mNewCursorArea;
    // Drawing destinations on the two cursor areas.
    DisplayImage mOldCursorAreaImage;
    DisplayImage mNewCursorAreaImage;

    DisplayImage mScreenImage;
    std::set<DDImage*> mSurfaceImages;

private:
    friend struct testing::DisplayAccess;

    std::unique_ptr<D3DInterface> mD3DInterface;
    bool mIs3D = false;
    CriticalSection mCritSect;
    std::shared_ptr<platform::Surface> mPrimarySurface;
    std::shared_ptr<platform::Surface> mBackBuffer;
    std::shared_ptr<platform::Surface> mDrawSurface;
    int mWidth = 0;
    int mHeight = 0;
    platform::WindowHandle mWindow = platform::no_window;
    bool mWindowed = false;
    bool mVideoOnlyDraw = false;
    std::string mErrorString;

    // A surface image of this display on the surface, made by the host's surface images.
    [[nodiscard]] DisplayImage MakeImage(std::shared_ptr<platform::Surface> surface, bool videoOnly);
    int InitWindowed();
    int InitFullScreen();
    void FillPixelFormat(const platform::PixelFormat& format);
    // The window's client origin on the screen.
    [[nodiscard]] platform::SurfaceRect ClientOrigin() const;
    // Windowed, the primary's clip is the window's client area where the window stands now, as a
    // clipper on the window keeps it (the window may have moved since Init).
    void ClipPrimaryToWindow();
    void PresentWindowed(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr);
    // Copies the rows of src that differ from dest on the primary (all of them after
    // ShowWholeAtNextRedraw or when the two differ in size or format).
    void BltChanged(platform::SurfaceRect src, platform::SurfaceRect dest, platform::HResult& hr);
    bool TearFreeBlt(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr);
    // Logs an error where the screen's dest differs from the frame's src.
    void CheckShownFrame(platform::SurfaceRect src, platform::SurfaceRect dest) const;
    // One half of a tear-free present: a blit of src to dest, cut to mPresentParts when set.
    platform::HResult CopyHalf(platform::SurfaceRect src, platform::SurfaceRect dest);
    // Blits each of the parts (frame coordinates) that lies in src to its place in dest, shown
    // at once; false when none does.
    bool BltParts(const platform::SurfaceRect& src, const platform::SurfaceRect& dest, platform::HResult& hr);
    // The cursor image alpha-blended onto the surface at (x, y), limited to the clip.
    void DrawCursorImage(platform::Surface& surface, int x, int y, const platform::SurfaceRect& clip) const;
    // The visible part of the cursor box at (px, py) and its offset inside the box; false when empty.
    bool CursorPart(int px, int py, bool screen, platform::SurfaceRect& part, int& offsetX, int& offsetY) const;
    // Blits the part of the surface into the area at the offset, retrying within the primary.
    bool SaveUnder(platform::Surface& surface, platform::Surface& area, platform::SurfaceRect& part, int& offsetX,
                   int& offsetY);
};

}  // namespace Tulo
