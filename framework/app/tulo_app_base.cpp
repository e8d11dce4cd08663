/*
 * Builds the application object, closes its run down and takes its parts apart again, with helpers
 * for the user data folder, deferred deletion, timing and the record of drawn texts. The
 * constructor publishes the object through gTuloAppBase and as the default image host, which code
 * outside the class relies on. CloseDown ends the run once, on the main thread, and saves the
 * settings; the destructor calls it first and then releases windows, dialogs, threads and images
 * in an order that keeps each part alive while others need it.
 */
#include "framework/app/tulo_app_base.h"
#include "framework/app/text_record.h"

#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "framework/sound/music_interface.h"
#include "framework/sound/sound_manager.h"
#include "framework/util/format_text.h"
#include "framework/pak/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/path_utils.h"
#include "framework/util/text_utils.h"
#include "platform/display_device.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/named_mutex.h"
#include "platform/process_paths.h"
#include "platform/user_folders.h"

#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace Tulo {

// The application constructed last, or null. A destructor clears it only if it still names that
// object.
TuloAppBase* gTuloAppBase = nullptr;

namespace {

// Guards the two strings below. The folder is a cached result, empty while it has not been worked
// out.
std::mutex gUserDataLock;
std::string gUserDataSubFolder;
std::string gUserDataFolder;

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || platform::is_directory(folder))
        return true;
    // Parents come first: for "/a/b" the call makes "/a", whose only slash is at position 0 and so
    // ends the recursion.
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // The second look accepts a folder that something else created in the meantime.
    return platform::make_directory(folder) || platform::is_directory(folder);
}

// The texts the framework's dialogs use until the game puts its own language's in their place.
const std::pair<const char*, const char16_t*> kDefaultTexts[] = {
    {"DIALOG_BUTTON_OK", u"OK"},
    {"DIALOG_BUTTON_CANCEL", u"CANCEL"},
    {"UPDATE_CHECK_TITLE", u"Update Check"},
    {"UPDATE_CHECK_BODY", u"Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", u"Up to Date"},
    {"UP_TO_DATE_BODY", u"There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", u"New Version"},
    {"NEW_VERSION_BODY",
     u"There is an update available for this product.  Would you like to visit the web site to download it?"},
};

std::uint32_t CurrentThreadId()
{
    return static_cast<std::uint32_t>(::gettid());
}

}  // namespace

void SetUserDataSubFolder(const std::string& text)
{
    const std::lock_guard lock(gUserDataLock);
    if (text != gUserDataSubFolder)
        gUserDataFolder.clear();  // computed again for the new sub-folder
    gUserDataSubFolder = text;
}

// Empty until an application exists and a sub-folder is set; an empty result is not kept, so the
// next call tries again. Only the home folder is created here, and the sub-folder is appended as
// it stands, with no slash added.
std::string GetUserDataFolder()
{
    const std::lock_guard lock(gUserDataLock);
    if (gUserDataFolder.empty() && gTuloAppBase && !gUserDataSubFolder.empty()) {
        const std::string home = platform::user_data_home();
        if (!home.empty() && MakeFolders(home))
            gUserDataFolder = home + gUserDataSubFolder;
    }
    return gUserDataFolder;
}

// Lets the sum of two bytes, at most 510, be limited by a lookup: 200 + 100 = 300 reads 255, while
// 120 reads 120.
void FillAddClampTable(std::uint8_t (&table)[512])
{
    for (int i = 0; i < 512; ++i)
        table[i] = static_cast<std::uint8_t>(i < 256 ? i : 255);
}

TuloAppBase::TuloAppBase(platform::Services& services) : mServices(services)
{
    gTuloAppBase = this;
    SetDefaultImageHost(&mImages);
    mWidgetManager = std::make_unique<WidgetManager>(&mWidgetHost);
    mWidgetManager->SetGameArea({0, 0, mWindowState.Width(), mWindowState.Height()});
    const std::string program = platform::executable_path();
    mProduct.mProductVersion = ReadProductVersion(program);
    mProduct.mWorkingFolder = PathFolder(program, false);
    mTiming.SetStartTick(Now());
    mTiming.SetLastTimeCheck(mTiming.StartTick());  // the loop's time accounting starts now
    mWindowState.SetAspectRatio(Fraction(4, 3));
    mImages.FillAddClamp();
    for (const auto& [key, text] : kDefaultTexts)
        mProduct.SetString(key, text);
    mDemo.SetStem("tuloapp");
    mDemo.SetFileName(mDemo.Stem() + ".dmo");
    mResourceHost.SetResourceManager(std::make_unique<ResourceManager>(&mResourceHost));
    mTiming.SetIdlePause(IdlePause([this] { return ScreenSaverSettingsOf(mServices.windows->screen_saver_state(), Now()); }));
}

TuloAppBase::~TuloAppBase()
{
    // Comes first because it still uses the sound, the main window and the display.
    CloseDown();
    mDisplayModes.ConfirmHardwareAcceleration();
    mDemo.SaveDemoFile();
    // Its images, fonts and sounds live in the tables and the sound manager below.
    mResourceHost.SetResourceManager(nullptr);
    mSoundLevels.SetMusicInterface(nullptr);
    mSoundLevels.SetSoundManager(nullptr);
    auto& windows = *mServices.windows;
    if (mWindowState.InvisibleWindow() != platform::no_window)
        windows.destroy_window(mWindowState.InvisibleWindow());
    mWindowState.SetInvisibleWindow(platform::no_window);
    // The handle is swapped out before the window is destroyed, so code that asks for the main
    // window meanwhile already gets no_window.
    if (const platform::WindowHandle old = mWindowState.ExchangeMainWindow(platform::no_window); old != platform::no_window)
        windows.destroy_window(old);
    for (Dialog* dialog : mDialogs.TakeAllDialogs()) {
        mWidgetManager->DetachChild(dialog);
        delete dialog;
    }
    // Goes without the depth test of ProcessDeferredDeletes: whatever is still waiting is deleted
    // now.
    mDeferredDeletes.clear();
    if (gTuloAppBase == this) {
        gTuloAppBase = nullptr;
        // The next application computes its own folder: its data home may be another.
        const std::lock_guard lock(gUserDataLock);
        gUserDataFolder.clear();
    }
    mMutex.reset();
    // CloseDown leaves this unset when called off the main thread, and the cursor thread ends only
    // once it is set; without it the join below could wait forever.
    mRunState.SetShutdown(true);
    mLoading.JoinCursorThread();
    mLoading.WaitForLoadingThread();
    // Both threads have ended by now, so neither can still be reading through the pack layer.
    mPakInterface.reset();
    // The shared images are the application's; images that outlive it forget it, and give back
    // their display textures now: once they forget the application, their deletion no longer
    // tells the display, which would free their textures again when it closes.
    mImages.DeleteSharedImages();
    for (MemoryImage* image : mImages.ImagesNow()) {
        if (mDisplayModes.Display())
            mDisplayModes.Display()->ReleaseImageTextures(image);
        image->mApp = nullptr;
    }
    mImages.ClearImageSet();
    if (GetDefaultImageHost() == &mImages)
        SetDefaultImageHost(nullptr);
    mDialogs.GiveBackMessageBoxes();
}

bool TuloAppBase::OnMainThread() const
{
    // An id of 0 means no main thread has been recorded yet, and then any thread passes.
    return mRunState.MainThreadId() == 0 || CurrentThreadId() == mRunState.MainThreadId();
}

void TuloAppBase::CloseDown()
{
    if (mRunState.MainThreadId() != 0 && CurrentThreadId() != mRunState.MainThreadId()) {
        mRunState.SetShutdownRequested(true);  // the main loop closes down on its own thread
        return;
    }
    // Makes a second call harmless, such as the destructor's after an explicit close. The flag is
    // set before OnCloseDown, so a call from inside that hook returns here too.
    if (mRunState.Shutdown())
        return;
    mRunState.SetUnwindLoops(true);
    mRunState.SetShutdown(true);
    OnCloseDown();
    // While a demo plays, the levels in force are not the player's. The saved ones go back before
    // SaveSettings below, which would otherwise see the demo's.
    if (mDemo.PlayingDemo()) {
        mSoundLevels.SetMusicLevel(mDemo.SavedMusicLevel());
        mSoundLevels.SetSfxLevel(mDemo.SavedSfxLevel());
    }
    mLoading.JoinCursorThread();  // it ends within one pass once the run is shut down
    if (mSoundLevels.GetMusicInterface())
        mSoundLevels.GetMusicInterface()->StopAllTracks();
    if (mWindowState.MainWindow() != platform::no_window)
        mServices.windows->show_window(mWindowState.MainWindow(), platform::ShowCommand::hide);
    RestoreDesktopWindows();
    // Settings that were never read must not overwrite the stored ones with starting values.
    if (mProduct.mSettingsRead)
        SaveSettings();
    mSettings.FlushRegistry();
}

void TuloAppBase::HideAndSilence()
{
    mSoundLevels.SetMusicLevel(0.0);
    if (mWindowState.MainWindow() != platform::no_window)
        mServices.windows->show_window(mWindowState.MainWindow(), platform::ShowCommand::hide);
    // Set before ApplyCursor so that the cursor is chosen for a closing application.
    mRunState.SetClosing(true);
    ApplyCursor();
}

std::string TuloAppBase::DescribeRun()
{
    const std::uint32_t seconds = (Now() - mTiming.StartTick()) / 1000;
    std::string text;
    text += "Product: " + mProduct.mProductName + "\r\n";
    text += "Version: " + mProduct.mProductVersion + "\r\n";
    // 3725 seconds give 01:02:05: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5.
    text += "Time Loaded: " + FormatText("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60) + "\r\n";
    text += std::string("Fullscreen: ") + (mWindowState.Windowed() ? "No" : "Yes") + "\r\n";
    text += "Primary ThreadId: " + FormatText("%X", mRunState.MainThreadId()) + "\r\n";
    return text;
}

void TuloAppBase::ExitNow(int code)
{
    // std::exit does not unwind the stack, so an application living there gets no CloseDown; the
    // display mode has to be undone here.
    RestoreDesktopWindows();
    std::exit(code);
}

void TuloAppBase::RestoreDesktopWindows()
{
    // The window system puts the other programs' windows back itself; the mode is ours to undo.
    if (mDisplayModes.DisplayDevices() && mDisplayModes.DisplayDevices()->display && mDisplayModes.DisplayDevices()->display->in_display_mode())
        (void)mDisplayModes.DisplayDevices()->display->restore_display_mode();
}

std::u16string AppProduct::GetString(const std::string& key, const std::u16string& defaultText) const
{
    const auto it = mStringTable.find(key);
    return it == mStringTable.end() ? defaultText : it->second;
}

void AppProduct::SetString(const std::string& key, const std::u16string& text)
{
    mStringTable[key] = text;
}

void TuloAppBase::DeleteWidgetLater(std::unique_ptr<DeferredDelete> object)
{
    // Remembers how deeply the loops were nested at the request; a null object is ignored.
    if (object)
        mDeferredDeletes.emplace_back(mTiming.LoopDepth(), std::move(object));
}

void TuloAppBase::ProcessDeferredDeletes()
{
    // An object is kept while a deeper loop than its own is running, since the code that asked may
    // still be using it further up the stack. One queued at depth 1 stays during depth 2 (1 >= 2
    // fails) and goes once the loop is back at 1.
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();)
        it = it->first >= mTiming.LoopDepth() ? mDeferredDeletes.erase(it) : std::next(it);
}

// Drops both the time since the last check and the time already owed, so a long pause is not made
// up by a burst of updates.
void TuloAppBase::ResetUpdateTimer(bool noCatchUp)
{
    mTiming.SetLastTimeCheck(Now());
    mTiming.SetPendingTime(0.0);
    if (noCatchUp)
        mTiming.SetNoCatchUpTime(1000);
}

bool TuloAppBase::RecordDrawnTexts(const std::string& path)
{
    auto record = std::make_unique<TextRecord>([this] { return static_cast<std::int64_t>(mTiming.UpdateCount()); });
    // The new record is opened before the old one is replaced, so a path that cannot be written
    // leaves the current record running.
    if (!record->Open(path))
        return false;
    mTextRecord = std::move(record);
    return true;
}

// Without a record nothing can have been lost, so the answer is true.
bool TuloAppBase::DrawnTextsKept() const { return !mTextRecord || mTextRecord->Good(); }

}  // namespace Tulo
