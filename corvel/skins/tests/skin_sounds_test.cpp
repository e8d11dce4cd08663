/*
 * Plays generated tones through the sound functions and follows their integer handles from play to
 * stop, to the natural end and past the loss of the sound manager. The functions take the
 * application's sound levels and keep an entry for each handle, while the loaded sounds belong to
 * the manager. A test can therefore count loaded sounds to see which files were used, even after
 * the playing has stopped.
 */
#include "corvel/skins/skin_sounds.h"

#include "framework/sound/dsound_manager.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kovra::corvel {
namespace {

using Tulo::testing::DataChunk;
using Tulo::testing::FmtChunk;
using Tulo::testing::Riff;
using Tulo::testing::Samples16;

// An application whose sound manager mixes into the headless output.
struct SoundService : ::testing::Test {
    // The application is built on the rig's headless output, so the rig has to come first and be
    // destroyed last.
    Tulo::testing::SoundRig rig;
    Tulo::testing::TestApp app{rig.headless};
    SoundLevels* levels = &app.SoundLevels();

    // The manager moves from the rig into the application, so rig.manager is empty from here on.
    // Tests reach it through app.SoundLevels().
    SoundService() { Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), std::move(rig.manager)); }
    // Runs before the members are destroyed, so the manager goes while the application and the rig
    // still exist.
    ~SoundService() override { Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr); }
    // A second of a tone, written as the name + ".wav"; the path without extension.
    std::string tone(const std::string& name)
    {
        // 22050 samples at 22050 per second make the one second that the purge test below has to
        // outlast.
        rig.Write(name + ".wav", Riff(FmtChunk(1, 22050, 16) + DataChunk(Samples16(22050, 1000))));
        return rig.Path(name);
    }
};

// Separators are changed first, and then only the last extension of the file name is cut:
// "c.d.wav" keeps "c.d". A dot in a folder, as in "a.b/c", does not count.
TEST(SoundPaths, SlashesAndExtensions)
{
    struct Case {
        const char* path;
        const char* stripped;
    };
    const Case cases[] = {
        {"sounds/click.ogg", "sounds\\click"}, {"click.wav", "click"},        {"click", "click"},
        {"a.b/c", "a.b\\c"},                   {"a/b/c.d.wav", "a\\b\\c.d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip_extension(to_backslashes(c.path)), c.stripped) << c.path;
}

TEST_F(SoundService, HandlesFollowOnAndStopForgetsThem)
{
    const std::string path = tone("click");
    // One play names the extension and the other does not, yet both must reach the same loaded
    // sound, as the count at the end shows.
    const int first = play_sound(levels, path + ".wav", false);
    const int second = play_sound(levels, path, true);
    ASSERT_NE(first, no_sound_handle());
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(is_sound_playing(levels, first));
    stop_sound(levels, first);
    EXPECT_FALSE(is_sound_playing(levels, first));
    stop_sound(levels, first);  // forgotten already: nothing happens
    EXPECT_TRUE(is_sound_playing(levels, second));
    stop_sound(levels, second);
    EXPECT_EQ(app.SoundLevels().GetSoundManager()->CountLoadedSounds(), 1);  // both plays share the loaded sound
}

TEST_F(SoundService, HandlesOfADestroyedManagerAreForgottenUntouched)
{
    const std::string path = tone("long");
    const int old_handle = play_sound(levels, path, true);
    ASSERT_NE(old_handle, no_sound_handle());
    Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr);  // takes its playing instances with it
    // The instance behind the handle was destroyed with its manager, so the entry must be dropped
    // without being used.
    EXPECT_FALSE(is_sound_playing(levels, old_handle));
    EXPECT_EQ(play_sound(levels, path, false), no_sound_handle());  // no manager: nothing plays

    Tulo::testing::SoundRig second_rig;
    Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), std::move(second_rig.manager));
    const int handle = play_sound(levels, path, false);  // purges nothing of the old manager
    ASSERT_NE(handle, no_sound_handle());
    EXPECT_TRUE(is_sound_playing(levels, handle));
    // The old handle must not match the new sound, so numbering cannot start again with a new
    // manager.
    stop_sound(levels, old_handle);  // forgotten: nothing happens
    EXPECT_TRUE(is_sound_playing(levels, handle));
    stop_sound(levels, handle);
    // Must be done here and not left to the fixture, because second_rig is destroyed at the end of
    // this test, before the fixture's destructor runs.
    Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr);
}

TEST_F(SoundService, FinishedSoundsArePurgedByTheNextPlay)
{
    const std::string path = tone("short");
    const int handle = play_sound(levels, path, false);
    ASSERT_NE(handle, no_sound_handle());
    (void)rig.Run(1500);
    EXPECT_FALSE(is_sound_playing(levels, handle));
    const int next = play_sound(levels, path, false);
    EXPECT_NE(next, no_sound_handle());
    // An unknown handle reads as volume 0, which is how the missing entry shows.
    EXPECT_EQ(sound_volume(levels, handle), 0);  // its entry went with the purge
    stop_sound(levels, next);
}

TEST_F(SoundService, AMissingSoundPlaysNothingAndWritesNothing)
{
    const std::string path = rig.Path("missing");
    EXPECT_EQ(play_sound(levels, path, false), no_sound_handle());
    // Asked twice, so that a failed load leaves nothing behind that the second play could take for
    // a sound.
    EXPECT_EQ(play_sound(levels, path, false), no_sound_handle());
    EXPECT_FALSE(std::filesystem::exists(path + ".wav"));
}

TEST_F(SoundService, VolumesReadBackAsWritten)
{
    const int handle = play_sound(levels, tone("vol"), true);
    // Some of these values are awkward as fractions: 0.29 * 100 comes out slightly below 29 in
    // floating point, so cutting instead of rounding would read back 28.
    for (const int percent : {0, 7, 28, 29, 57, 100}) {
        set_sound_volume(levels, handle, percent);
        EXPECT_EQ(sound_volume(levels, handle), percent);
        // The type of the argument picks the scale: an int is a percentage, a double a fraction.
        // So 100 and 1.0 both mean full volume.
        set_sound_volume(levels, handle, percent / 100.0);
        EXPECT_EQ(sound_volume(levels, handle), percent);
        set_effects_volume(levels, percent);
        EXPECT_EQ(effects_volume(levels), percent);
        set_music_volume(levels, percent);
        EXPECT_EQ(music_volume(levels), percent);
    }
    stop_sound(levels, handle);
    EXPECT_EQ(sound_volume(levels, handle), 0);
}

TEST_F(SoundService, VariantsAreAllChosen)
{
    // Without numbered files the path itself plays.
    const std::string plain = tone("bell");
    stop_sound(levels, play_sound_variant(levels, plain, false));
    EXPECT_EQ(app.SoundLevels().GetSoundManager()->CountLoadedSounds(), 1);

    for (const char* name : {"ring_0", "ring_1", "ring_2"})
        (void)tone(name);
    (void)tone("ring_4");  // after a gap: not a variant
    // With an even choice among three files, the chance that 90 plays miss one is about 3 *
    // (2/3)^90, which is practically zero.
    for (int i = 0; i < 90; ++i) {
        const int handle = play_sound_variant(levels, rig.Path("ring"), false);
        ASSERT_NE(handle, no_sound_handle());
        stop_sound(levels, handle);
    }
    // The first and the last variant too: bell and ring_0 to ring_2.
    EXPECT_EQ(app.SoundLevels().GetSoundManager()->CountLoadedSounds(), 4);
}

}  // namespace
}  // namespace kovra::corvel
