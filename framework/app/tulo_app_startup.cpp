// The framework's layer of start-up: settings, the per-user data folder, the command line,
// the working folder, random seeds, the message window and the main window.
#include "framework/app/tulo_app_base.h"

#include "framework/util/application_data_folder.h"
#include "framework/util/mersenne_random.h"
#include "framework/pak/pak_interface.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/files/replace_file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/named_mutex.h"
#include "platform/process_paths.h"
#include "platform/random.h"
#include "platform/user_folders.h"

#include <unistd.h>

namespace Tulo {

namespace {

bool IsAbsoluteDemoName(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return true;
    return name.size() >= 2 && (name[1] == ':' || (name.size() >= 3 && name[2] == '\\'));
}

}  // namespace

std::string InstanceMutexName(const std::string& productName)
{
    return productName + "Mutex";
}

std::string TuloAppBase::ProductDataFolder() const
{
    const std::string home = platform::user_data_home();
    if (home.empty())
        return {};
    return home + "/" + mProduct.mCompanyName + "/" + mProduct.mProductName + "/";
}

void TuloAppBase::LockDataFolder()
{
    if (mMutex && mMutex->held())
        return;
    mMutex = std::make_unique<platform::NamedMutex>();
    const std::string folder = ProductDataFolder();
    const std::string name = InstanceMutexName(mProduct.mProductName);
    const platform::NamedMutex::Result result = folder.empty() ? mMutex->create(name) : mMutex->create_in(folder, name);
    if (result == platform::NamedMutex::Result::already_exists)
        ExitIfRunningTwice();
    else if (result == platform::NamedMutex::Result::failed)
        ExitIfUnlockable(platform::error_text(platform::last_error()));
}

void TuloAppBase::Initialise()
{
    mRunState.SetMainThreadId(static_cast<std::uint32_t>(::gettid()));
    if (mRunState.Shutdown())
        return;
    LoadSettings();

    // The per-user data folder of this product; a relative demo file name goes inside it.
    if (const std::string folder = ProductDataFolder(); !folder.empty()) {
        SetApplicationDataFolder(folder);
        if (!IsAbsoluteDemoName(mDemo.FileName()))
            mDemo.SetFileName(ApplicationDataFolder() + mDemo.FileName());
    }
    if (!mProduct.mCommandLineRead)
        mSettings.ReadCommandLine();
    if (mRunState.ScreenSaverMode())
        mProduct.mSingleInstance = false;
    if (!OnInitQuery(mProduct.mWorkingFolder) && !mProduct.mWorkingFolder.empty())
        (void)platform::set_current_directory(mProduct.mWorkingFolder);

    // The pack layer over the data in the current folder, with "main.pak" when it is there.
    if (!kovra::registered_pak_interface())
        mPakInterface = std::make_unique<PakInterface>();
    if (mPakInterface && platform::exists("main.pak"))
        mPakInterface->AddPack("main.pak");

    // One running instance per product and user data folder: a second one hands over and ends.
    // Runs with other data folders (other users, tests) share no file and may run side by side.
    LockDataFolder();

    mProduct.mRandomSeed = Now();
    SeedRandom(mProduct.mRandomSeed);
    if (mDemo.PlayingDemo()) {
        std::string error;
        if (!mDemo.LoadDemoFile(&error)) {
            mDemo.SetPlayingDemo(false);
            if (error.find(mDemo.FileName()) == std::string::npos)
                error += "\n" + mDemo.FileName();  // said with the file it is about
            ShowFatalA(error);
            ExitNow(1);
        }
    }
    if (mDemo.RecordingDemo())
        kovra::remove_stale_temporary(mDemo.FileName());  // left by a run stopped while saving it
    // The game's own generator starts from the run's seed too, so a played demo draws the
    // recorded numbers (a fresh tick count here would differ from the recording's).
    platform::srand(mProduct.mRandomSeed);

    auto& windows = *mServices.windows;
    platform::WindowOptions hidden;
    hidden.title = mWindowState.WindowTitle();
    hidden.client_width = 0;
    hidden.client_height = 0;
    hidden.framed = false;
    mWindowState.SetInvisibleWindow(windows.create_window(hidden));

    // A window that does not fit the desktop starts in full screen.
    if (mWindowState.Windowed() && !mWindowState.ChangeDesktopMode()) {
        const platform::ScreenRect work = windows.work_area();
        const platform::ScreenRect outer = windows.outer_rect_for_client({0, 0, mWindowState.Width(), mWindowState.Height()}, true);
        const int fullScreenClientWidth = work.width();
        const int fullScreenClientHeight = work.height() - (outer.height() - mWindowState.Height() - (outer.width() - mWindowState.Width()) / 2);
        if (mWindowState.Width() >= fullScreenClientWidth || mWindowState.Height() >= fullScreenClientHeight) {
            mWindowState.SetWindowed(false);
            mWindowState.SetWindowedImpossible(true);
        }
    }
    MakeMainWindow();
    // The display's set-up records the display mode; a run without a display records it here,
    // so that a played demo always starts with it.
    if (!mDisplayModes.Display())
        mDemo.RecordDemoDisplayMode();
    mDemo.TakeDemoDisplayMode();
    mDemo.EndIfDamaged();
    mSoundLevels.StartSound();
    OnInitHookA();
    mSettings.FlushRegistry();  // the start-up's settings, in one rewrite
    mRunState.SetInitialised(true);
}

void TuloAppBase::ExitIfRunningTwice()
{
    // FIXME: the running instance is not brought to the front: windows of another process
    // cannot be sent a message here. So this start did not show the game: it ends as failed.
    if (!mProduct.mSingleInstance)
        return;
    kovra::error_log << "another " << mProduct.mProductName << " is running with the data folder \""
                     << ProductDataFolder() << "\": this start ends" << std::endl;
    ExitNow(kExitRunningTwice);
}

void TuloAppBase::ExitIfUnlockable(const std::string& why)
{
    kovra::error_log << "the data folder \"" << ProductDataFolder() << "\" of " << mProduct.mProductName
                     << " cannot be locked: " << why << ": this start ends" << std::endl;
    ExitNow(kExitUnlockable);
}

}  // namespace Tulo
