// The 3D acceptance test run on the program's own 3D device through the display's start.

#include "framework/display/direct3d_tester.h"

#include "framework/display/display_interface.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/display_test_fixture.h"
#include "platform/registry_store.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Tulo::D3DTester;
using Tulo::DDInterface;

// The settings' folder of one test. A base before the display's, so that it outlives the
// application: the application writes its settings as it ends, and a folder removed before that
// was made again and left behind under the temporary folder.
struct ConfigHome {
    platform::testing::TempDir home;
    // Declared after home because it takes its path, and so destroyed before the folder is.
    platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", home.path().string()};
};

struct Tester3DFixture : ConfigHome, Tulo::testing::DisplayFixture {

    // The registry key and the choice to let the 3D test decide are set here, before a test starts
    // its first display, since the start reads stored results and decides about 3D.
    Tester3DFixture()
    {
        app.Product().mRegistryKey = "Kovra\\Test3D";
        app.DisplayModes().LetThe3DTestDecide();
    }
    // A display started as the application starts it, with the 3D test deciding.
    int Start(DDInterface& d) { return d.Init(window, true); }
    // An empty optional means the value is missing, which a test can tell apart from a stored
    // empty text.
    std::optional<platform::RegistryValue> Stored(const char* name) { return app.Settings().Registry()->read("Test3D", name); }
};

// The current folder moved for one scope (the list files are read from it).
class ScopedFolder {
public:
    // The old folder is read in the initialiser, before the change in the body. The current folder
    // belongs to the whole process, so the destructor must put it back for later tests.
    explicit ScopedFolder(const std::filesystem::path& to) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(to);
    }
    ~ScopedFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

TEST_F(Tester3DFixture, TheOwnDevicePassesEveryBlendTestAndSwitches3DOn)
{
    for (const auto& format : {platform::PixelFormat::xrgb8888(), platform::PixelFormat::rgb565()}) {
        device.set_desktop_format(format);
        // Without the stored version the test has to run again; otherwise the second format would
        // reuse the first one's pass and mFirstRun would be false.
        app.Settings().Registry()->erase("Test3D", "Version");
        DDInterface d{&app.AsDisplayHost(), &device, &device3D};
        ASSERT_EQ(Start(d), DDInterface::RESULT_OK) << d.ErrorText();
        ASSERT_NE(d.mTester, nullptr);
        EXPECT_EQ(d.mTester->mFailureReason, "");
        EXPECT_EQ(d.mTester->mWarning, "");
        EXPECT_TRUE(d.mTester->mFirstRun);
        EXPECT_TRUE(d.Is3D());
        // The alpha-modulated and clipping scenes were the last: stripes at the left edge.
        EXPECT_EQ(d.mTester->mImage.At(0, 0) & 0xFFFFFF, 0u);
        // This is the green byte. The limit is below 0xFF because 16-bit formats lose low bits:
        // full 6-bit green moved to the top of its byte is 0xFC.
        EXPECT_GE((d.mTester->mImage.At(1, 0) >> 8) & 0xFF, 0xF8u);
    }
}

// The first display runs the test and stores its pass. The unchanged draw count proves that the
// second one took the stored result. Raising the video memory threshold then makes that result
// unusable, and the draw count grows again.
TEST_F(Tester3DFixture, AStoredPassIsReusedWithoutDrawing)
{
    {
        DDInterface first{&app.AsDisplayHost(), &device, &device3D};
        ASSERT_EQ(Start(first), DDInterface::RESULT_OK);
    }
    ASSERT_TRUE(Stored("Version"));
    // A single zero byte is a text with nothing before its terminator: no failure was recorded.
    EXPECT_EQ(Stored("FailureReason")->data, std::vector<std::uint8_t>{0});
    const int drawsBefore = device3D.draw_calls();
    {
        DDInterface second{&app.AsDisplayHost(), &device, &device3D};
        ASSERT_EQ(Start(second), DDInterface::RESULT_OK);
        EXPECT_FALSE(second.mTester->mFirstRun);
        EXPECT_EQ(device3D.draw_calls(), drawsBefore);
    }

    // Other thresholds: the stored result does not apply, the test runs again.
    Tulo::testing::AppPartsAccess::SetMinVideoMemory(app.DisplayModes(), 32);
    DDInterface third{&app.AsDisplayHost(), &device, &device3D};
    ASSERT_EQ(Start(third), DDInterface::RESULT_OK);
    EXPECT_TRUE(third.mTester->mFirstRun);
    EXPECT_GT(device3D.draw_calls(), drawsBefore);
}

TEST_F(Tester3DFixture, AStoredFailureMakesTheTestRunAgain)
{
    {
        DDInterface first{&app.AsDisplayHost(), &device, &device3D};
        ASSERT_EQ(Start(first), DDInterface::RESULT_OK);
    }
    const std::string failure = "Alpha blend Not Supported";
    // Overwrites the stored pass by hand. The + 1 includes the terminating zero in the registry
    // data.
    ASSERT_TRUE(app.Settings().Registry()->write("Test3D", "FailureReason", platform::reg_sz,
                                      std::vector<std::uint8_t>(failure.c_str(), failure.c_str() + failure.size() + 1)));
    DDInterface second{&app.AsDisplayHost(), &device, &device3D};
    ASSERT_EQ(Start(second), DDInterface::RESULT_OK);
    // The new run passes and replaces the stored failure, so one bad result does not keep 3D off
    // for good.
    EXPECT_EQ(second.mTester->mFailureReason, "");
    EXPECT_EQ(Stored("FailureReason")->data, std::vector<std::uint8_t>{0});
}

// With neither format the test fails. With 4444 alone it passes with a warning, yet 3D still stays
// off because this is a first run.
TEST_F(Tester3DFixture, TextureFormatsTheDeviceLacks)
{
    const struct {
        const char* name;
        int formats;
        const char* failure;
        const char* warning;
    } cases[] = {
        {"neither 8888 nor 4444", platform::texture_r5g6b5, "A4R4G4B4 and A8R8G8B8 texture formats not supported.",
         "A8R8G8B8 texture format not supported."},
        {"4444 only: drawn with it", platform::texture_a4r4g4b4, "", "A8R8G8B8 texture format not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Direct3DCaps caps;
        caps.texture_formats = c.formats;
        device3D.set_caps(caps);
        // Makes every case a first run, so no case sees the result of the one before.
        app.Settings().Registry()->erase("Test3D", "Version");
        DDInterface d{&app.AsDisplayHost(), &device, &device3D};
        ASSERT_EQ(Start(d), DDInterface::RESULT_OK);
        EXPECT_EQ(d.mTester->mFailureReason, c.failure);
        EXPECT_EQ(d.mTester->mWarning, c.warning);
        EXPECT_FALSE(d.Is3D()) << "a failure, or a first run with a warning, keeps 3D off";
    }
}

TEST_F(Tester3DFixture, ListFilesDecideWhichCardsAreSupported)
{
    platform::testing::TempDir folder;
    // Declared after folder, so the current folder is moved back before the temporary one is
    // removed.
    ScopedFolder here(folder.path());
    D3DTester tester;
    tester.mDriverYear = 2001;
    EXPECT_TRUE(tester.IsCardSupported("ATI Radeon 9200")) << "a known maker without list files";
    EXPECT_FALSE(tester.IsCardSupported("Acme 3D"));
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // next check.
    std::ofstream(folder.path() / "vhw.dat") << "  acme  \n\nRadeon\n";
    EXPECT_TRUE(tester.IsCardSupported("Acme 3D"));
    std::ofstream(folder.path() / "vhwb.dat") << "radeon\n";
    EXPECT_FALSE(tester.IsCardSupported("ATI Radeon 9200")) << "refused even though accepted";
}

// With both switches off no tester is created, and 3D stays off although a 3D device is given.
TEST_F(Tester3DFixture, NothingRunsUnlessTheApplicationAsks)
{
    Tulo::testing::AppPartsAccess::SetAuto3D(app, false);
    Tulo::testing::AppPartsAccess::SetTest3D(app.DisplayModes(), false);
    DDInterface d{&app.AsDisplayHost(), &device, &device3D};
    ASSERT_EQ(Start(d), DDInterface::RESULT_OK);
    EXPECT_EQ(d.mTester, nullptr);
    EXPECT_FALSE(d.Is3D());
}

}  // namespace
