#pragma once
// The framework's application object: one per process, reached through gTuloAppBase. It runs
// the main window, the deferred input and the fixed-rate main loop. A derived application
// overrides the virtual operations (hooks are empty here, and protected) and calls down to the
// base where it extends one. The platform services it runs on (clock, windows) belong to the
// entry point and outlive the object.
//
// Its public face is small: the run (Initialise, RunLoop, CloseDown, the window procedure), the
// screen mode and cursors, the message box and the clipboard. Each other job is a part it owns,
// reached by reference: Images() (the image set and shared images), Resources() (the resource
// manager and what it asks), SoundLevels(), DisplayModes() (starting the display, its modes,
// screen captures), Dialogs() (dialogs by id, its own modal boxes, web pages), Demo() (recording
// and playback), Timing(), Window(), Product() (names and the text table), RunState(),
// Loading() (the loading and cursor threads) and Settings() (the settings store and the command
// line). Each part keeps its state private behind its methods, but for Product(), plain data the
// program that makes the application fills; what the parts ask of the object in turn is public
// and listed together.

#include "framework/util/buffer.h"
#include "framework/app/app_dialogs.h"
#include "framework/app/app_display_host.h"
#include "framework/app/app_display_modes.h"
#include "framework/app/app_images.h"
#include "framework/app/app_loading.h"
#include "framework/app/app_product.h"
#include "framework/app/app_resource_host.h"
#include "framework/app/app_run_state.h"
#include "framework/app/app_settings.h"
#include "framework/app/app_sound_levels.h"
#include "framework/app/app_widget_host.h"
#include "framework/util/critical_section.h"
#include "framework/app/debug_overlay.h"
#include "framework/app/loop_timing.h"
#include "framework/app/window_state.h"
#include "framework/app/app_demo.h"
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
#include "platform/platform_fwd.h"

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
class TextRecord;
class TuloAppBase;
extern TuloAppBase* gTuloAppBase;

// The sub-folder text below the user's application-data folder (the game stores
// "\Company\Product\Publisher\"). A different text drops the folder computed before.
void SetUserDataSubFolder(const std::string& text);
// The user's application-data folder followed by the sub-folder text; empty (and computed
// again at the next call) while no application object exists or the sub-folder is not set.
[[nodiscard]] std::string GetUserDataFolder();

// The name of the mutex that keeps one instance of a product running per user data folder: the
// product name and "Mutex". Its lock file lies in that folder ("KovraMutex.lock").
[[nodiscard]] std::string InstanceMutexName(const std::string& productName);
// The exit code of a start that found another instance running with its data folder.
constexpr int kExitRunningTwice = 3;
// The exit code of a start that could not lock its data folder.
constexpr int kExitUnlockable = 1;

// What the screen saver's filter makes of a window event: nothing (it takes its usual way), a
// system command the screen saver keeps to itself, a pointer move (enough of them end it), a
// press or a key, a close request, the window's loss of the activation (each ends it).
enum class SaverInput { other, swallowed, move, press, close, deactivation };

// Something queued for deletion once the loop level that queued it has ended.
class DeferredDelete {
public:
    virtual ~DeferredDelete() = default;
};

class TuloAppBase : public ButtonListener, public DialogListener {
    // The crash handler asks for the run's description and the report's extras.
    friend class CrashHandler;

    // The parts come first: made before and destroyed after every member that uses them.
    AppDisplayModes mDisplayModes{*this};
    AppDialogs mDialogs{*this};
    AppImages mImages{*this};
    AppResourceHost mResourceHost{*this};
    AppSoundLevels mSoundLevels{*this};
    AppDemo mDemo{*this};
    AppTiming mTiming;
    AppWindow mWindowState;
    AppProduct mProduct;
    AppRunState mRunState;
    AppLoading mLoading{*this};
    AppSettings mSettings{*this};
    // What the display and the widgets ask of the application.
    AppDisplayHost mDisplayHost{*this};
    AppWidgetHost mWidgetHost{*this};

public:
    explicit TuloAppBase(platform::Services& services);
    ~TuloAppBase() override;
    TuloAppBase(const TuloAppBase&) = delete;
    TuloAppBase& operator=(const TuloAppBase&) = delete;

    // --- the run, as the entry point drives it ---
    virtual void Initialise();
    virtual void RunLoop();
    virtual void CloseDown();
    // The window procedure of the main window and the message window, in two halves: the
    // system's messages that are no input (paint, destroy, system commands ...), and the typed
    // input and state events of the windows, which wait on the input queue for the loop. A
    // derived application subclasses the window by overriding them and passing what it does not
    // keep to the base.
    virtual std::intptr_t MainWindowProc(const platform::WindowMessage& message);
    virtual void MainWindowInput(const InputEvent& input);
    // An event of the window system, to the half it belongs to.
    void DispatchWindowEvent(const platform::WindowEvent& event);
    // The main window's title: the windows made from now on carry it, and the one that stands
    // shows it at once.
    void TitleWindow(std::u16string title);

    // --- display mode and cursors (display_modes.cpp) ---
    virtual void SwitchScreen(bool windowed, bool use3D, bool force);
    // A display on a window and devices of the caller's own, for a tool that runs no Initialise:
    // the window becomes the main window and the display starts on it, in 3D or not; a display
    // result code.
    int StartDisplayOn(platform::WindowHandle window, platform::DisplayDevice* device, platform::Direct3DDevice* device3D,
                       bool use3D);
    [[nodiscard]] bool IsDisplay3D() const;
    void SetCursorKind(int kind);
    [[nodiscard]] int GetCursorKind() const { return mDisplayModes.CursorKind(); }
    void SetCustomCursorsEnabled(bool enabled);

    // A message box with Windows message-box style bits; the pressed button's id. Logged first;
    // drawn in the game window once it draws (main thread only), else the system's box
    // (SystemMessageBox). A box nobody can answer (an unattended run, a played demo) is written
    // to the debug output and answered at once with its default button. In screen-saver mode
    // the text goes to "ScrError.txt" and the answer is OK.
    virtual int ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags);

    // --- the record of drawn texts (text_record.h) ---
    // From now on every text the fonts draw goes to the file, a line each; false when the file
    // cannot be written. DrawnTextsKept: false once a line could not be written.
    [[nodiscard]] bool RecordDrawnTexts(const std::string& path);
    [[nodiscard]] bool DrawnTextsKept() const;

    // --- clipboard (UTF-16 here, UTF-8 on the system's clipboard; passed through demos) ---
    virtual void PutClipboardText(const std::u16string& text);
    [[nodiscard]] virtual std::u16string ReadClipboardText();

    // The parts the application owns, each with its own job.
    [[nodiscard]] AppImages& Images() { return mImages; }
    [[nodiscard]] AppResourceHost& Resources() { return mResourceHost; }
    [[nodiscard]] AppSoundLevels& SoundLevels() { return mSoundLevels; }
    [[nodiscard]] const AppSoundLevels& SoundLevels() const { return mSoundLevels; }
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
    [[nodiscard]] AppProduct& Product() { return mProduct; }
    [[nodiscard]] const AppProduct& Product() const { return mProduct; }
    [[nodiscard]] AppRunState& RunState() { return mRunState; }
    [[nodiscard]] const AppRunState& RunState() const { return mRunState; }
    [[nodiscard]] AppLoading& Loading() { return mLoading; }
    [[nodiscard]] AppSettings& Settings() { return mSettings; }

    // The faces the application hands its display and its widget manager.
    [[nodiscard]] DisplayHost& AsDisplayHost() { return mDisplayHost; }
    [[nodiscard]] WidgetHost& AsWidgetHost() { return mWidgetHost; }

    [[nodiscard]] platform::Services& Services() { return mServices; }
    [[nodiscard]] std::uint32_t Now() const { return mServices.clock->now_ms(); }

    // The widget tree the application's window input goes to and that draws its frame.
    [[nodiscard]] WidgetManager* GetWidgetManager() const { return mWidgetManager.get(); }

    // --- what the application's parts ask of it ---
    // The widgets' modal loops: one pass of the loop step.
    virtual bool PumpStep(bool* updated);
    // The loading part: the loading work, on the loading thread (empty in the base), and the
    // cursor thread's loop.
    virtual void LoadingWork() {}
    void CursorThreadLoop();
    // The settings part: one parameter of the command line.
    virtual void ApplyCommandLineParam(const std::string& name, const std::string& value);
    // The demo part: applies the pending record of the played demo.
    void ApplyDemoRecord();
    // The display part: the display-mode record of a demo, whether 3D ran without errors, and the
    // widget tree's drawing into the display's frame picture: it is dropped before the display
    // deletes it and the new one handed over (the whole tree redrawn) after every rebuild.
    // Nothing changes when the application gave the widgets a picture of its own.
    void RecordDisplayMode();
    [[nodiscard]] bool Is3DErrorFree() const;
    void DropFrameImageFromWidgets();
    void GiveFrameImageToWidgets();
    // The dialogs part: the application's fatal boxes, the end of the process (the desktop's
    // display mode given back first), a web page that did not open, the dialogs' coming and
    // going (RemoveDialog: false when no dialog has the id; destroy deletes it once the loop
    // level has ended), and the popup boxes' loop: while a box of the application's own runs,
    // the main window's input goes to the widgets at once, not to the queue and never to the
    // screens (DeliverPopupEvent: false when the event ends the popup); what is dirty is drawn
    // and shown (PresentFrame recovers a lost display).
    virtual void ShowFatalW(const std::u16string& text);
    virtual void ShowFatalA(const std::string& text);
    [[noreturn]] void ExitNow(int code);
    virtual void OnWebPageFailed(const std::string& url);
    virtual bool RemoveDialog(int id, bool removeFromWidgets, bool destroy);
    virtual void OnModalDialogOpened(Dialog* dialog) {}
    virtual void EnterSystemPopup();
    virtual void LeaveSystemPopup();
    bool DeliverPopupEvent(const platform::WindowEvent& event);
    virtual bool DrawDirtyWidgets();
    virtual void PresentFrame(const Rect* area);

protected:
    // Reached only by the application itself, what derives from it and the crash handler.

    // --- what a crash report takes from the run (the crash handler asks) ---
    virtual void HideAndSilence();
    [[nodiscard]] virtual std::string DescribeRun();
    // A file to attach to an uploaded crash report (empty: none), and extra fields of its form.
    [[nodiscard]] virtual std::string GetCrashAttachmentFile() { return {}; }
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) {}

    // --- main loop ---
    virtual bool StepTimed(bool allowSleep);
    virtual void StepOnce();
    virtual bool StepFrame();
    virtual void OnRunEnded() {}
    virtual bool DrawFrame();
    virtual void RunUntilQuit();
    virtual bool ProcessStep();
    void ProcessDeferredDeletes();
    // Forgets the time not yet consumed; with noCatchUp the next second is not caught up.
    void ResetUpdateTimer(bool noCatchUp);
    // Queues an object for deletion when the current loop level ends (takes ownership).
    virtual void DeleteWidgetLater(std::unique_ptr<DeferredDelete> object);
    virtual void StepFraction(float fraction);
    void AccumulateElapsedTime();

    // --- window and deferred input ---
    virtual void MakeMainWindow();
    virtual void ExitIfRunningTwice();
    // A lock on the data folder that cannot be taken (why: the system's reason): the run would
    // write unguarded, so it ends before writing anything.
    virtual void ExitIfUnlockable(const std::string& why);
    // Takes the one-instance lock in the product's data folder, once per run, before anything of
    // the user's is written; a second instance goes to ExitIfRunningTwice, a lock that cannot be
    // taken to ExitIfUnlockable. Without a data folder the lock lies in the runtime folder.
    void LockDataFolder();
    // The user's data home, the company and the product ("<home>/Company/Product/"); empty
    // without a home.
    [[nodiscard]] std::string ProductDataFolder() const;
    // Processes queued messages, all or only the first; true when messages remain.
    bool ProcessDeferredInput(bool oneOnly);
    virtual void OnGainFocus() {}
    virtual void OnLoseFocus() {}
    // Developer keys: the base's keys are F2 performance timer, F3 overlay, F8 video statistics
    // and the 3D switch, F10 single step and slow motion, F11 screenshots and the image dump.
    virtual bool HandleDebugKey(std::uintptr_t key);
    virtual void RaiseMainWindow(std::uintptr_t wparam, std::intptr_t lparam);
    virtual void OnCloseRequest() {}
    [[nodiscard]] virtual bool IsMainWindowEnabled() const { return !mWindowState.WindowDisabled(); }
    void RecomputeFocus();
    void ClearKeyStates();
    virtual bool HandleDebugKeyMods(std::uintptr_t key, bool ctrl, bool alt) { return false; }

    // --- display ---
    virtual void ApplyCursor();
    [[nodiscard]] bool Has3DNotFailed() const;
    // --- screenshots and the image dump (screenshots.cpp) ---
    // Saves what the screen shows as "_screenshots/image<N>.png" below the data folder.
    void TakeScreenshot();
    // Writes every image of the set, a thumbnail of each and "imagelist.html" into "_dump".
    void DumpImages();
    // The message box of display and texture statistics.
    void ShowVideoStats();

    // --- settings and the command line ---
    virtual void SaveSettings();
    virtual void LoadSettings();
    // The largest number n of the files stem + n + ".dmo"; with deleteOldest and at least
    // `keep` of them, the one with the smallest number is deleted first. 0 when none exists.
    int ScanDemoFiles(const std::string& stem, int keep, bool deleteOldest);

    // --- loading and cursor threads ---
    virtual void OnLoadingDone() {}
    // --- overlays and idle pause ---
    // Pauses updates and drawing while the user is away (windowed, not a screen saver).
    void CheckIdleForScreenSaver(std::uint32_t now);
    // Draws the overlay's boxes into the bottom-right corner of the frame about to be presented.
    void DrawPerfOverlay();

    // --- start-up and close-down ---
    // The last step of Initialise: the window, the display and the sound stand.
    virtual void OnInitHookA() {}
    virtual bool OnInitQuery(const std::string& workingFolder) { return false; }
    virtual void OnCloseDown() {}
    // The product version of a program file: empty, as Linux program files carry no version
    // resource (the game names its version in Product()).
    [[nodiscard]] virtual std::string ReadProductVersion(const std::string& path) { return {}; }
    // Gives the desktop its display mode back when the program changed it (full screen).
    void RestoreDesktopWindows();

    // --- dialogs, message boxes and web pages (dialogs.cpp, web_pages.cpp) ---
    virtual void OnWebPageOpened(const std::string& url);
    // Dialog buttons 1000 and 1001 reach the button handlers as the dialog id + 2000 and + 3000.
    void DialogButtonDown(int dialogId, int buttonId) override;
    void DialogButtonClicked(int dialogId, int buttonId) override;
    // A new dialog without images (owned by the caller until attached).
    virtual Dialog* CreateDialogObject(int id, bool modal, const std::u16string& title, const std::u16string& text,
                                       const std::u16string& footer, int buttonMode);
    // One line "text HH:MM:SS ticks" in "ScrError.txt" (replaced by the first line of a run).
    virtual void AppendScreensaverError(const std::string& text);
    virtual void OnModalDialogClosed(Dialog* dialog) {}
    // Whether a person can answer a box now: not in an unattended run nor while a demo plays.
    [[nodiscard]] bool SomeoneAnswersBoxes() const { return !mRunState.Unattended() && !mDemo.PlayingDemo(); }
    // The box of the system behind the application's own (UTF-8 texts): the window system's
    // once the application took the boxes over, else the process-wide one (platform::message_box).
    int SystemMessageBox(const std::string& text, const std::string& title, std::uint32_t flags);
    [[nodiscard]] bool OnMainThread() const;
    // --- demo playback dialogs (demo_dialogs.cpp) ---
    // The jump-to-time dialog; its result.
    int AskJumpTime();
    // The markers still ahead; a double click on one jumps there.
    void ShowDemoMarkerList();

    // The one way input goes on from the loop, live or played from a demo's records: the widget
    // tree first (FeedWidgets: pointer, wheel, keys and characters; a key press a text field
    // takes is marked kTypedIntoField), then the layers above (OnInputDelivered), which hear
    // every event the framework did not use up, as the widgets left it.
    void DeliverInput(InputEvent input);
    void FeedWidgets(InputEvent& input);
    virtual void OnInputDelivered(const InputEvent& input) {}
    // Where the loop reaches the widget tree (widget_input.cpp): advance one update (true when
    // anything changed), advance by a fraction of an update, draw what is dirty (true when
    // anything was drawn).
    virtual bool UpdateWidgets();
    virtual void UpdateWidgetsFraction(float fraction);
    virtual void WidgetMarkAllDirty();
    // Whether a key is held, as the widget manager's key table tells.
    virtual bool IsKeyHeld(std::uint32_t key) const;
    // The display's software cursor: where it was drawn last (false while unknown), the position
    // for the next present, and the position to show at once, before the next frame
    // (cursor_thread.cpp).
    virtual bool CursorDrawnPosition(int& x, int& y);
    virtual void StoreCursorPosition(int x, int y);
    virtual void SetCursorPosNow(int x, int y);

    platform::Services& mServices;

private:
    std::unique_ptr<WidgetManager> mWidgetManager;
    DebugOverlay mDebugOverlay;
    std::uint32_t mLastIdleCheck = 0;

    // Makes the display (its 3D flag from the stored choice) and starts it for the new main
    // window; false when a switch to another screen mode took over or 3D was abandoned.
    bool StartDisplay();
    void ActOnDeferredInput(const InputEvent& input);
    // The application base's keys (developer_keys.h): true when the press was used up.
    bool HandleKeyDown(const InputEvent& input);
    // Shift, Ctrl and Alt held now, as key-table modifier bits.
    [[nodiscard]] unsigned HeldModifiers() const;
    void CheckTimer();
    void CheckBrokenVSync(std::uint32_t start);
    // The updates a vsync-paced frame owes beyond the one just run, then the fraction left; with
    // countSinceDraw each counts towards the next forced draw.
    void StepVSyncFrames(float updatesPerFrame, bool countSinceDraw);
    void HandlePlaybackCharacter(std::uintptr_t character);
    // The web page watch of the timer check.
    void CheckWebPage(std::uint32_t now);
    // In screen-saver mode: input ends the program. A result means the event was handled.
    std::optional<std::intptr_t> ScreenSaverFilter(SaverInput what, platform::WindowHandle window);

    std::unique_ptr<platform::NamedMutex> mMutex;  // held while this instance runs
    std::unique_ptr<PakInterface> mPakInterface;    // the process's pack layer, made at start-up
    std::unique_ptr<TextRecord> mTextRecord;  // while --texts records
    std::list<std::pair<std::int32_t, std::unique_ptr<DeferredDelete>>> mDeferredDeletes;
    std::uint8_t mHeldMouseButtons = 0;  // bit 0 left, 1 right, 2 middle
    bool mScreensaverErrorWritten = false;  // "ScrError.txt" was started in this run
    // The process-wide box handler before TakeOverMessageBoxes, put back when the object goes.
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
