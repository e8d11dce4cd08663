/*
 * Checks how the application's settings are saved, loaded and read by type, with a temporary
 * folder standing in for the user's configuration home. Values are put into the application's
 * parts, written by SaveSettings or the typed writers, and read back, often by a second
 * application object so that nothing can come from memory. The registry key must be set before
 * settings are used, because it chooses the file; without it nothing is read or written. The later
 * tests cover the progress mark, muting, wrong value kinds, short buffers and the single save at
 * close-down.
 */
#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Tulo::testing::TestApp;

// The order of the members matters: the environment variable takes its value from the temporary
// folder, so the folder must be built first, and it is destroyed last.
struct SettingsFixture : ::testing::Test {
    platform::testing::TempDir home;
    platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", home.path().string()};
    platform::HeadlessServices headless;
};

std::int32_t read_int(TestApp& app, const char* name)
{
    // An unlikely start value, so a read that fails cannot pass for a stored 0 or 1.
    std::int32_t value = -12345;
    EXPECT_TRUE(app.Settings().ReadRegInt(name, &value)) << name;
    return value;
}

TEST_F(SettingsFixture, SettingsRoundTripThroughTheFile)
{
    {
        // This application ends with the block, so the values checked below can come just from the
        // file.
        TestApp app(headless);
        app.Product().mRegistryKey = "Kovra\\Test";
        Tulo::testing::AppPartsAccess::SetMusicVolume(app.SoundLevels(), 0.857);
        Tulo::testing::AppPartsAccess::SetSfxVolume(app.SoundLevels(), 0.3);
        Tulo::testing::AppPartsAccess::SetMuteCount(app.SoundLevels(), 1);
        Tulo::testing::AppPartsAccess::SetWindowed(app.Window(), false);
        Tulo::testing::AppPartsAccess::SetPreferredX(app.Window(), -20);
        Tulo::testing::AppPartsAccess::SetPreferredY(app.Window(), 300);
        Tulo::testing::AppPartsAccess::SetCustomCursorsEnabled(app.DisplayModes(), false);
        Tulo::testing::AppPartsAccess::SetWaitForVSync(app.Timing(), true);
        app.SaveSettings();
    }
    // The backslash in the registry key becomes a folder level below the configuration home.
    EXPECT_TRUE(std::filesystem::exists(home / "Kovra/Test/settings.reg"));
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Test";
    app.LoadSettings();
    // The fraction of a percent is cut, not rounded: 0.857 is 85.7 percent, stored as 85, where
    // rounding would give 0.86.
    EXPECT_DOUBLE_EQ(app.SoundLevels().MusicVolume(), 0.85);  // stored as whole percent
    EXPECT_DOUBLE_EQ(app.SoundLevels().SfxVolume(), 0.3);
    EXPECT_EQ(app.SoundLevels().MuteCount(), 1);
    EXPECT_FALSE(app.Window().Windowed());
    EXPECT_EQ(app.Window().PreferredX(), -20);
    EXPECT_EQ(app.Window().PreferredY(), 300);
    EXPECT_FALSE(app.DisplayModes().CustomCursorsEnabled());
    EXPECT_TRUE(app.Timing().WaitForVSync());
}

TEST_F(SettingsFixture, InProgressMarksARunThatDidNotEndInOrder)
{
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Test";
    // Loading sets the mark to 1 and saving sets it back to 0, so a run that stops between the two
    // leaves a 1 behind.
    app.LoadSettings();
    EXPECT_EQ(read_int(app, "InProgress"), 1);
    app.SaveSettings();
    EXPECT_EQ(read_int(app, "InProgress"), 0);
    Tulo::testing::AppPartsAccess::SetScreenSaverMode(app.RunState(), true);
    app.LoadSettings();
    EXPECT_EQ(read_int(app, "InProgress"), 0);  // a screen saver leaves it alone
}

TEST_F(SettingsFixture, MissingValuesLeaveTheDefaults)
{
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Empty";
    app.LoadSettings();
    EXPECT_EQ(app.Window().PreferredX(), -1);
    EXPECT_EQ(app.Window().PreferredY(), -1);
    EXPECT_DOUBLE_EQ(app.SoundLevels().MusicVolume(), 0.85);
    EXPECT_TRUE(app.Window().Windowed());
}

TEST_F(SettingsFixture, OnlyAutomaticMutingIsNotSavedAsMuted)
{
    const struct {
        // A mute is saved when at least one is not automatic: 2 mutes with 1 automatic leave one
        // made by the user, so 1 is saved, while 1 with 1 leaves none.
        int mutes, automatic, saved;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {2, 1, 1}};
    for (const auto& c : cases) {
        TestApp app(headless);
        app.Product().mRegistryKey = "Kovra\\Test";
        Tulo::testing::AppPartsAccess::SetMuteCount(app.SoundLevels(), c.mutes);
        Tulo::testing::AppPartsAccess::SetAutoMuteCount(app.SoundLevels(), c.automatic);
        app.SaveSettings();
        EXPECT_EQ(read_int(app, "Muted"), c.saved) << c.mutes << '/' << c.automatic;
    }
}

TEST_F(SettingsFixture, EmptyRegistryKeyReadsAndWritesNothing)
{
    TestApp app(headless);
    app.SaveSettings();
    app.LoadSettings();
    // The failed read must leave the caller's value untouched, which the 7 shows.
    std::int32_t value = 7;
    EXPECT_FALSE(app.Settings().WriteRegInt("X", 1));
    EXPECT_FALSE(app.Settings().ReadRegInt("X", &value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST_F(SettingsFixture, TheTextTableNamesTheRegistryKey)
{
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Old";
    // The text table's entry replaces the key set above when the settings are loaded.
    app.Product().SetString("RegistryKey", u"Kovra\\New");
    app.LoadSettings();
    EXPECT_EQ(app.Product().mRegistryKey, "Kovra\\New");
}

TEST_F(SettingsFixture, TypedReadsCheckTheValueKind)
{
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Test";
    ASSERT_TRUE(app.Settings().WriteRegText("Test3D\\Card\\Name", "Radeon"));
    ASSERT_TRUE(app.Settings().WriteRegFlag("Is3D", true));
    std::int32_t number = 0;
    EXPECT_FALSE(app.Settings().ReadRegInt("Test3D\\Card\\Name", &number));  // text, not a number
    bool flag = false;
    EXPECT_TRUE(app.Settings().ReadRegFlag("Is3D", &flag));
    EXPECT_TRUE(flag);

    std::uint32_t type = 0;
    char small[3] = {};
    // The length goes in as the room available and comes back as the size needed. "Radeon" needs 6
    // bytes, so a buffer of 3 fails but still reports 6.
    std::uint32_t length = sizeof small;
    EXPECT_FALSE(app.Settings().ReadRegValueUser("Test3D\\Card\\Name", &type, small, &length));  // too long for the buffer
    EXPECT_EQ(length, 6u);
    char text[16] = {};
    length = sizeof text;
    EXPECT_TRUE(app.Settings().ReadRegValueUser("Test3D\\Card\\Name", &type, text, &length));
    EXPECT_EQ(std::string(text, length), "Radeon");
    EXPECT_EQ(type, platform::reg_sz);
    EXPECT_FALSE(app.Settings().ReadRegValueUser("Test3D\\Name", &type, text, &length));  // another key

    app.Settings().DeleteRegValue("Is3D");
    EXPECT_FALSE(app.Settings().ReadRegFlag("Is3D", &flag));
}

TEST_F(SettingsFixture, CloseDownSavesOnceAndOnlyAfterLoading)
{
    {
        TestApp app(headless);
        app.Product().mRegistryKey = "Kovra\\Test";
        // Saving here would write defaults over settings that were never loaded.
        app.CloseDown();
        EXPECT_EQ(app.saves, 0);  // the settings were never read
    }
    TestApp app(headless);
    app.Product().mRegistryKey = "Kovra\\Test";
    app.LoadSettings();
    app.CloseDown();
    // A second close-down must not save again.
    app.CloseDown();
    EXPECT_EQ(app.saves, 1);
}

}  // namespace
