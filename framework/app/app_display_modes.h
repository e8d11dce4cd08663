#pragma once
// The application's display: the display interface and the devices it runs on, starting it and
// changing its mode, what the 3D acceptance test is given and decided, the screen-mode locks,
// capturing the screen, and the cursors (a system cursor or a software cursor image per kind).
// Owned by the application.

#include "platform/display_services.h"
#include "platform/display_system_cursors.h"
#include "platform/window_system.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tulo {

class DDInterface;
class Image;
class TuloAppBase;
namespace testing { struct AppPartsAccess; }

class AppDisplayModes {
public:
    explicit AppDisplayModes(TuloAppBase& app);
    ~AppDisplayModes();
    AppDisplayModes(const AppDisplayModes&) = delete;
    AppDisplayModes& operator=(const AppDisplayModes&) = delete;

    // (Re)starts the display for the main window; a display result code.
    int InitDisplay();
    void SetDisplay3D(bool use3D, bool reinit);
    void SwitchScreenWindowed(bool windowed);
    void ReapplyScreenMode();
    void SetDisplayOption(bool videoOnly);
    // What the screen shows now, as ARGB rows; false (nothing) without a display.
    bool CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height);
    // The screen as a PNG file; false without a display or when the file cannot be written.
    bool SaveScreenPng(const std::string& path);
    // At the end of a run that switched 3D on or saw it misbehave: asks whether to keep it and
    // stores the answer as "Is3D".
    void ConfirmHardwareAcceleration();

    // The display devices of the run, set by the entry point before the main window is made;
    // without them the program runs without a display.
    [[nodiscard]] platform::DisplayServices* DisplayDevices() const { return mDisplayServices; }
    void UseDisplayDevices(platform::DisplayServices* devices) { mDisplayServices = devices; }
    // The display interface; null before InitDisplay and without display devices.
    [[nodiscard]] DDInterface* Display() const { return mDisplay.get(); }
    [[nodiscard]] bool WidgetsDrawToDisplay() const { return mWidgetsDrawToDisplay; }
    // The application draws through its widget tree: the tree draws into the display's frame,
    // and message boxes become the application's own dialogs in the window.
    void DrawThroughWidgets() { mWidgetsDrawToDisplay = true; }
    [[nodiscard]] Image* DisplayFrameGiven() const { return mDisplayFrameGiven; }
    [[nodiscard]] bool Mode3DChanged() const { return m3DChanged; }
    [[nodiscard]] bool Auto3D() const { return mAuto3D; }
    // The display's 3D acceptance test decides on 3D mode when the display starts (until 3D is
    // abandoned for failing).
    void LetThe3DTestDecide() { mAuto3D = true; }
    [[nodiscard]] bool Test3D() const { return mTest3D; }
    [[nodiscard]] std::int32_t MinVideoMemory() const { return mMinVideoMemory; }
    [[nodiscard]] std::int32_t RecommendedVideoMemory() const { return mRecommendedVideoMemory; }
    [[nodiscard]] bool PageFlip() const { return mPageFlip; }
    [[nodiscard]] bool ScreenModeLockedWindowed() const { return mScreenModeLockedWindowed; }
    [[nodiscard]] bool ScreenModeLockedFullScreen() const { return mScreenModeLockedFullScreen; }
    [[nodiscard]] bool CustomCursorsEnabled() const { return mCustomCursorsEnabled; }
    [[nodiscard]] std::int32_t CursorKind() const { return mCursorKind; }
    static constexpr int kCursorKinds = 13;
    // The software cursor image of a kind (not owned); null when none or out of range.
    [[nodiscard]] Image* CursorImage(int kind) const;
    // A system cursor shown in place of the kind's own.
    [[nodiscard]] const std::optional<platform::SystemCursor>& OverrideCursor() const { return mOverrideCursor; }

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    friend struct testing::AppPartsAccess;
    void SetDisplay(std::unique_ptr<DDInterface> display);
    void SetTest3D(bool value) { mTest3D = value; }
    void SetVideoOnlyDraw(bool value) { mVideoOnlyDraw = value; }
    void SetCustomCursorsEnabled(bool value) { mCustomCursorsEnabled = value; }
    void SetCursorKind(std::int32_t value) { mCursorKind = value; }
    void SetCursorImage(int kind, Image* image);
    void SetMode3DChanged(bool value) { m3DChanged = value; }
    void SetMinVideoMemory(std::int32_t value) { mMinVideoMemory = value; }
    void SetPageFlip(bool value) { mPageFlip = value; }
    void SetOverrideCursor(std::optional<platform::SystemCursor> cursor) { mOverrideCursor = cursor; }
    void SetDisplayFrameGiven(Image* value) { mDisplayFrameGiven = value; }
    void SetAuto3D(bool value) { mAuto3D = value; }

    // The display devices of the run, set by the entry point before the main window is made;
    // without them the program runs without a display.
    platform::DisplayServices* mDisplayServices = nullptr;
    std::unique_ptr<DDInterface> mDisplay;
    // The widget tree draws into the display's frame (set by applications that draw through
    // their widgets; message boxes then become the application's own dialogs in the window).
    bool mWidgetsDrawToDisplay = false;
    // The display's frame picture as last handed to the widget manager (null: none handed).
    Image* mDisplayFrameGiven = nullptr;
    bool m3DChanged = false;
    bool mAuto3D = false;                // the display's 3D acceptance test decides on 3D mode
    bool mTest3D = false;                // the test runs even when it does not decide
    std::int32_t mMinVideoMemory = 6;    // MB, limits handed to the 3D test
    std::int32_t mRecommendedVideoMemory = 14;
    bool mVideoOnlyDraw = false;
    bool mPageFlip = true;
    // Alt+Enter does not switch the screen mode while either is set.
    bool mScreenModeLockedWindowed = false;
    bool mScreenModeLockedFullScreen = false;

    bool mCustomCursorsEnabled = true;
    std::int32_t mCursorKind = 0;
    Image* mCursorImages[kCursorKinds] = {};  // software cursor per kind, not owned
    std::optional<platform::SystemCursor> mOverrideCursor;

    TuloAppBase& mApp;
};

}  // namespace Tulo
