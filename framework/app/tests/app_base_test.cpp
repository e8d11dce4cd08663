/*
 * Checks the application base through a headless test application: the text that describes a run,
 * the loading fraction, the global application pointer, small helpers of its parts, and the user
 * data folder. Most state is put in place directly, through AppPartsAccess or public fields, so
 * the results can be checked without a real load or a real clock. The application pointer and the
 * user data sub-folder are shared by the whole process. Each application object therefore ends
 * with its test, block or loop turn, and the folder tests set the sub-folder themselves before
 * relying on it.
 */
#include "framework/testing/test_app.h"

#include "framework/util/fraction.h"
#include "framework/testing/app_parts_access.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(Fraction, ReducesToLowestTerms)
{
    const struct {
        // The sign stays on the numerator, as -4:6 gives -2:3. A zero denominator is accepted: 7:0
        // becomes 1:0 and 0:0 stays as it is, so reducing must not divide by a common divisor of
        // zero.
        int n, d, expect_n, expect_d;
    } cases[] = {{640, 480, 4, 3}, {-4, 6, -2, 3}, {16, 9, 16, 9}, {7, 0, 1, 0}, {0, 5, 0, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        const Tulo::Fraction f(c.n, c.d);
        EXPECT_EQ(f.Numerator(), c.expect_n) << c.n << ':' << c.d;
        EXPECT_EQ(f.Denominator(), c.expect_d) << c.n << ':' << c.d;
    }
}

TEST(AppBase, DescribesTheRun)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    app.Product().mProductName = "Kovra";
    app.Product().mProductVersion = "1.2";
    Tulo::testing::AppPartsAccess::SetMainThreadId(app.RunState(), 0xABC);
    // The clock counts milliseconds: 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as
    // 01:02:05.
    headless.clock.advance(3725 * 1000);
    EXPECT_EQ(app.DescribeRun(),
              "Product: Kovra\r\nVersion: 1.2\r\nTime Loaded: 01:02:05\r\nFullscreen: No\r\nPrimary ThreadId: ABC\r\n");
}

TEST(AppBase, LoadingFraction)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    EXPECT_EQ(app.Loading().GetLoadingFraction(), 0.0);
    Tulo::testing::AppPartsAccess::SetLoadingStarted(app.Loading(), true);
    Tulo::testing::AppPartsAccess::SetLoadingSteps(app.Loading(), 4);
    Tulo::testing::AppPartsAccess::SetLoadingStepsDone(app.Loading(), 1);
    EXPECT_EQ(app.Loading().GetLoadingFraction(), 0.25);
    // More steps done than planned, 9 of 4, is held at 1.0 instead of giving 2.25.
    Tulo::testing::AppPartsAccess::SetLoadingStepsDone(app.Loading(), 9);
    EXPECT_EQ(app.Loading().GetLoadingFraction(), 1.0);
    Tulo::testing::AppPartsAccess::SetLoadingStepsDone(app.Loading(), 0);
    // Once loaded, the fraction is 1.0 whatever the step count says, here 0 of 4.
    Tulo::testing::AppPartsAccess::SetLoaded(app.Loading(), true);
    EXPECT_EQ(app.Loading().GetLoadingFraction(), 1.0);
}

TEST(AppBase, OneApplicationObjectIsReachableWhileItLives)
{
    // The services outlive the inner block, whose end destroys the application so that the last
    // check can see the global pointer cleared.
    platform::HeadlessServices headless;
    {
        Tulo::testing::TestApp app(headless);
        EXPECT_EQ(Tulo::gTuloAppBase, &app);
        EXPECT_EQ(app.Images().AddClamp(255), 255);
        EXPECT_EQ(app.Images().AddClamp(300), 255);
        EXPECT_EQ(app.Images().AddClamp(17), 17);
        EXPECT_EQ(app.Product().GetString("MISSING", u"default"), u"default");
        app.Product().SetString("MISSING", u"set");
        EXPECT_EQ(app.Product().GetString("MISSING", u"default"), u"set");
        // The framework's dialogs have their texts from the start; the game may replace them.
        EXPECT_EQ(app.Product().GetString("DIALOG_BUTTON_OK", u""), u"OK");
        EXPECT_EQ(app.Product().GetString("DIALOG_BUTTON_CANCEL", u""), u"CANCEL");
        EXPECT_EQ(app.Product().GetString("UP_TO_DATE_TITLE", u""), u"Up to Date");
        EXPECT_EQ(app.Product().mStringTable.size(), 9u);  // eight defaults and the one set above
        EXPECT_EQ(app.DisplayModes().MinVideoMemory(), 6);
        EXPECT_EQ(app.DisplayModes().RecommendedVideoMemory(), 14);
    }
    EXPECT_EQ(Tulo::gTuloAppBase, nullptr);
}

}  // namespace

namespace {

TEST(AppBase, UserDataFolderWaitsForItsSubFolder)
{
    const platform::testing::TempDir dir;
    const platform::testing::ScopedEnvironment data("KOVRA_DATA_HOME", (dir / "new/home").string());
    platform::HeadlessServices headless;
    // Clears what an earlier test in the same process may have left.
    Tulo::SetUserDataSubFolder("");
    EXPECT_EQ(Tulo::GetUserDataFolder(), "");  // no application object yet
    Tulo::testing::TestApp app(headless);
    EXPECT_EQ(Tulo::GetUserDataFolder(), "");  // no sub-folder yet
    Tulo::SetUserDataSubFolder("\\Kovra\\Game\\Publisher\\");
    // The sub-folder is appended exactly as given, backslashes included.
    EXPECT_EQ(Tulo::GetUserDataFolder(), (dir / "new/home").string() + "\\Kovra\\Game\\Publisher\\");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/home"));  // the data home is made
}

// An application made after another has ended finds its folder in its own data home, not in the
// one the first application found (a second game in one process wrote its profiles there).
TEST(AppBase, EachApplicationFindsTheUserDataFolderInItsOwnDataHome)
{
    const platform::testing::TempDir dir;
    platform::HeadlessServices headless;
    Tulo::SetUserDataSubFolder("/Kovra/Game/");
    for (const char* home : {"first", "second"}) {
        // Declared before the application, so it is destroyed after it and the application sees
        // one data home for its whole life.
        const platform::testing::ScopedEnvironment data("KOVRA_DATA_HOME", (dir / home).string());
        Tulo::testing::TestApp app(headless);
        EXPECT_EQ(Tulo::GetUserDataFolder(), (dir / home).string() + "/Kovra/Game/") << home;
    }
    // Leaves the process-wide sub-folder empty for the tests that follow.
    Tulo::SetUserDataSubFolder("");
}

}  // namespace
