// How the application object drives the display: (re)starting it for the main window,
// switching between windowed and full screen and in and out of 3D, presenting frames and
// recovering a lost display, and choosing the mouse cursor.

#include "framework/app/display_modes.h"

#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_tester.h"
#include "framework/display/display_cursor_shapes.h"
#include "framework/display/display_interface.h"
#include "framework/surface/dd_image.h"
#include "framework/widgets/widget_manager.h"
#include "framework/app/tulo_app_base.h"
#include "framework/sound/sound_manager.h"
#include "platform/text.h"

namespace Tulo {

namespace {

bool gDisplayLost = false;
std::uint32_t gLastRecoveryTick = 0;

constexpr std::uint32_t kInactiveRecoveryIntervalMs = 1000;
constexpr int kSoftwareCursorAlwaysKind = 12;

platform::SystemCursor CursorOfKind(int kind)
{
    static constexpr platform::SystemCursor kByKind[] = {
        platform::SystemCursor::arrow,     platform::SystemCursor::hand,    platform::SystemCursor::drag,
        platform::SystemCursor::ibeam,     platform::SystemCursor::no,      platform::SystemCursor::size_all,
        platform::SystemCursor::size_nesw, platform::SystemCursor::size_ns, platform::SystemCursor::size_nwse,
        platform::SystemCursor::size_we,   platform::SystemCursor::wait,    platform::SystemCursor::none,
        platform::SystemCursor::none};
    return kind >= 0 && kind < static_cast<int>(std::size(kByKind)) ? kByKind[kind] : platform::SystemCursor::arrow;
}

}  // namespace

bool IsDisplayLost()
{
    return gDisplayLost;
}

void TuloAppBase::DropFrameImageFromWidgets()
{
    Image*& target = mWidgetManager->mScreenImage;
    if (target && target == mDisplayFrameGiven)
        target = nullptr;
    mDisplayFrameGiven = nullptr;
}

void TuloAppBase::GiveFrameImageToWidgets()
{
    Image*& target = mWidgetManager->mScreenImage;
    if (!mWidgetsDrawToDisplay || !mDisplay || (target && target != mDisplayFrameGiven))
        return;
    target = mDisplay->GetFrameImage();
    mDisplayFrameGiven = target;
    mWidgetManager->InvalidateTree();
}

int TuloAppBase::InitDisplay()
{
    OnDisplayHookA();
    PurgeImagesPass();
    if (!mDisplay)
        return DDInterface::RESULT_DD_CREATE_FAIL;
    // The display deletes its frame picture first thing, whether or not it starts again.
    DropFrameImageFromWidgets();
    const int result = mDisplay->Init(mMainWindow, mFramedWindow);
    RecordDisplayMode();
    if (result == DDInterface::RESULT_OK) {
        const DDInterface& d = *mDisplay;
        mDisplayPixelFormat = {d.mRedMask, d.mGreenMask, d.mBlueMask, d.mRedBits, d.mGreenBits,
                               d.mBlueBits, d.mRedShift, d.mGreenShift, d.mBlueShift};
        mGameArea = Rect{(mWidth - mDisplay->mWidth) / 2, (mHeight - mDisplay->mHeight) / 2, mDisplay->mWidth, mDisplay->mHeight};
        mWidgetManager->SetPointerMapping(mGameArea, mDisplay->mPresentationRect);
        GiveFrameImageToWidgets();
        OnDisplayHookB();
    }
    return result;
}

void TuloAppBase::RecordDisplayMode()
{
    if (mDisplay)
        mRefreshRate = mDisplay->mRefreshRate;
    RecordDemoDisplayMode();
}

bool TuloAppBase::IsDisplay3D() const
{
    return mDisplay && mDisplay->mIs3D;
}

bool TuloAppBase::Has3DNotFailed() const
{
    return mDisplay && mDisplay->mTester && mDisplay->mTester->mFailureReason.empty();
}

bool TuloAppBase::Is3DErrorFree() const
{
    return Has3DNotFailed() && mDisplay->mTester->mWarning.empty();
}

void TuloAppBase::SetDisplay3D(bool use3D, bool reinit)
{
    if (!mDisplay || mDisplay->mIs3D == use3D)
        return;
    m3DChanged = true;
    mDisplay->mIs3D = use3D;
    if (!reinit)
        return;
    const int result = InitDisplay();
    if (use3D && result != DDInterface::RESULT_OK) {
        SetDisplay3D(false, true);
        return;
    }
    if (result != DDInterface::RESULT_OK) {
        ShowFatalW(GetString("FAILED_INIT_DIRECTDRAW", u"Failed to initialize DirectDraw: ")
                   + platform::utf8_to_utf16(DDInterface::ResultToString(result) + " " + mDisplay->mErrorString));
        ExitNow(1);  // the program cannot draw without a display
    }
    CommitImagesPass();
}

void TuloAppBase::SwitchScreen(bool windowed, bool use3D, bool force)
{
    if (mWindowedImpossible)
        windowed = false;
    if (windowed == mWindowed && !force) {
        SetDisplay3D(use3D, true);
        return;
    }
    SetDisplay3D(use3D, false);
    mWindowed = windowed;
    MakeMainWindow();
    if (mMainWindow == platform::no_window)
        return;
    mServices.windows->show_window(mMainWindow, platform::ShowCommand::show_normal);
    mServices.windows->set_foreground(mMainWindow);
    if (mSoundManager)
        mSoundManager->AttachWindow(mMainWindow, mWindowed);
}

void TuloAppBase::ReapplyScreenMode()
{
    SwitchScreen(mWindowed, IsDisplay3D(), true);
}

void TuloAppBase::SetDisplayOption(bool videoOnly)
{
    if (videoOnly == mVideoOnlyDraw)
        return;
    mVideoOnlyDraw = videoOnly;
    if (!mDisplay)
        return;
    DropFrameImageFromWidgets();
    mDisplay->SetVideoOnlyDraw(videoOnly);
    GiveFrameImageToWidgets();
}

void TuloAppBase::PresentFrame(const Rect* area)
{
    if (mTiming.mInDraw || mShutdown || !mDisplay)
        return;
    if (mDisplay->Redraw(area)) {
        gDisplayLost = false;
        gLastRecoveryTick = 0;
        return;
    }
    GetD3DLimits().renderTargetFailed = false;
    gDisplayLost = true;
    auto& windows = *mServices.windows;
    const std::uint32_t now = Now();
    if (!mWindowState.mActive && (now - gLastRecoveryTick <= kInactiveRecoveryIntervalMs || !mFramedWindow))
        return;
    if (mWindowState.mMinimized || (mMainWindow != platform::no_window && windows.is_minimized(mMainWindow)))
        return;
    gLastRecoveryTick = now;
    DropFrameImageFromWidgets();
    const platform::ScreenRect screen = windows.screen_rect();
    if (mWindowed && (mWidth >= screen.width() || mHeight >= screen.height())) {
        // The desktop became too small for the window.
        if (mWindowState.mFullScreenFailed) {
            ShowFatalW(GetString("PLEASE_SET_COLOR_DEPTH", u"Please set your desktop color depth to 16 bit."));
            CloseDown();
        } else {
            mWindowedImpossible = true;
            SwitchScreenWindowed(false);
        }
        return;
    }
    const int result = InitDisplay();
    if (mWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mWindowState.mActive) {
            SwitchScreenWindowed(false);
            mWindowedImpossible = true;
        }
        return;
    }
    if (result == DDInterface::RESULT_UNKNOWN) {
        SetDisplay3D(false, true);
        return;
    }
    if (result == DDInterface::RESULT_OK)
        CommitImagesPass();
    // Any other failure: the next present tries again.
}

void TuloAppBase::SetCursorKind(int kind)
{
    mCursorKind = kind;
    ApplyCursor();
}

void TuloAppBase::SetCustomCursorsEnabled(bool enabled)
{
    mCustomCursorsEnabled = enabled;
    ApplyCursor();
}

void TuloAppBase::ApplyCursor()
{
    if (!mDisplay)
        return;
    platform::SystemCursors* cursors = mDisplayServices ? mDisplayServices->cursors.get() : nullptr;
    auto setSystem = [&](platform::SystemCursor cursor) {
        if (!cursors)
            return;
        if (cursor == platform::SystemCursor::hand && !cursors->is_defined(cursor))
            cursors->define(cursor, HandCursorShape());
        if (cursor == platform::SystemCursor::drag && !cursors->is_defined(cursor))
            cursors->define(cursor, DragCursorShape());
        cursors->set(cursor);
    };

    bool changed = false;
    Image* image = mCursorKind >= 0 && mCursorKind < kCursorKinds ? mCursorImages[mCursorKind] : nullptr;
    if (mClosing || !mWindowState.mMouseInWindow) {
        setSystem(platform::SystemCursor::arrow);
        changed = mDisplay->SetCursorImage(nullptr);
    } else if (image && (mPlayingDemo || mCustomCursorsEnabled || mCursorKind == kSoftwareCursorAlwaysKind)) {
        changed = mDisplay->SetCursorImage(image);
        if (mPlayingDemo) {
            setSystem(platform::SystemCursor::arrow);
        } else {
            // Over the client area the software cursor stands in, so the system one is hidden
            // there (two cursors at once would show); elsewhere it is "not allowed".
            int x = 0, y = 0;
            const platform::ScreenRect client = mServices.windows->client_rect_on_screen(mMainWindow);
            const bool overClient = mServices.windows->cursor_position(x, y) && x >= client.left && x < client.right
                                    && y >= client.top && y < client.bottom;
            setSystem(overClient ? platform::SystemCursor::none : platform::SystemCursor::no);
        }
    } else {
        setSystem(mOverrideCursor ? *mOverrideCursor : CursorOfKind(mCursorKind));
        changed = mDisplay->SetCursorImage(nullptr);
    }
    if (changed)
        mTiming.mForcePresent = true;
}

}  // namespace Tulo
