/*
 * Runs whole applications against headless platform services and checks what Initialise leaves
 * behind: windows, settings, the data folder, the pack layer, the second-instance check and the
 * choice between window and full screen. A test sets the product, title and size on a StartApp
 * first, because Initialise acts on them. The services belong to the fixture, so several
 * applications in one test meet on the same window system.
 */
#include "framework/testing/start_up_fixture.h"
#include "framework/testing/test_app.h"

#include "framework/util/application_data_folder.h"

#include "base/files/pak_interface.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class StartApp : public Tulo::testing::TestApp {
public:
    explicit StartApp(platform::HeadlessServices& headless) : TestApp(headless)
    {
        Product().RunInsideAnotherProgram();  // not the test program's arguments nor its folder
        Product().mProductName = "KovraStartTest";
    }
    // Counts the call and returns, so a test can carry on with both applications alive and read 0
    // or 1 afterwards.
    void ExitIfRunningTwice() override { ++second_instance; }
    int second_instance = 0;
};

using StartupFixture = Tulo::testing::StartUpFixture;

TEST_F(StartupFixture, MakesTheWindowsAndReadsTheSettings)
{
    StartApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Start";
    app.TitleWindow(u"Kovra");
    app.Initialise();
    EXPECT_TRUE(app.RunState().Initialised());
    EXPECT_TRUE(app.Product().mSettingsRead);
    EXPECT_NE(app.Window().InvisibleWindow(), platform::no_window);
    ASSERT_NE(app.Window().MainWindow(), platform::no_window);
    EXPECT_EQ(headless.windows.title(app.Window().MainWindow()), u"Kovra");
    app.TitleWindow(u"Kovra: renamed");  // the standing window shows a new title at once
    EXPECT_EQ(headless.windows.title(app.Window().MainWindow()), u"Kovra: renamed");
    EXPECT_EQ(app.second_instance, 0);
    // The relative demo file name now lies in the product's data folder.
    EXPECT_EQ(app.Demo().FileName(), (home / "data").string() + "/" + app.Product().mCompanyName + "/KovraStartTest/tuloapp.dmo");
}

TEST_F(StartupFixture, PackLayerLivesAsLongAsTheApplication)
{
    // Nothing may be registered beforehand, or the check inside the block would pass on an older
    // layer.
    ASSERT_EQ(kovra::registered_pak_interface(), nullptr);
    {
        StartApp app(headless);
        app.Initialise();
        EXPECT_NE(kovra::registered_pak_interface(), nullptr);
    }
    EXPECT_EQ(kovra::registered_pak_interface(), nullptr);
}

TEST_F(StartupFixture, SecondInstanceWithTheSameDataFolderHandsOver)
{
    StartApp first(headless);
    first.Initialise();
    {
        // Another user's (or test's) data folder shares no file with the running instance.
        const platform::testing::ScopedEnvironment other{"KOVRA_DATA_HOME", (home / "other").string()};
        // Destroyed before the environment override above, so it also closes down under its own
        // data folder.
        StartApp beside(headless);
        beside.Initialise();
        EXPECT_EQ(beside.second_instance, 0);
    }
    // The override is gone and first is still alive, so both now resolve to the same data folder.
    StartApp second(headless);
    second.Initialise();
    EXPECT_EQ(first.second_instance, 0);
    EXPECT_EQ(second.second_instance, 1);
}

TEST_F(StartupFixture, AWindowThatDoesNotFitStartsInFullScreen)
{
    const struct {
        // A client area exactly as large as the room left does not fit: height 738 goes to full
        // screen while 737 stays a window, and width 1024 is refused even at height 700.
        int width, height;
        bool windowed;
    } cases[] = {{1024, 768, false}, {1024, 700, false}, {800, 600, true}, {1000, 738, false}, {1000, 737, true}};
    headless.windows.set_work_area({0, 0, 1024, 760});  // a caption of 22 leaves 738 for the client
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height);
        StartApp app(headless);
        // The product name is part of the data folder's path, so each size gets a folder of its
        // own.
        app.Product().mProductName = "KovraFit" + std::to_string(c.width) + "x" + std::to_string(c.height);
        app.Window().SizeDrawingArea(c.width, c.height);
        app.Initialise();
        EXPECT_EQ(app.Window().Windowed(), c.windowed);
        EXPECT_EQ(app.Window().WindowedImpossible(), !c.windowed);
        EXPECT_EQ(app.Window().FramedWindow(), c.windowed);
    }
}

}  // namespace
