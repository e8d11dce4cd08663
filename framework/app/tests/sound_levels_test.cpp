/*
 * Checks that the stored sound levels reach the audio devices, that mutes silence the devices
 * without touching those levels, and that samples play with their pan. SoundApp starts the whole
 * application on headless services and reads back what the devices were given, so a test can
 * compare the stored level with the sent one. Start has to come before the device volumes are
 * read, because start-up makes the devices and an inactive application is muted.
 */
#include "framework/testing/start_up_fixture.h"
#include "framework/testing/test_app.h"

#include "framework/util/application_data_folder.h"
#include "framework/sound/bass_music_interface.h"
#include "framework/sound/dsound_manager.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "framework/testing/app_parts_access.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SoundApp : public Tulo::testing::TestApp {
public:
    // The product settings are made here because Initialise, called later from Start, works with
    // them.
    explicit SoundApp(platform::HeadlessServices& headless) : TestApp(headless)
    {
        Product().RunInsideAnotherProgram();
        Product().mProductName = "KovraSoundTest";
    }
    // What the devices were last given.
    double EffectsVolume() { return static_cast<Tulo::DSoundManager&>(*SoundLevels().GetSoundManager()).GetEffectsVolume(); }
    // The cast is unchecked and holds only when start-up made a BassMusicInterface. An application
    // with sound turned off has none, so this must not be called on it.
    double MusicVolume() { return static_cast<Tulo::BassMusicInterface&>(*SoundLevels().GetMusicInterface()).Engine().GetGlobalVolume(); }
    // Starts up and becomes the active program, as a shown window does (an inactive one is muted).
    void Start()
    {
        Initialise();
        // The activation needs the window handle, so it follows Initialise, and it takes effect
        // only once the deferred input is processed.
        MainWindowInput(Tulo::InputEvent::notice(Tulo::InputKind::activate, 1).to(Window().MainWindow()));
        ProcessDeferredInput(false);
    }
};

using SoundLevelsFixture = Tulo::testing::StartUpFixture;

TEST_F(SoundLevelsFixture, StartUpMakesTheDevicesWithTheStoredLevels)
{
    SoundApp app(headless);
    // The levels are stored before Start, so finding them on the devices shows that start-up
    // itself passes them on.
    Tulo::testing::AppPartsAccess::SetSfxVolume(app.SoundLevels(), 0.6);
    Tulo::testing::AppPartsAccess::SetMusicVolume(app.SoundLevels(), 0.3);
    app.Start();
    ASSERT_NE(app.SoundLevels().GetSoundManager(), nullptr);
    ASSERT_NE(app.SoundLevels().GetMusicInterface(), nullptr);
    EXPECT_TRUE(app.SoundLevels().GetSoundManager()->HasOutputDevice());
    EXPECT_EQ(app.EffectsVolume(), 0.6);
    EXPECT_EQ(app.MusicVolume(), 0.3);

    SoundApp silent(headless);
    Tulo::testing::AppPartsAccess::SetNoSound(silent.SoundLevels(), true);
    // The first application is still alive at this point, so the second must not insist on being
    // the only instance.
    silent.Product().mSingleInstance = false;
    silent.Initialise();
    EXPECT_FALSE(silent.SoundLevels().GetSoundManager()->HasOutputDevice());
    // The dynamic_cast gives null for another class as well as for no object, so this accepts
    // either as silent music.
    EXPECT_EQ(dynamic_cast<Tulo::BassMusicInterface*>(silent.SoundLevels().GetMusicInterface()), nullptr);
}

TEST_F(SoundLevelsFixture, MutesNestAndNeverChangeTheStoredLevels)
{
    SoundApp app(headless);
    app.Start();
    app.SoundLevels().SetSfxLevel(0.7);
    app.SoundLevels().SetMusicLevel(0.4);
    // Both kinds of mute add to one count: two calls make 2, the first Unmute leaves 1 and the
    // sound stays off, and the second reaches 0 and restores it.
    app.SoundLevels().Mute(false);
    app.SoundLevels().Mute(true);
    EXPECT_TRUE(app.SoundLevels().IsMuted());
    EXPECT_EQ(app.EffectsVolume(), 0.0);
    EXPECT_EQ(app.MusicVolume(), 0.0);
    app.SoundLevels().SetMusicLevel(0.5);  // stored, and 0 sent while muted
    EXPECT_EQ(app.SoundLevels().GetMusicLevel(), 0.5);
    EXPECT_EQ(app.MusicVolume(), 0.0);
    app.SoundLevels().Unmute(true);
    EXPECT_TRUE(app.SoundLevels().IsMuted());
    app.SoundLevels().Unmute(false);
    EXPECT_FALSE(app.SoundLevels().IsMuted());
    // The level set during the mute is the one that comes back, 0.5 and not the earlier 0.4.
    EXPECT_EQ(app.MusicVolume(), 0.5);
    EXPECT_EQ(app.EffectsVolume(), 0.7);
    app.SoundLevels().Unmute(false);  // at 0: nothing changes, the levels are applied again
    EXPECT_EQ(app.SoundLevels().MuteCount(), 0);
    EXPECT_EQ(app.EffectsVolume(), 0.7);

    app.SoundLevels().SetSfxMasterLevel(0.5);
    EXPECT_EQ(app.SoundLevels().GetSfxLevel(), 0.5);
    EXPECT_NEAR(app.SoundLevels().GetMasterLevel(), 0.5, 1e-4);
}

TEST_F(SoundLevelsFixture, AMinimisedWindowMutesWithoutSavingIt)
{
    SoundApp app(headless);
    app.Product().mRegistryKey = "Kovra\\SoundTest";
    app.Start();
    ASSERT_FALSE(app.SoundLevels().IsMuted());
    app.MainWindowInput(Tulo::InputEvent::notice(Tulo::InputKind::resize, platform::size_minimized).to(app.Window().MainWindow()));
    app.ProcessDeferredInput(false);
    EXPECT_TRUE(app.SoundLevels().IsMuted());
    app.SaveSettings();
    // Starts at -1, so a read that stores nothing cannot pass for a saved 0.
    std::int32_t muted = -1;
    ASSERT_TRUE(app.Settings().ReadRegInt("Muted", &muted));
    EXPECT_EQ(muted, 0);
    app.MainWindowInput(Tulo::InputEvent::notice(Tulo::InputKind::resize, platform::size_restored).to(app.Window().MainWindow()));
    app.ProcessDeferredInput(false);
    // The two counts being equal means that no mute other than the automatic ones is left, without
    // requiring the count to be 0.
    EXPECT_EQ(app.SoundLevels().MuteCount(), app.SoundLevels().AutoMuteCount());
}

TEST_F(SoundLevelsFixture, PlaySampleStartsAOneShotAndDemoSoundToggles)
{
    const Tulo::testing::InFolder here(home.path());  // the pack layer opens loose files below the starting folder
    SoundApp app(headless);
    app.Start();
    // Builds a small WAV file in memory: a 44-byte header and 200 bytes of sound, mono with 16
    // bits a sample, which makes 100 samples.
    const std::string wave = [] {
        std::string w = "RIFF";
        // WAV numbers are stored lowest byte first, so 200 becomes C8 00 00 00 on any machine.
        const auto u32 = [&w](std::uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
        // The RIFF size leaves out the first 8 bytes of the file, so it is the 36 remaining header
        // bytes plus the data.
        u32(36 + 200);
        w += "WAVEfmt ";
        u32(16);
        // The length is passed explicitly because the text contains zero bytes, at which a plain
        // conversion would stop.
        w += std::string("\x01\x00\x01\x00", 4);
        u32(44100);
        // Bytes per second: 44100 samples of 2 bytes each.
        u32(88200);
        w += std::string("\x02\x00\x10\x00", 4);
        w += "data";
        u32(200);
        return w + std::string(200, '\x10');
    }();
    home.write("pop.wav", wave);
    const int id = app.SoundLevels().GetSoundManager()->LoadSoundFile("pop");
    ASSERT_GE(id, 0);
    // Clears the calls made by starting and loading, so what follows comes from the playback.
    headless.audio.clear_calls();
    app.SoundLevels().PlaySampleWithPan(id, -3000);
    const auto& calls = headless.audio.calls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("pan #", 0) == 0 && c.find("-3000") != std::string::npos; }),
              calls.end());
    // The play call must be the last one, which means the pan is already set when the sound
    // starts.
    EXPECT_EQ(calls.back().substr(0, 5), "play ");
    EXPECT_NE(calls.back().find(" once"), std::string::npos);

    app.SoundLevels().SetMusicLevel(0.4);
    app.SoundLevels().SetSfxLevel(0.8);
    // The first toggle sets both levels to 0 and the second brings back the earlier ones. The two
    // differ, 0.4 and 0.8, so mixing them up would show.
    app.SoundLevels().ToggleDemoSound();
    EXPECT_EQ(app.SoundLevels().GetMusicLevel(), 0.0);
    EXPECT_EQ(app.SoundLevels().GetSfxLevel(), 0.0);
    app.SoundLevels().ToggleDemoSound();
    EXPECT_EQ(app.SoundLevels().GetMusicLevel(), 0.4);
    EXPECT_EQ(app.SoundLevels().GetSfxLevel(), 0.8);
}

}  // namespace
