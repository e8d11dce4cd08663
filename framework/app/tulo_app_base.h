#pragma once
// The framework's application object: one per process, reached through gTuloAppBase. It owns
// the main window, the settings, the command line, the deferred input and the fixed-rate main
// loop. A derived application overrides the virtual operations (hooks are empty here) and
// calls down to the base where it extends one. The platform services it runs on (clock,
// windows) belong to the entry point and outlive the object.
//
// It is the host of every software image: it keeps the image set, which it tells when the
// display changes, and the shared images loaded by name. It owns the widget manager, feeds it
// the window's input and draws it each frame, and keeps the framework's dialogs by id; message
// boxes are its own dialogs in the game window once the window draws, the platform's box before
// that. It fronts the sound manager and the music interface with the sound and music levels,
// and mutes through a count so that independent reasons to be silent nest.

#include "framework/util/buffer.h"
#include "framework/app/app_dialogs.h"
#include "framework/app/app_display_modes.h"
#include "framework/app/app_images.h"
#include "framework/app/app_loading.h"
#include "framework/app/app_product.h"
#include "framework/app/app_resource_host.h"
#include "framework/app/app_run_state.h"
#include "framework/app/app_sound_levels.h"
#include "framework/util/critical_section.h"
#include "framework/app/debug_overlay.h"
#include "framework/app/loop_timing.h"
#include "framework/app/window_state.h"
#include "framework/demo/demo_state.h"
#include "framework/util/fraction.h"
#include "framework/app/idle_pause.h"
#include "framework/image/image_host.h"
#include "framework/image/rect.h"
#include "framework/image/shared_image_handle.h"
#include "framework/input/input_event.h"
#include "framework/input/input_queue.h"
#include "framework/fonts/font_host.h"
#include "framework/resources/resource_host.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/dialog.h"
#include "platform/display_services.h"
#include "platform/message_box.h"
#include "platform/registry_store.h"
#include "platform/services.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
class NamedMutex;
}

namespace Tulo {

class DDImage;
class DDInterface;
class Dialog;
class Image;
class MemoryImage;
class Widget;
class WidgetManager;
class MusicInterface;
class PakInterface;
class ResourceManager;
class SoundManager;
class TuloAppBase;
extern TuloAppBase* gTuloAppBase;

// The sub-folder text below the user's application-data folder (the game stores
// "\Company\Product\Publisher\"). A different text drops the folder computed before.
void SetUserDataSubFolder(const std::string& text);
// The user's application-data folder followed by the sub-folder text; empty (and computed
// again at the next call) while no application object exists or the sub-folder is not set.
[[nodiscard]] std::string GetUserDataFolder();

// The name of the mutex that keeps one instance of a product running per user data folder:
// the product name and "Mutex", then a hash of the folder when there is one.
[[nodiscard]] std::string InstanceMutexName(const std::string& productName, const std::string& dataFolder);
// The exit code of a start that found another instance running with its data folder.
constexpr int kExitRunningTwice = 3;

// Something queued for deletion once the loop level that queued it has ended.
class DeferredDelete {
public:
    virtual ~DeferredDelete() = default;
};

class TuloAppBase : public ButtonListener, public DialogListener {
    friend class AppImages;
    friend class AppResourceHost;
    friend class AppSoundLevels;

    // The parts come first: made before and destroyed after every member that uses them.
    AppDisplayModes mDisplayModes;
    AppDialogs mDialogs;
    AppImages mImages{*this};
    AppResourceHost mResourceHost{*this};
    AppSoundLevels mSoundLevels{*this};
    AppDemo mDemo;
    AppTiming mTiming;
    AppWindow mWindowState;
    AppProduct mProduct;
    AppRunState mRunState;
    AppLoading mLoading;

public:
    explicit TuloAppBase(platform::Services& services);
    ~TuloAppBase() override;
    TuloAppBase(const TuloAppBase&) = delete;
    TuloAppBase& operator=(const TuloAppBase&) = delete;

    // --- main loop ---
    virtual bool StepTimed(bool allowSleep);
    virtual void StepOnce();
    virtual bool StepFrame();
    virtual void OnRunEnded() {}
    virtual void RunLoop();
    virtual bool DrawFrame();
    // Shows the drawn frame, or only the area given; recovers a lost display (display_modes.cpp).
    virtual void PresentFrame(const Rect* area);
    virtual void RunUntilQuit();
    virtual bool PumpStep(bool* updated);
    virtual bool ProcessStep();
    void ProcessDeferredDeletes();
    // Forgets the time not yet consumed; with noCatchUp the next second is not caught up.
    void ResetUpdateTimer(bool noCatchUp);
    // Queues an object for deletion when the current loop level ends (takes ownership).
    virtual void DeleteWidgetLater(std::unique_ptr<DeferredDelete> object);

    // --- window ---
    virtual void MakeMainWindow();
    virtual void ExitIfRunningTwice();
    // The window procedure of the main window and the message window; a derived application
    // subclasses the window by overriding it and passing what it does not keep to the base. The
    // input among the messages becomes its typed event here, once (OnWindowInput).
    virtual std::intptr_t MainWindowProc(const platform::WindowMessage& message);

    // --- deferred input ---
    // Processes queued messages, all or only the first; true when messages remain.
    bool ProcessDeferredInput(bool oneOnly);
    virtual void OnGainFocus() {}
    virtual void OnLoseFocus() {}
    // Developer keys: the base uses none.
    // The base's keys: F2 performance timer, F3 overlay, F8 video statistics and the 3D switch,
    // F10 single step and slow motion, F11 screenshots and the image dump.
    virtual bool HandleDebugKey(std::uintptr_t key);
    virtual void SwitchScreenWindowed(bool windowed);

    // --- display modes and cursors (display_modes.cpp) ---
    virtual void SwitchScreen(bool windowed, bool use3D, bool force);
    virtual void ReapplyScreenMode();
    virtual void SetDisplayOption(bool videoOnly);
    // (Re)starts the display for the main window; a display result code.
    int InitDisplay();
    void SetDisplay3D(bool use3D, bool reinit);
    [[nodiscard]] bool IsDisplay3D() const;
    void SetCursorKind(int kind);
    [[nodiscard]] int GetCursorKind() const { return mDisplayModes.mCursorKind; }
    void SetCustomCursorsEnabled(bool enabled);

    // What the screen shows now, as ARGB rows; false (nothing) without a display.
    bool CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height);
    // The screen as a PNG file; false without a display or when the file cannot be written.
    bool SaveScreenPng(const std::string& path);

    // --- hardware acceleration (hardware_acceleration.cpp) ---
    // At the end of a run that switched 3D on or saw it misbehave: asks whether to keep it and
    // stores the answer as "Is3D".
    void ConfirmHardwareAcceleration();
    // --- settings ---
    virtual void SaveSettings();
    virtual void LoadSettings();
    bool WriteRegText(const std::string& name, const std::string& text);
    bool WriteRegInt(const std::string& name, std::int32_t value);
    bool WriteRegFlag(const std::string& name, bool value);
    void DeleteRegValue(const std::string& name);
    // length: the buffer's size in, the value's size out (also when it did not fit).
    bool ReadRegValueUser(const std::string& name, std::uint32_t* type, void* data, std::uint32_t* length);
    bool ReadRegInt(const std::string& name, std::int32_t* value);
    bool ReadRegFlag(const std::string& name, bool* value);
    // The settings store itself, for what stays out of demos (the display's 3D test results);
    // null without a registry key.
    platform::RegistryStore* Registry();

    // --- command line ---
    // Reads the command line given by SetProcessCommandLine, else the process's own arguments,
    // and applies its parameters; an unknown one is fatal.
    virtual void ReadCommandLine();
    virtual void ApplyCommandLineParam(const std::string& name, const std::string& value);
    // The command line as the system would give it: the program, then its arguments.
    void SetProcessCommandLine(std::string commandLine) { mProcessCommandLine = std::move(commandLine); }

    // --- demos (recording and playback of everything that makes a run non-repeatable) ---
    // Writes filler records and the timing header of a record stamped with the update count;
    // the caller writes the kind bit, the id and the payload.
    void BeginDemoRecord();
    // Reads the pending record's header when needed; true when that record is due now.
    bool PeekDemoRecord();
    // Applies every recorded input record due at this update step (playback only).
    void PlayDueDemoRecords();
    // The played demo still holds a record (its header read, or bits enough for one).
    [[nodiscard]] bool DemoRecordsLeft() const;
    // A demo plays and has reached the update count its recording ended at (what is recorded
    // after it belongs to the recording's close-down).
    [[nodiscard]] bool DemoPlaybackOver() const;
    // Reads mDemo.mFileName into the demo state; false with one of the load error texts.
    bool LoadDemoFile(std::string* error);
    // Writes the demo file when recording (nothing when it cannot be created).
    void SaveDemoFile();
    void SyncDemoText(std::string& text);
    void SyncDemoFlag(bool& flag);
    // Reads a whole file (pack entries first) through the demo unless keepOutOfDemo.
    bool ReadFileBlob(const std::string& path, Buffer& out, bool keepOutOfDemo);
    // Stores the text entered in the jump-to-time dialog and sets the jump target to that
    // time ("h:m:s", any number of parts) before the end of the demo.
    void ApplyDemoJumpTime(const std::string& text);
    void TakeDemoDisplayMode();

    // --- loading and cursor threads ---
    // Starts the loading thread once: it runs LoadingWork, then sets mLoading.mLoadingDone.
    void StartLoadingThread();
    // The application's loading work, on the loading thread (empty in the base).
    virtual void LoadingWork() {}
    // Starts the cursor thread once: it keeps the cursor following the mouse between frames.
    void StartCursorThread();
    // Ends the cursor thread and waits for it. A derived application calls it first in its
    // destructor: the thread calls virtuals and reads members that the destructors tear down.
    void StopCursorThread();
    // Waits for the loading thread to finish, checking every 20 ms.
    void WaitForLoadingThread();


    // --- start-up and close-down ---
    virtual void Initialise();
    virtual void OnInitHookA() {}
    virtual void OnCloseDown() {}
    virtual void CloseDown();
    virtual void HideAndSilence();
    [[nodiscard]] virtual std::string DescribeRun();
    // A file to attach to an uploaded crash report (empty: none), and extra fields of its form.
    [[nodiscard]] virtual std::string GetCrashAttachmentFile() { return {}; }
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) {}
    [[nodiscard]] virtual double GetLoadingFraction();
    virtual void OnLoadingDone() {}

    // A message box with Windows message-box style bits; the pressed button's id. Logged first;
    // drawn in the game window once it draws (main thread only), else the system's box
    // (SystemMessageBox). A box nobody can answer (an unattended run, a played demo) is written
    // to the debug output and answered at once with its default button. In screen-saver mode
    // the text goes to "ScrError.txt" and the answer is OK.
    virtual int ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags);
    virtual int ShowMessageBoxA(const std::string& text, const std::string& title, std::uint32_t flags);
    virtual void ShowFatalW(const std::u16string& text);
    virtual void OnWebPageFailed(const std::string& url);
    virtual void OnWebPageOpened(const std::string& url);
    // Hands an http or https address to the user's browser; false when it was refused or could
    // not be handed on. closeAfter: the program closes once the page has opened.
    virtual bool OpenWebPage(const std::string& url, bool closeAfter);
    [[nodiscard]] virtual Dialog* FindDialog(int id) const;
    virtual void AttachDialog(int id, Dialog* dialog);
    virtual bool RemoveDialogById(int id);
    // Runs a modal dialog of the application's own (message boxes, the demo's dialogs): the
    // game stands still meanwhile and the window's input goes to the dialog. The dialog's
    // result, Dialog::kNoResult when it was closed otherwise. The dialog stays the caller's;
    // focus (one of its children) gets the keyboard.
    int RunPopupDialog(Dialog* dialog, Widget* focus = nullptr);
    // Whether the game window draws, so that boxes can be the application's own.
    [[nodiscard]] bool CanShowOwnDialogs() const;
    // From now until the application is gone, the process-wide message box that the layers
    // below call (platform::message_box) is ShowMessageBoxW.
    void TakeOverMessageBoxes();

    // Dialog buttons 1000 and 1001 reach the button handlers as the dialog id + 2000 and + 3000.
    void DialogButtonDown(int dialogId, int buttonId) override;
    void DialogButtonClicked(int dialogId, int buttonId) override;

    // --- clipboard (UTF-16 here, UTF-8 on the system's clipboard; passed through demos) ---
    virtual void PutClipboardText(const std::u16string& text);
    [[nodiscard]] virtual std::u16string ReadClipboardText();


    // --- text table ---
    [[nodiscard]] std::u16string GetString(const std::string& key, const std::u16string& defaultText) const;
    void SetString(const std::string& key, const std::u16string& text);

    // The parts the application owns, each with its own job.
    [[nodiscard]] AppImages& Images() { return mImages; }
    [[nodiscard]] const AppImages& Images() const { return mImages; }
    [[nodiscard]] AppResourceHost& Resources() { return mResourceHost; }
    [[nodiscard]] AppSoundLevels& SoundLevels() { return mSoundLevels; }
    [[nodiscard]] AppDisplayModes& DisplayModes() { return mDisplayModes; }
    [[nodiscard]] const AppDisplayModes& DisplayModes() const { return mDisplayModes; }
    [[nodiscard]] AppDialogs& Dialogs() { return mDialogs; }
    [[nodiscard]] const AppDialogs& Dialogs() const { return mDialogs; }
    [[nodiscard]] AppDemo& Demo() { return mDemo; }
    [[nodiscard]] const AppDemo& Demo() const { return mDemo; }
    [[nodiscard]] AppTiming& Timing() { return mTiming; }
    [[nodiscard]] const AppTiming& Timing() const { return mTiming; }
    [[nodiscard]] AppWindow& Window() { return mWindowState; }
    [[nodiscard]] const AppWindow& Window() const { return mWindowState; }
    [[nodiscard]] const AppSoundLevels& SoundLevels() const { return mSoundLevels; }
    [[nodiscard]] AppProduct& Product() { return mProduct; }
    [[nodiscard]] const AppProduct& Product() const { return mProduct; }
    [[nodiscard]] AppRunState& RunState() { return mRunState; }
    [[nodiscard]] const AppRunState& RunState() const { return mRunState; }
    [[nodiscard]] AppLoading& Loading() { return mLoading; }
    [[nodiscard]] const AppLoading& Loading() const { return mLoading; }

    [[nodiscard]] platform::Services& Services() { return mServices; }
    [[nodiscard]] std::uint32_t Now() const { return mServices.clock->now_ms(); }

    std::uint8_t mAddClampTable[512] = {};


    // Made by the constructor over this application; the shell puts its own in its place.
    std::unique_ptr<ResourceManager> mResourceManager;







    // widgets and dialogs
    std::unique_ptr<WidgetManager> mWidgetManager;



protected:
    // Reached only by the application itself and what derives from it.
    virtual void StepFraction(float fraction);
    void AccumulateElapsedTime();
    virtual void RaiseMainWindow(std::uintptr_t wparam, std::intptr_t lparam);
    virtual void OnCloseRequest() {}
    [[nodiscard]] virtual bool IsMainWindowEnabled() const { return !mWindowState.mWindowDisabled; }
    void RecomputeFocus();
    void ClearKeyStates();
    virtual bool HandleDebugKeyMods(std::uintptr_t key, bool ctrl, bool alt) { return false; }
    // Alt+Return and Alt+R confirm without a beep.
    virtual bool IsConfirmKey(std::uintptr_t key);
    virtual void ApplyCursor();
    virtual void OnDisplayHookA() {}
    virtual void OnDisplayHookB() {}
    void RecordDisplayMode();
    [[nodiscard]] bool Has3DNotFailed() const;
    [[nodiscard]] bool Is3DErrorFree() const;
    // --- screenshots and the image dump (screenshots.cpp) ---
    // Saves what the screen shows as "_screenshots/image<N>.png" below the data folder.
    void TakeScreenshot();
    // Writes every image of the set, a thumbnail of each and "imagelist.html" into "_dump".
    void DumpImages();
    // The message box of display and texture statistics.
    void ShowVideoStats();
    bool WriteRegValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t length);
    virtual void ParseCommandLineWords(const std::string& text);
    // The largest number n of the files stem + n + ".dmo"; with deleteOldest and at least
    // `keep` of them, the one with the smallest number is deleted first. 0 when none exists.
    int ScanDemoFiles(const std::string& stem, int keep, bool deleteOldest);
    // Pass a value through the demo: recorded while recording, replaced while playing.
    void SyncDemoBlob(Buffer& buffer);
    // The display-mode record: written after the display is set up while recording, taken as
    // the first record during playback.
    void RecordDemoDisplayMode();
    void CursorThreadLoop();
    // --- overlays and idle pause ---
    // Pauses updates and drawing while the user is away (windowed, not a screen saver).
    void CheckIdleForScreenSaver(std::uint32_t now);
    // Draws the overlay's boxes into the bottom-right corner of the frame about to be presented.
    void DrawPerfOverlay();
    virtual void OnInitHookB() {}
    virtual void OnInitHookC() {}
    virtual bool OnInitQuery(const std::string& workingFolder) { return false; }
    // The product version of a program file: empty, as Linux program files carry no version
    // resource (the game sets mProduct.mProductVersion from its own data).
    [[nodiscard]] virtual std::string ReadProductVersion(const std::string& path) { return {}; }
    // Ends the process with the code, the desktop's display mode given back first.
    [[noreturn]] void ExitNow(int code);
    // Gives the desktop its display mode back when the program changed it (full screen).
    void RestoreDesktopWindows();
    // --- dialogs, message boxes and web pages (dialogs.cpp, web_pages.cpp) ---
    // A new dialog without images (owned by the caller until attached).
    virtual Dialog* CreateDialogObject(int id, bool modal, const std::u16string& title, const std::u16string& text,
                                       const std::u16string& footer, int buttonMode);
    // While a box of the application's own runs: input goes to it, not to the queue.
    virtual void EnterSystemPopup();
    virtual void LeaveSystemPopup();
    virtual void ShowFatalA(const std::string& text);
    // One line "text HH:MM:SS ticks" in "ScrError.txt" (replaced by the first line of a run).
    virtual void AppendScreensaverError(const std::string& text);
    // Replaces any dialog of the id; the application owns the dialog from here on.
    virtual Dialog* ShowDialog(int id, bool modal, const std::u16string& title, const std::u16string& text,
                               const std::u16string& footer, int buttonMode);
    virtual void AttachDialogObject(Dialog* dialog);
    virtual bool RemoveDialogObject(Dialog* dialog);
    // False when no dialog has the id; destroy deletes it once the loop level has ended.
    virtual bool RemoveDialog(int id, bool removeFromWidgets, bool destroy);
    [[nodiscard]] virtual int GetDialogCount() const { return static_cast<int>(mDialogs.mDialogOrder.size()); }
    virtual void OnModalDialogOpened(Dialog* dialog) {}
    virtual void OnModalDialogClosed(Dialog* dialog) {}
    // Whether a person can answer a box now: not in an unattended run nor while a demo plays.
    [[nodiscard]] bool SomeoneAnswersBoxes() const { return !mRunState.mUnattended && !mDemo.mPlayingDemo; }
    // The box of the system behind the application's own (UTF-8 texts): the window system's
    // once the application took the boxes over, else the process-wide one (platform::message_box).
    int SystemMessageBox(const std::string& text, const std::string& title, std::uint32_t flags);
    [[nodiscard]] bool OnMainThread() const;
    // --- demo playback dialogs (demo_dialogs.cpp) ---
    // The jump-to-time dialog; its result.
    int AskJumpTime();
    // The markers still ahead; a double click on one jumps there.
    void ShowDemoMarkerList();

    // An input event of the window procedure that a reader subscribed to at once
    // (InputSubscription), after the base has taken its part; the reader takes the rest from the
    // queue.
    virtual void OnWindowInput(const InputEvent& input) {}
    // Where the loop reaches the widget tree (widget_input.cpp): advance one update (true when
    // anything changed), advance by a fraction of an update, draw what is dirty (true when
    // anything was drawn).
    virtual bool UpdateWidgets();
    virtual void UpdateWidgetsFraction(float fraction);
    virtual bool DrawDirtyWidgets();
    // Input for the widget tree, in game-area coordinates. Button codes: 1 left, 2 left double
    // click, -1 right, -2 right double click, 3 middle. Wheel in notches.
    virtual void WidgetMouseMove(int x, int y);
    virtual void WidgetMouseDown(int x, int y, int button);
    virtual void WidgetMouseUp(int x, int y, int button);
    virtual void WidgetMouseExit(int x, int y);
    virtual void WidgetMouseWheel(int notches);
    virtual void WidgetKeyDown(std::uint32_t key);
    virtual void WidgetKeyUp(std::uint32_t key);
    virtual void WidgetKeyChar(char16_t character);
    virtual void WidgetMarkAllDirty();
    // Whether a key is held, as the widget manager's key table tells.
    virtual bool IsKeyHeld(std::uint32_t key) const;
    // The display's software cursor: where it was drawn last (false while unknown), the position
    // for the next present, and the position to show at once, before the next frame
    // (cursor_thread.cpp).
    virtual bool CursorDrawnPosition(int& x, int& y);
    virtual void StoreCursorPosition(int x, int y);
    virtual void SetCursorPosNow(int x, int y);
    // A point of the window's client area in game-area coordinates.
    void MapToGameArea(int& x, int& y) const;

    platform::Services& mServices;

private:
    DebugOverlay mDebugOverlay;
    std::uint32_t mLastIdleCheck = 0;

    [[nodiscard]] std::string RegistryFilePath() const;
    // Makes the display (its 3D flag from the stored choice) and starts it for the new main
    // window; false when a switch to another screen mode took over or 3D was abandoned.
    bool StartDisplay();
    // The widget tree draws into the display's frame picture: it is dropped before the display
    // deletes it and the new one handed over (the whole tree redrawn) after every rebuild.
    // Nothing changes when the application gave the widgets a picture of its own.
    void DropFrameImageFromWidgets();
    void GiveFrameImageToWidgets();
    // What the base's window procedure does with a message (input: the event it stands for).
    std::intptr_t HandleWindowMessage(const platform::WindowMessage& message, const std::optional<InputEvent>& input);
    void ActOnDeferredInput(const InputEvent& input);
    void HandleKeyDown(const InputEvent& input);
    void CheckTimer();
    void CheckBrokenVSync(std::uint32_t start);
    void HandlePlaybackCharacter(std::uintptr_t character);
    // Writes the records of one queued input event (recording only).
    void RecordDemoInput(const InputEvent& input);
    void RecordDemoMousePosition(int x, int y);
    // The mouse-entered or mouse-left record (recording, before the close-down only).
    void RecordDemoPresence(bool inside);
    // Takes the pending record of an operation that returns a recorded result.
    void TakeDemoResultRecord();
    bool ReadRegValueFromDemo(std::uint32_t* type, void* data, std::uint32_t* length);
    void ApplyDemoRecord();
    // Routes one window message to the running popup dialog; false when it ends the popup.
    bool DeliverPopupMessage(const platform::WindowMessage& message);
    // The web page watch of the timer check.
    void CheckWebPage(std::uint32_t now);
    // In screen-saver mode: input ends the program. A result means the message was handled.
    std::optional<std::intptr_t> ScreenSaverWindowFilter(const platform::WindowMessage& message);

    std::string mProcessCommandLine;
    std::unique_ptr<platform::RegistryStore> mRegistry;
    std::unique_ptr<platform::NamedMutex> mMutex;  // held while this instance runs
    std::unique_ptr<PakInterface> mPakInterface;    // the process's pack layer, made at start-up
    std::thread mLoadingThread;
    std::thread mCursorThread;
    std::list<std::pair<std::int32_t, std::unique_ptr<DeferredDelete>>> mDeferredDeletes;
    std::uint8_t mHeldMouseButtons = 0;  // bit 0 left, 1 right, 2 middle
    bool mScreensaverErrorWritten = false;  // "ScrError.txt" was started in this run
    // The process-wide box handler before TakeOverMessageBoxes, put back when the object goes.
    std::optional<platform::MessageBoxHandler> mPreviousBoxHandler;
    std::uint32_t mCatchUpDrawTick = 0;  // last frame shown while playback runs unpaced
    bool mCatchUpMuted = false;          // the unpaced playback muted the sound
    struct ScreenSaverState {
        bool closing = false;
        bool cursorKnown = false;
        int cursorX = 0;
        int cursorY = 0;
        int moves = 0;
        std::uint32_t monitorPowerTick = 0;
        bool monitorPowerSeen = false;
    } mScreenSaver;
};

// Sets every entry of a saturating add table: i below 256 stays i, above becomes 255.
void FillAddClampTable(std::uint8_t (&table)[512]);

}  // namespace Tulo
