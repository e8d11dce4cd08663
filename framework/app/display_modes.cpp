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

// Starts the display for the main window, moves it between modes and brings it back after a failed
// present. InitDisplay is the common restart: it takes the old frame picture from the widgets,
// starts the display and hands out the new picture. SetDisplay3D and PresentFrame call it, the
// latter when a redraw fails, and SwitchScreen makes a new main window as well. Code that replaces
// the frame picture must drop it from the widgets first and give the new one afterwards. This flag
// and the tick below carry the lost state from one present to the next.
bool gDisplayLost = false;
// Time of the last recovery attempt; a successful present sets it back to 0.
std::uint32_t gLastRecoveryTick = 0;

constexpr std::uint32_t kInactiveRecoveryIntervalMs = 1000;
// The cursor kind whose image is drawn by the display even when custom cursors are switched off.
constexpr int kSoftwareCursorAlwaysKind = 12;

platform::SystemCursor CursorOfKind(int kind)
{
    // The position in the table is the cursor kind: 1 gives the hand, 10 the wait cursor, 11 and
    // 12 no system cursor. A kind outside the table gives the arrow.
    static constexpr platform::SystemCursor kByKind[] = {
        platform::SystemCursor::arrow,     platform::SystemCursor::hand,    platform::SystemCursor::drag,
        platform::SystemCursor::ibeam,     platform::SystemCursor::no,      platform::SystemCursor::size_all,
        platform::SystemCursor::size_nesw, platform::SystemCursor::size_ns, platform::SystemCursor::size_nwse,
        platform::SystemCursor::size_we,   platform::SystemCursor::wait,    platform::SystemCursor::none,
        platform::SystemCursor::none};
    return kind >= 0 && kind < static_cast<int>(std::size(kByKind)) ? kByKind[kind] : platform::SystemCursor::arrow;
}

}  // namespace

// Stays true after a successful restart of the display until a redraw has succeeded too.
bool IsDisplayLost()
{
    return gDisplayLost;
}

void TuloAppBase::DropFrameImageFromWidgets()
{
    Image* target = mWidgetManager->ScreenImage();
    // Only a picture that came from the display is taken away; a screen image set by somebody else
    // stays.
    if (target && target == mDisplayModes.DisplayFrameGiven())
        mWidgetManager->SetScreenImage(nullptr);
    mDisplayModes.SetDisplayFrameGiven(nullptr);
}

void TuloAppBase::GiveFrameImageToWidgets()
{
    Image* target = mWidgetManager->ScreenImage();
    // Widgets that already draw to an image of another origin are left alone, so this never
    // replaces a target the display did not give.
    if (!mDisplayModes.WidgetsDrawToDisplay() || !mDisplayModes.Display() || (target && target != mDisplayModes.DisplayFrameGiven()))
        return;
    target = mDisplayModes.Display()->GetFrameImage();
    mWidgetManager->SetScreenImage(target);
    mDisplayModes.SetDisplayFrameGiven(target);
    // The new picture lacks what was drawn into the old one, so the whole tree has to be drawn
    // again.
    mWidgetManager->InvalidateTree();
}

int AppDisplayModes::InitDisplay()
{
    mApp.Images().PurgeImagesPass();
    if (!mDisplay)
        return DDInterface::RESULT_DD_CREATE_FAIL;
    // The display deletes its frame picture first thing, whether or not it starts again.
    mApp.DropFrameImageFromWidgets();
    const int result = mDisplay->Init(mApp.Window().MainWindow(), mApp.Window().FramedWindow());
    // Recorded after a failed start as well; the result is looked at only afterwards.
    mApp.RecordDisplayMode();
    if (result == DDInterface::RESULT_OK) {
        const DDInterface& d = *mDisplay;
        mApp.Images().SetDisplayPixelFormat({d.mRedMask, d.mGreenMask, d.mBlueMask, d.mRedBits, d.mGreenBits, d.mBlueBits,
                                             d.mRedShift, d.mGreenShift, d.mBlueShift});
        AppWindow& window = mApp.Window();
        // Centres the display's picture in the window: 800 by 600 in a window of 1024 by 768
        // starts at x 112, y 84.
        window.SetGameArea(Rect{(window.Width() - d.GetWidth()) / 2, (window.Height() - d.GetHeight()) / 2, d.GetWidth(), d.GetHeight()});
        const Rect game = window.GameArea();
        const Rect shown = d.mPresentationRect;
        mApp.GetWidgetManager()->SetGameArea(game);
        // The window system gives the pointer's points in the game's coordinates from now on.
        if (platform::WindowSystem* windows = mApp.Services().windows.get())
            windows->set_pointer_mapping(window.MainWindow(), {shown.x, shown.y, shown.x + shown.width, shown.y + shown.height},
                                         {game.x, game.y, game.x + game.width, game.y + game.height});
        mApp.GiveFrameImageToWidgets();
    }
    return result;
}

void TuloAppBase::RecordDisplayMode()
{
    if (mDisplayModes.Display())
        mTiming.SetRefreshRate(mDisplayModes.Display()->mRefreshRate);
    mDemo.RecordDemoDisplayMode();
}

bool TuloAppBase::IsDisplay3D() const
{
    return mDisplayModes.Display() && mDisplayModes.Display()->Is3D();
}

bool TuloAppBase::Has3DNotFailed() const
{
    return mDisplayModes.Display() && mDisplayModes.Display()->mTester && mDisplayModes.Display()->mTester->mFailureReason.empty();
}

bool TuloAppBase::Is3DErrorFree() const
{
    return Has3DNotFailed() && mDisplayModes.Display()->mTester->mWarning.empty();
}

void AppDisplayModes::SetDisplay3D(bool use3D, bool reinit)
{
    if (!mDisplay || mDisplay->Is3D() == use3D)
        return;
    // ConfirmHardwareAcceleration reads this at the end of the run to decide whether the 3D choice
    // needs storing.
    m3DChanged = true;
    mDisplay->SetUse3D(use3D);
    // Without reinit the display has the new setting but has not been restarted. SwitchScreen uses
    // this because it makes a new window next.
    if (!reinit)
        return;
    const int result = InitDisplay();
    // A failed 3D start falls back to 2D. The inner call has use3D false, so it cannot come
    // through this branch again.
    if (use3D && result != DDInterface::RESULT_OK) {
        SetDisplay3D(false, true);
        return;
    }
    // Only a failed start without 3D gets here, and there is nothing left to fall back to.
    if (result != DDInterface::RESULT_OK) {
        mApp.ShowFatalW(mApp.Product().GetString("FAILED_INIT_DIRECTDRAW", u"Failed to initialize DirectDraw: ")
                   + platform::utf8_to_utf16(DDInterface::ResultToString(result) + " " + mDisplay->ErrorText()));
        mApp.ExitNow(1);  // the program cannot draw without a display
    }
    mApp.Images().CommitImagesPass();
}

void TuloAppBase::SwitchScreen(bool windowed, bool use3D, bool force)
{
    if (mWindowState.WindowedImpossible())
        windowed = false;
    // With the window mode unchanged the main window is kept and only the 3D setting is applied.
    // ReapplyScreenMode passes force to get past this.
    if (windowed == mWindowState.Windowed() && !force) {
        mDisplayModes.SetDisplay3D(use3D, true);
        return;
    }
    mDisplayModes.SetDisplay3D(use3D, false);
    mWindowState.SetWindowed(windowed);
    MakeMainWindow();
    if (mWindowState.MainWindow() == platform::no_window)
        return;
    mServices.windows->show_window(mWindowState.MainWindow(), platform::ShowCommand::show_normal);
    mServices.windows->set_foreground(mWindowState.MainWindow());
    // The sound manager was attached to the former window and has to follow to the new one.
    if (mSoundLevels.GetSoundManager())
        mSoundLevels.GetSoundManager()->AttachWindow(mWindowState.MainWindow(), mWindowState.Windowed());
}

void AppDisplayModes::ReapplyScreenMode()
{
    mApp.SwitchScreen(mApp.Window().Windowed(), mApp.IsDisplay3D(), true);
}

void AppDisplayModes::SetDisplayOption(bool videoOnly)
{
    if (videoOnly == mVideoOnlyDraw)
        return;
    mVideoOnlyDraw = videoOnly;
    if (!mDisplay)
        return;
    // The frame picture is withdrawn around the change so that the widgets do not go on drawing
    // into one that belongs to the old drawing mode.
    mApp.DropFrameImageFromWidgets();
    mDisplay->SetVideoOnlyDraw(videoOnly);
    mApp.GiveFrameImageToWidgets();
}

void TuloAppBase::PresentFrame(const Rect* area)
{
    // A present asked for from inside a draw is dropped, as is one during the close-down or
    // without a display.
    if (mTiming.InDraw() || mRunState.Shutdown() || !mDisplayModes.Display())
        return;
    if (mDisplayModes.Display()->Redraw(area)) {
        gDisplayLost = false;
        gLastRecoveryTick = 0;
        return;
    }
    GetD3DLimits().renderTargetFailed = false;
    gDisplayLost = true;
    auto& windows = *mServices.windows;
    const std::uint32_t now = Now();
    // In the background only a framed window is recovered, at most about once a second: after an
    // attempt at 5000, one at 6000 is still refused and one at 6001 goes ahead. The unsigned
    // difference stays right when the tick wraps.
    if (!mWindowState.Active() && (now - gLastRecoveryTick <= kInactiveRecoveryIntervalMs || !mWindowState.FramedWindow()))
        return;
    // A minimized window waits without using up an attempt, as the tick is stored only below.
    if (mWindowState.Minimized() || (mWindowState.MainWindow() != platform::no_window && windows.is_minimized(mWindowState.MainWindow())))
        return;
    gLastRecoveryTick = now;
    DropFrameImageFromWidgets();
    const platform::ScreenRect screen = windows.screen_rect();
    // Equality counts as too small: a window of 800 by 600 on a desktop of that size goes to full
    // screen.
    if (mWindowState.Windowed() && (mWindowState.Width() >= screen.width() || mWindowState.Height() >= screen.height())) {
        // The desktop became too small for the window.
        if (mWindowState.FullScreenFailed()) {
            ShowFatalW(mProduct.GetString("PLEASE_SET_COLOR_DEPTH", u"Please set your desktop color depth to 16 bit."));
            CloseDown();
        } else {
            // Set before the switch, so that SwitchScreen turns later requests for a window into
            // full screen.
            mWindowState.SetWindowedImpossible(true);
            mDisplayModes.SwitchScreenWindowed(false);
        }
        return;
    }
    const int result = mDisplayModes.InitDisplay();
    if (mWindowState.Windowed() && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mWindowState.Active()) {
            mDisplayModes.SwitchScreenWindowed(false);
            mWindowState.SetWindowedImpossible(true);
        }
        return;
    }
    // An unknown failure is answered by giving up 3D, which restarts the display. If 3D is already
    // off, SetDisplay3D returns at once and the next present tries again.
    if (result == DDInterface::RESULT_UNKNOWN) {
        mDisplayModes.SetDisplay3D(false, true);
        return;
    }
    if (result == DDInterface::RESULT_OK)
        mImages.CommitImagesPass();
    // Any other failure: the next present tries again.
}

void TuloAppBase::SetCursorKind(int kind)
{
    mDisplayModes.SetCursorKind(kind);
    ApplyCursor();
}

void TuloAppBase::SetCustomCursorsEnabled(bool enabled)
{
    mDisplayModes.SetCustomCursorsEnabled(enabled);
    ApplyCursor();
}

// Chooses between the system's cursor and one drawn by the display. Callers change the kind or a
// switch first and then call this, which works from the current state.
void TuloAppBase::ApplyCursor()
{
    if (!mDisplayModes.Display())
        return;
    platform::SystemCursors* cursors = mDisplayModes.DisplayDevices() ? mDisplayModes.DisplayDevices()->cursors.get() : nullptr;
    auto setSystem = [&](platform::SystemCursor cursor) {
        if (!cursors)
            return;
        // The hand and drag shapes are defined at their first use; later calls find them defined.
        if (cursor == platform::SystemCursor::hand && !cursors->is_defined(cursor))
            cursors->define(cursor, HandCursorShape());
        if (cursor == platform::SystemCursor::drag && !cursors->is_defined(cursor))
            cursors->define(cursor, DragCursorShape());
        cursors->set(cursor);
    };

    bool changed = false;
    Image* image = mDisplayModes.CursorImage(mDisplayModes.CursorKind());
    // Outside the window or while closing, the drawn cursor is removed and the plain arrow shown,
    // whatever kind is set.
    if (mRunState.Closing() || !mWindowState.MouseInWindow()) {
        setSystem(platform::SystemCursor::arrow);
        changed = mDisplayModes.Display()->SetCursorImage(nullptr);
    } else if (image && (mDemo.PlayingDemo() || mDisplayModes.CustomCursorsEnabled() || mDisplayModes.CursorKind() == kSoftwareCursorAlwaysKind)) {
        changed = mDisplayModes.Display()->SetCursorImage(image);
        if (mDemo.PlayingDemo()) {
            setSystem(platform::SystemCursor::arrow);
        } else {
            // Over the client area the software cursor stands in, so the system one is hidden
            // there (two cursors at once would show); elsewhere it is "not allowed".
            int x = 0, y = 0;
            const platform::ScreenRect client = mServices.windows->client_rect_on_screen(mWindowState.MainWindow());
            // The right and bottom edges are exclusive: with right at 900, x 899 is still inside
            // and 900 is not.
            const bool overClient = mServices.windows->cursor_position(x, y) && x >= client.left && x < client.right
                                    && y >= client.top && y < client.bottom;
            setSystem(overClient ? platform::SystemCursor::none : platform::SystemCursor::no);
        }
    } else {
        // An override cursor wins over the kind, but only here, where no cursor image is drawn.
        setSystem(mDisplayModes.OverrideCursor() ? *mDisplayModes.OverrideCursor() : CursorOfKind(mDisplayModes.CursorKind()));
        changed = mDisplayModes.Display()->SetCursorImage(nullptr);
    }
    // A changed drawn cursor alters the picture although no widget asked for a redraw, so the next
    // present is forced.
    if (changed)
        mTiming.SetForcePresent(true);
}

}  // namespace Tulo
