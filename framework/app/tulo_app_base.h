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
#include "framework/app/critical_section.h"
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

class TuloAppBase : public ImageHost, public ResourceHost, public FontHost, public ButtonListener, public DialogListener {
public:
    explicit TuloAppBase(platform::Services& services);
    ~TuloAppBase() override;
    TuloAppBase(const TuloAppBase&) = delete;
    TuloAppBase& operator=(const TuloAppBase&) = delete;

    // --- main loop (slots 7-10, 21, 48, 90, 91, 93-95) ---
    virtual bool StepTimed(bool allowSleep);
    virtual void StepOnce();
    virtual bool StepFrame();
    virtual void StepFraction(float fraction);
    virtual void OnRunEnded() {}
    virtual void RunLoop();
    virtual bool DrawFrame();
    // Shows the drawn frame, or only the area given; recovers a lost display (display_modes.cpp).
    virtual void PresentFrame(const Rect* area);
    virtual void RunUntilQuit();
    virtual bool PumpStep(bool* updated);
    virtual bool ProcessStep();
    void AccumulateElapsedTime();
    void ProcessDeferredDeletes();
    // Forgets the time not yet consumed; with noCatchUp the next second is not caught up.
    void ResetUpdateTimer(bool noCatchUp);
    // Queues an object for deletion when the current loop level ends (takes ownership).
    virtual void DeleteWidgetLater(std::unique_ptr<DeferredDelete> object);

    // --- window (slots 11, 46, 47, 86, 96) ---
    virtual void MakeMainWindow();
    virtual void RaiseMainWindow(std::uintptr_t wparam, std::intptr_t lparam);
    virtual void ExitIfRunningTwice();
    virtual void OnCloseRequest() {}
    [[nodiscard]] virtual bool IsMainWindowEnabled() const { return !mWindowState.mWindowDisabled; }
    // The window procedure of the main window and the message window; a derived application
    // subclasses the window by overriding it and passing what it does not keep to the base. The
    // input among the messages becomes its typed event here, once (OnWindowInput).
    virtual std::intptr_t MainWindowProc(const platform::WindowMessage& message);

    // --- deferred input ---
    // Processes queued messages, all or only the first; true when messages remain.
    bool ProcessDeferredInput(bool oneOnly);
    void RecomputeFocus();
    void ClearKeyStates();
    virtual void OnGainFocus() {}
    virtual void OnLoseFocus() {}
    // Developer keys (slots 84, 85): the base uses none.
    // The base's keys: F2 performance timer, F3 overlay, F8 video statistics and the 3D switch,
    // F10 single step and slow motion, F11 screenshots and the image dump.
    virtual bool HandleDebugKey(std::uintptr_t key);
    virtual bool HandleDebugKeyMods(std::uintptr_t key, bool ctrl, bool alt) { return false; }
    // Alt+Return and Alt+R confirm without a beep (slot 83).
    virtual bool IsConfirmKey(std::uintptr_t key);
    virtual void SwitchScreenWindowed(bool windowed);
    virtual void ApplyCursor();

    // --- display modes and cursors (display_modes.cpp) ---
    virtual void SwitchScreen(bool windowed, bool use3D, bool force);
    virtual void ReapplyScreenMode();
    virtual void SetDisplayOption(bool videoOnly);
    virtual void OnDisplayHookA() {}
    virtual void OnDisplayHookB() {}
    // (Re)starts the display for the main window; a display result code.
    int InitDisplay();
    void SetDisplay3D(bool use3D, bool reinit);
    void RecordDisplayMode();
    [[nodiscard]] bool IsDisplay3D() const override;
    [[nodiscard]] bool Has3DNotFailed() const;
    [[nodiscard]] bool Is3DErrorFree() const;
    void SetCursorKind(int kind);
    [[nodiscard]] int GetCursorKind() const { return mCursorKind; }
    void SetCustomCursorsEnabled(bool enabled);

    // --- image set and shared images (image_set.cpp) ---
    // Every live software image joins the set; changed under the display lock.
    void AddImage(MemoryImage* image) override;
    void RemoveImage(MemoryImage* image) override;
    [[nodiscard]] const NativePixelFormat* GetDisplayPixelFormat() const override;
    void ReleaseTexture(MemoryImage* image) override;
    [[nodiscard]] bool RecoverBits(MemoryImage* image) override;
    void RequestSharedImageCleanup() override;
    // After the display is (re)built: every image takes its memory options again (and wants its
    // surface back).
    virtual void CommitImagesPass();
    // Before the display is re-created: every image drops what depends on the display's format.
    virtual void PurgeImagesPass();
    // Every image drops its software caches and its texture.
    virtual void ReleaseImagesPass();
    // The image file as a surface image (owned by the caller); null when it cannot be read. A
    // file found only as its alpha companion takes alphaOnlyColor (0xRRGGBB).
    virtual DDImage* LoadImageAsSurface(const std::string& path, bool commit, std::uint32_t alphaOnlyColor = 0xFFFFFF);
    // The shared image of (file name, variant), both compared without case, loaded by the first
    // call (a name starting with "!" gets an empty surface image the caller fills); isNew tells
    // whether this call entered it. The handle's image is null when the file did not load.
    virtual SharedImageHandle GetSharedImageRef(const std::string& fileName, const std::string& variant, bool* isNew,
                                                std::uint32_t alphaOnlyColor = 0xFFFFFF);
    // Deletes the shared images nobody holds any more (once per update).
    void CleanSharedImages();

    // --- what the resource manager and the fonts take from the application (resource_host.cpp) ---
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                     std::uint32_t alphaOnlyColor) override;
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* created) override;
    void ForgetSharedImage(const std::string& path, const std::string& variant) override;
    [[nodiscard]] std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path) override;
    [[nodiscard]] SoundManager* GetSoundManager() override { return mSoundManager.get(); }
    [[nodiscard]] FontHost* GetFontHost() override { return this; }
    void ShowErrorMessage(const std::string& text) override;
    [[nodiscard]] ImageHost* GetImageHost() override { return this; }
    // A surface image (owned by the caller) of the rectangle of an image, with its cel layout.
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    DDImage* CopyImage(Image* image);
    [[nodiscard]] std::size_t CountImages() const { return mImageSet.size(); }

    // --- screenshots and the image dump (screenshots.cpp) ---
    // Saves what the screen shows as "_screenshots/image<N>.png" below the data folder.
    void TakeScreenshot();
    // What the screen shows now, as ARGB rows; false (nothing) without a display.
    bool CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height);
    // The screen as a PNG file; false without a display or when the file cannot be written.
    bool SaveScreenPng(const std::string& path);
    // Writes every image of the set, a thumbnail of each and "imagelist.html" into "_dump".
    void DumpImages();

    // --- hardware acceleration (hardware_acceleration.cpp) ---
    // At the end of a run that switched 3D on or saw it misbehave: asks whether to keep it and
    // stores the answer as "Is3D".
    void ConfirmHardwareAcceleration();
    // The message box of display and texture statistics.
    void ShowVideoStats();
    // --- sound and music levels (sound_levels.cpp, slots 53-63) ---
    // Plays the sound once, discarded when it ends; nothing when it cannot be played.
    virtual void PlaySampleWithPan(int id, int pan);
    virtual void PlaySample(int id);
    // The system's wave-out level, 0 to 1 (0 without a sound manager).
    [[nodiscard]] virtual double GetMasterLevel();
    [[nodiscard]] virtual double GetMusicLevel();
    [[nodiscard]] virtual double GetSfxLevel();
    [[nodiscard]] virtual bool IsMuted();
    // Stores the effects level and sets the system's wave-out level to it.
    virtual void SetSfxMasterLevel(double level);
    // Store the level; the device gets it, or 0 while muted.
    virtual void SetMusicLevel(double level);
    virtual void SetSfxLevel(double level);
    // One more (or one fewer) reason to be silent; automatic ones (a minimised window, demo
    // fast-forward) are not saved as the player's choice. Both apply the stored levels again.
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    // The music interface of a run: the silent one with mNoSound, the second player with
    // mUseFMod, else the usual player (slot 18).
    [[nodiscard]] virtual std::unique_ptr<MusicInterface> MakeMusicInterface(platform::WindowHandle window);
    // Creates the sound manager (unless one exists) and the music interface with the stored levels.
    void StartSound();
    // Demo playback: switches the playback's music and effects off, or back to where they were.
    void ToggleDemoSound();

    // --- settings (slots 23, 24) ---
    virtual void SaveSettings();
    virtual void LoadSettings();
    bool WriteRegValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t length);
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

    // --- command line (slots 43-45) ---
    // Reads the command line given by SetProcessCommandLine, else the process's own arguments,
    // and applies its parameters; an unknown one is fatal.
    virtual void ReadCommandLine();
    virtual void ParseCommandLineWords(const std::string& text);
    virtual void ApplyCommandLineParam(const std::string& name, const std::string& value);
    // The largest number n of the files stem + n + ".dmo"; with deleteOldest and at least
    // `keep` of them, the one with the smallest number is deleted first. 0 when none exists.
    int ScanDemoFiles(const std::string& stem, int keep, bool deleteOldest);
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
    // Pass a value through the demo: recorded while recording, replaced while playing.
    void SyncDemoBlob(Buffer& buffer);
    void SyncDemoText(std::string& text);
    void SyncDemoFlag(bool& flag);
    // Reads a whole file (pack entries first) through the demo unless keepOutOfDemo.
    bool ReadFileBlob(const std::string& path, Buffer& out, bool keepOutOfDemo);
    // Stores the text entered in the jump-to-time dialog and sets the jump target to that
    // time ("h:m:s", any number of parts) before the end of the demo.
    void ApplyDemoJumpTime(const std::string& text);
    // The display-mode record: written after the display is set up while recording, taken as
    // the first record during playback.
    void RecordDemoDisplayMode();
    void TakeDemoDisplayMode();

    // --- loading and cursor threads ---
    // Starts the loading thread once: it runs LoadingWork, then sets mLoadingDone.
    void StartLoadingThread();
    // The application's loading work, on the loading thread (empty in the base).
    virtual void LoadingWork() {}
    // Starts the cursor thread once: it keeps the cursor following the mouse between frames.
    void StartCursorThread();
    void CursorThreadLoop();
    // Ends the cursor thread and waits for it. A derived application calls it first in its
    // destructor: the thread calls virtuals and reads members that the destructors tear down.
    void StopCursorThread();
    // Waits for the loading thread to finish, checking every 20 ms.
    void WaitForLoadingThread();

    // --- overlays and idle pause ---
    // Pauses updates and drawing while the user is away (windowed, not a screen saver).
    void CheckIdleForScreenSaver(std::uint32_t now);
    // Draws the overlay's boxes into the bottom-right corner of the frame about to be presented.
    void DrawPerfOverlay();

    // --- start-up and close-down (slots 19, 20, 26, 39, 40, 42, 49, 52, 92) ---
    virtual void Initialise();
    virtual void OnInitHookA() {}
    virtual void OnInitHookB() {}
    virtual void OnInitHookC() {}
    virtual bool OnInitQuery(const std::string& workingFolder) { return false; }
    virtual void OnCloseDown() {}
    virtual void CloseDown();
    virtual void HideAndSilence();
    [[nodiscard]] virtual std::string DescribeRun();
    // A file to attach to an uploaded crash report (empty: none), and extra fields of its form.
    [[nodiscard]] virtual std::string GetCrashAttachmentFile() { return {}; }
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) {}
    [[nodiscard]] virtual double GetLoadingFraction();
    // The product version of a program file: empty, as Linux program files carry no version
    // resource (the game sets mProductVersion from its own data).
    [[nodiscard]] virtual std::string ReadProductVersion(const std::string& path) { return {}; }
    virtual void OnLoadingDone() {}
    // Ends the process with the code, the desktop's display mode given back first.
    [[noreturn]] void ExitNow(int code);
    // Gives the desktop its display mode back when the program changed it (full screen).
    void RestoreDesktopWindows();
    // Unused hooks of the application object (slots 87 and 89).
    virtual void OnUnusedHook87() {}
    [[nodiscard]] virtual bool OnUnusedQuery89() { return false; }

    // --- dialogs, message boxes and web pages (dialogs.cpp, web_pages.cpp) ---
    // A new dialog without images (owned by the caller until attached).
    virtual Dialog* CreateDialogObject(int id, bool modal, const std::u16string& title, const std::u16string& text,
                                       const std::u16string& footer, int buttonMode);
    // While a box of the application's own runs: input goes to it, not to the queue.
    virtual void EnterSystemPopup();
    virtual void LeaveSystemPopup();
    // A message box with Windows message-box style bits; the pressed button's id. Logged first;
    // drawn in the game window once it draws (main thread only), else the system's box
    // (SystemMessageBox). A box nobody can answer (an unattended run, a played demo) is written
    // to the debug output and answered at once with its default button. In screen-saver mode
    // the text goes to "ScrError.txt" and the answer is OK.
    virtual int ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags);
    virtual int ShowMessageBoxA(const std::string& text, const std::string& title, std::uint32_t flags);
    virtual void ShowFatalW(const std::u16string& text);
    virtual void ShowFatalA(const std::string& text);
    // One line "text HH:MM:SS ticks" in "ScrError.txt" (replaced by the first line of a run).
    virtual void AppendScreensaverError(const std::string& text);
    virtual void OnWebPageFailed(const std::string& url);
    virtual void OnWebPageOpened(const std::string& url);
    // Hands an http or https address to the user's browser; false when it was refused or could
    // not be handed on. closeAfter: the program closes once the page has opened.
    virtual bool OpenWebPage(const std::string& url, bool closeAfter);
    // Replaces any dialog of the id; the application owns the dialog from here on.
    virtual Dialog* ShowDialog(int id, bool modal, const std::u16string& title, const std::u16string& text,
                               const std::u16string& footer, int buttonMode);
    [[nodiscard]] virtual Dialog* FindDialog(int id) const;
    virtual void AttachDialogObject(Dialog* dialog);
    virtual void AttachDialog(int id, Dialog* dialog);
    virtual bool RemoveDialogObject(Dialog* dialog);
    virtual bool RemoveDialogById(int id);
    // False when no dialog has the id; destroy deletes it once the loop level has ended.
    virtual bool RemoveDialog(int id, bool removeFromWidgets, bool destroy);
    [[nodiscard]] virtual int GetDialogCount() const { return static_cast<int>(mDialogOrder.size()); }
    virtual void OnModalDialogOpened(Dialog* dialog) {}
    virtual void OnModalDialogClosed(Dialog* dialog) {}
    // Runs a modal dialog of the application's own (message boxes, the demo's dialogs): the
    // game stands still meanwhile and the window's input goes to the dialog. The dialog's
    // result, Dialog::kNoResult when it was closed otherwise. The dialog stays the caller's;
    // focus (one of its children) gets the keyboard.
    int RunPopupDialog(Dialog* dialog, Widget* focus = nullptr);
    // Whether the game window draws, so that boxes can be the application's own.
    [[nodiscard]] bool CanShowOwnDialogs() const;
    // Whether a person can answer a box now: not in an unattended run nor while a demo plays.
    [[nodiscard]] bool SomeoneAnswersBoxes() const { return !mUnattended && !mPlayingDemo; }
    // The box of the system behind the application's own (UTF-8 texts): the window system's
    // once the application took the boxes over, else the process-wide one (platform::message_box).
    int SystemMessageBox(const std::string& text, const std::string& title, std::uint32_t flags);
    // From now until the application is gone, the process-wide message box that the layers
    // below call (platform::message_box) is ShowMessageBoxW.
    void TakeOverMessageBoxes();
    [[nodiscard]] bool OnMainThread() const;

    // Dialog buttons 1000 and 1001 reach the button handlers as the dialog id + 2000 and + 3000.
    void DialogButtonDown(int dialogId, int buttonId) override;
    void DialogButtonClicked(int dialogId, int buttonId) override;

    // --- clipboard (UTF-16 here, UTF-8 on the system's clipboard; passed through demos) ---
    virtual void PutClipboardText(const std::u16string& text);
    [[nodiscard]] virtual std::u16string ReadClipboardText();

    // --- demo playback dialogs (demo_dialogs.cpp) ---
    // The jump-to-time dialog; its result.
    int AskJumpTime();
    // The markers still ahead; a double click on one jumps there.
    void ShowDemoMarkerList();

    // --- text table ---
    [[nodiscard]] std::u16string GetString(const std::string& key, const std::u16string& defaultText) const;
    void SetString(const std::string& key, const std::u16string& text);

    [[nodiscard]] platform::Services& Services() { return mServices; }
    [[nodiscard]] std::uint32_t Now() const { return mServices.clock->now_ms(); }

    // ---- members (public as the framework's classes read them) ----
    std::uint32_t mRandomSeed = 0;
    std::string mTitlePrefix;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::u16string mWindowTitle = u"TuloApp";
    std::string mRegistryKey;
    std::string mWorkingFolder;
    std::string mProductVersion;
    std::map<std::string, std::u16string> mStringTable;
    std::int32_t mWidth = 640;
    std::int32_t mHeight = 480;
    std::int32_t mColorDepth = 32;
    Fraction mAspectRatio{4, 3};
    std::int32_t mPreferredX = -1;
    std::int32_t mPreferredY = -1;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    std::int32_t mMuteCount = 0;
    std::int32_t mAutoMuteCount = 0;
    bool mCustomCursorsEnabled = true;
    // The display devices of the run, set by the entry point before the main window is made;
    // without them the program runs without a display.
    platform::DisplayServices* mDisplayServices = nullptr;
    std::unique_ptr<DDInterface> mDisplay;
    // The widget tree draws into the display's frame (set by applications that draw through
    // their widgets; message boxes then become the application's own dialogs in the window).
    bool mWidgetsDrawToDisplay = false;
    // The display's frame picture as last handed to the widget manager (null: none handed).
    Image* mDisplayFrameGiven = nullptr;
    Rect mGameArea;
    bool m3DChanged = false;
    bool mAuto3D = false;                // the display's 3D acceptance test decides on 3D mode
    bool mTest3D = false;                // the test runs even when it does not decide
    std::int32_t mMinVideoMemory = 6;    // MB, limits handed to the 3D test
    std::int32_t mRecommendedVideoMemory = 14;
    bool mVideoOnlyDraw = false;
    static constexpr int kCursorKinds = 13;
    std::int32_t mCursorKind = 0;
    Image* mCursorImages[kCursorKinds] = {};  // software cursor per kind, not owned
    std::optional<platform::SystemCursor> mOverrideCursor;
    std::uint8_t mAddClampTable[512] = {};
    // Read by the cursor thread. The main thread stores no_window before it destroys the window
    // and the new handle once it exists; the cursor thread reads the handle once per pass and
    // asks the window system only what it may ask from any thread (see window_system.h).
    std::atomic<platform::WindowHandle> mMainWindow{platform::no_window};
    platform::WindowHandle mInvisibleWindow = platform::no_window;

    // image set and shared images
    std::set<MemoryImage*> mImageSet;
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImages;
    bool mCleanSharedImages = false;
    NativePixelFormat mDisplayPixelFormat;  // the display's, taken when it starts

    bool mSettingsRead = false;
    bool mScreenSaverMode = false;
    // Nobody answers a box in this run (no window, or the input comes from a script): boxes
    // take their default answer at once.
    bool mUnattended = false;
    bool mSingleInstance = true;
    bool mDebugKeysOn = false;
    bool mClosing = false;
    std::atomic<bool> mShutdown{false};     // read by the cursor thread
    bool mUnwindLoops = false;
    bool mShutdownRequested = false;
    bool mInSystemPopup = false;
    bool mPageFlip = true;
    // The system is a Tablet PC (the edit widgets ask): Linux names no such kind, so false.
    bool mTabletPC = false;
    std::int32_t mLoadingSteps = 0;
    std::int32_t mLoadingStepsDone = 0;
    std::uint32_t mStartTick = 0;
    std::uint32_t mMainThreadId = 0;
    bool mInitialised = false;
    bool mCommandLineRead = false;
    bool mNoSound = false;
    bool mUseFMod = false;
    std::unique_ptr<SoundManager> mSoundManager;
    // Made by the constructor over this application; the shell puts its own in its place.
    std::unique_ptr<ResourceManager> mResourceManager;
    std::unique_ptr<MusicInterface> mMusicInterface;
    bool mWindowedImpossible = false;

    // demo: whether one runs, and the recorded mouse the cursor thread reads
    bool mRecordingDemo = false;
    std::atomic<bool> mPlayingDemo{false};  // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseX{0};  // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseY{0};

    // main loop: what other threads and the display read
    std::atomic<std::int32_t> mRefreshRate{100};  // read by the cursor thread
    bool mVSyncUpdates = false;
    bool mVSyncBroken = false;
    bool mWaitForVSync = false;
    bool mSoftVSyncWait = true;
    bool mFramedWindow = true;
    std::atomic<std::uint32_t> mNextDrawTick{0};  // read by the cursor thread
    std::atomic<std::int32_t> mDrawCount{0};      // read by the cursor thread

    // loading and cursor threads
    bool mLoadingStarted = false;
    std::atomic<bool> mLoadingDone{false};        // written by the loading thread
    bool mLoaded = false;
    bool mYieldToLoader = false;
    bool mRunning = false;
    std::atomic<bool> mCursorThreadRunning{false};  // cleared by the cursor thread as it ends
    std::atomic<bool> mCursorThreadStop{false};     // read by the cursor thread
    bool mStartLoadingThread = true;

    // the parts the application owns
    DemoState mDemo;
    LoopTiming mTiming;
    WindowState mWindowState;

    // overlays and idle pause
    bool mShowPerfOverlay = false;
    std::int32_t mPerfOverlayKind = 0;   // 0 frame rate, 1 mouse coordinates
    DebugOverlay mDebugOverlay;
    IdlePause mIdlePause;                // asks the window system about its screen saver
    std::uint32_t mLastIdleCheck = 0;

    // window: what the display reads
    bool mWindowed = true;
    bool mSizeMinimized = false;

    // widgets and dialogs
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::map<std::int32_t, Dialog*> mDialogMap;   // owned once attached
    std::list<Dialog*> mDialogOrder;
    // Alt+Enter does not switch the screen mode while either is set.
    bool mScreenModeLockedWindowed = false;
    bool mScreenModeLockedFullScreen = false;

    // web pages
    bool mOpeningWebPage = false;
    bool mCloseAfterWebPage = false;
    std::string mWebPageURL;
    std::uint32_t mWebPageTick = 0;

    // deferred input
    // The window's input and state notices in arrival order: the widgets' share is acted on
    // between update steps, a derived application's screens read theirs from it too.
    InputQueue mDeferredInput;
    std::uint32_t mLastTimerTick = 0;
    std::uint32_t mLastStallTick = 0;
    std::uint32_t mLastInputTime = 0;

protected:
    // Every input event of the window procedure, after the base has taken its part (a derived
    // application hands it on to its screens).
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
    [[nodiscard]] std::string RegistryFilePath() const;
    // The image set's lock (the display's, or the application's own without a display), and
    // the set's images as they stand; walk them only while holding the lock.
    [[nodiscard]] std::unique_lock<CriticalSection> LockImageSet();
    [[nodiscard]] std::vector<MemoryImage*> ImagesNow();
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
