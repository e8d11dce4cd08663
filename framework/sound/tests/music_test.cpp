#include "framework/sound/bass_music_interface.h"
#include "framework/sound/cached_wave.h"
#include "framework/sound/fmod_music_interface.h"

#include "framework/sound/tests/sound_test_rig.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef KOVRA_TEST_SOUND_DIR

namespace {

using namespace Tulo;
using namespace Tulo::testing;

const std::string kMusic = std::string(KOVRA_TEST_SOUND_DIR) + "/music";  // 1 s, stereo, 44100 Hz, crests at half scale
const std::string kTone = std::string(KOVRA_TEST_SOUND_DIR) + "/tone";    // 0.5 s, mono, 22050 Hz

struct MusicRig : SoundRig {
    BassMusicInterface music{&headless.audio, window};
    double Volume(int id) { return music.Engine().GetVolume(music.FindTrack(id)->handle); }
};

TEST(BassMusicInterface, FadesMoveOneStepPerUpdateWithinTheCap)
{
    MusicRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kMusic + ".ogg"));
    rig.music.SetTrackVolumeCap(1, 0.5);
    rig.music.FadeInTrack(1, 0, 0.2, false);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        rig.music.UpdateFades();
        seen.push_back(rig.music.FindTrack(1)->volume);
    }
    EXPECT_EQ(seen, (std::vector<double>{0.2, 0.4, 0.5, 0.5}));
    EXPECT_EQ(rig.music.FindTrack(1)->fadeStep, 0.0);
    EXPECT_EQ(rig.Volume(1), 0.5);

    // Down to exactly 0, and stopped only one update later.
    rig.music.SetTrackVolume(1, 0.4);
    rig.music.FadeOutTrack(1, true, 0.2);
    rig.music.UpdateFades();
    rig.music.UpdateFades();
    EXPECT_NEAR(rig.music.FindTrack(1)->volume, 0.0, 1e-12);
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
    rig.music.UpdateFades();
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));

    // A fade-out of a silent track only takes the stop flag.
    rig.music.PlayTrack(1, 0, false);
    rig.music.SetTrackVolume(1, 0.0);
    rig.music.FadeOutTrack(1, true, 0.3);
    EXPECT_EQ(rig.music.FindTrack(1)->fadeStep, 0.0);
    EXPECT_TRUE(rig.music.FindTrack(1)->stopAtSilence);
}

TEST(BassMusicInterface, OffsetsRestartOrContinue)
{
    MusicRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kMusic + ".ogg"));
    MusicEngine& engine = rig.music.Engine();
    const std::uint32_t handle = rig.music.FindTrack(1)->handle;
    rig.music.PlayTrack(1, 500, false);
    EXPECT_EQ(engine.GetPosition(handle), 500u);
    rig.Run(100);
    rig.music.PauseTrack(1);
    const std::uint64_t paused = engine.GetPosition(handle);
    EXPECT_GT(paused, 500u);
    rig.music.PlayTrack(1, -1, false);  // continues
    EXPECT_EQ(engine.GetPosition(handle), paused);
    rig.music.PlayTrack(1, 0, false);  // from the start
    EXPECT_EQ(engine.GetPosition(handle), 0u);
    EXPECT_EQ(rig.music.FindTrack(1)->volume, 1.0);  // a play starts at the cap
}

TEST(BassMusicInterface, LoadingTracks)
{
    MusicRig rig;
    std::filesystem::copy_file(kMusic + ".ogg", rig.dir / "theme.OGG");
    rig.Write("theme.xm", "Extended Module: ");
    rig.Write("junk.ogg", "not music at all");
    EXPECT_TRUE(rig.music.LoadTrack(1, rig.Path("theme.OGG")));  // the extension in any case
    EXPECT_FALSE(rig.music.LoadTrack(2, rig.Path("theme.xm")));  // a module cut after its signature
    EXPECT_FALSE(rig.music.LoadTrack(3, rig.Path("missing.ogg")));
    EXPECT_FALSE(rig.music.LoadTrack(4, rig.Path("junk.ogg")));
    EXPECT_EQ(rig.music.FindTrack(2), nullptr);

    // A second load under an id replaces the first.
    const std::uint32_t first = rig.music.FindTrack(1)->handle;
    EXPECT_TRUE(rig.music.LoadTrack(1, kTone + ".ogg"));
    EXPECT_NE(rig.music.FindTrack(1)->handle, first);
    EXPECT_FALSE(rig.music.Engine().Exists(first));

    rig.music.UnloadAllTracks();
    EXPECT_EQ(rig.music.FindTrack(1), nullptr);
    rig.music.PlayTrack(1, 0, false);  // ids without a track are ignored
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));
}

// The Vorbis decoder plays a cut or garbled file as far as it goes: its pages are checked first,
// and a damaged file is named in the log and left silent.
TEST(BassMusicInterface, ADamagedMusicFileIsNamedInTheLog)
{
    const std::string whole = platform::testing::TempDir::read(kMusic + ".ogg");
    ASSERT_GT(whole.size(), 1000u);
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x10);
    std::string unended = whole;  // every page whole, but the last one does not end the stream
    const std::size_t last = unended.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    unended.resize(last);
    const struct {
        const char* name;
        std::string bytes;
        const char* why;  // empty: plays
    } cases[] = {
        {"whole", whole, ""},
        {"cut in half", whole.substr(0, whole.size() / 2), "it ends inside page "},
        {"one byte short", whole.substr(0, whole.size() - 1), "it ends inside page "},
        {"a byte turned in the middle", flipped, "fails its check sum"},
        {"its last page lost", unended, "its last page does not end the stream: the file is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRig rig;
        const std::string path = rig.Write("theme.ogg", c.bytes);
        const kovra::testing::LogCapture log;
        EXPECT_EQ(rig.music.LoadTrack(1, path), std::string(c.why).empty());
        if (std::string(c.why).empty()) {
            EXPECT_EQ(log.text(), "");
        } else {
            EXPECT_NE(log.text().find("music \"" + path + "\" cannot be played: a damaged Ogg stream: "), std::string::npos)
                << log.text();
            EXPECT_NE(log.text().find(c.why), std::string::npos) << log.text();
        }
    }
}

TEST(BassMusicInterface, VolumesReachTheMixerInHundredths)
{
    MusicRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kMusic + ".ogg"));
    rig.music.PlayTrack(1, 0, false);
    EXPECT_NEAR(Peak(rig.Run(200)), 16384, 1200);
    rig.music.SetMasterMusicVolume(0.5);
    EXPECT_EQ(rig.music.Engine().GetGlobalVolume(), 0.5);
    EXPECT_NEAR(Peak(rig.Run(200)), 8192, 700);
    rig.music.SetTrackVolume(1, 1.5);  // above the cap is allowed
    EXPECT_EQ(rig.Volume(1), 1.5);
    rig.music.SetMasterMusicVolume(0.999);  // truncated to whole hundredths
    EXPECT_EQ(rig.music.Engine().GetGlobalVolume(), 0.99);

    // A track that does not loop ends by itself; a looping one goes on.
    rig.music.PlayTrack(1, 0, true);
    rig.Run(1200);
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));
    rig.music.PlayTrack(1, 0, false);
    rig.Run(2500);
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
    rig.music.PauseAllTracks();
    EXPECT_EQ(rig.music.Engine().IsActive(rig.music.FindTrack(1)->handle), MusicEngine::paused);
    EXPECT_EQ(CountNonSilentFrames(rig.Run(100)), 0);
    rig.music.ResumeAllTracks();
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
}

struct FModRig : SoundRig {
    FModMusicInterface music{&headless.audio, window};
};

TEST(FModMusicInterface, SampleTracksAndJoinedPairs)
{
    FModRig rig;
    EXPECT_FALSE(rig.music.LoadTrack(1, kMusic + ".ogg"));  // songs are module music
    ASSERT_TRUE(rig.music.LoadSampleTrack(3, kMusic, true));
    rig.music.PlayTrack(3, 0, false);
    EXPECT_TRUE(rig.music.IsTrackPlaying(3));
    rig.Run(2500);
    EXPECT_TRUE(rig.music.IsTrackPlaying(3));  // the sample loops

    EXPECT_FALSE(rig.music.LoadSampleTrackPair(4, kTone, kMusic, true));  // rates differ
    ASSERT_TRUE(rig.music.LoadSampleTrackPair(4, kMusic, kMusic, true));
    MusicEngine& engine = rig.music.Engine();
    const std::uint32_t handle = rig.music.FindTrack(4)->handle;
    rig.music.PlayTrack(4, 0, false);
    rig.Run(2500);  // the intro (1 s), the loop (1 s), and half the loop again
    EXPECT_TRUE(rig.music.IsTrackPlaying(4));
    const std::uint64_t frame = engine.GetPosition(handle) / 4;
    EXPECT_GE(frame, 44100u);
    EXPECT_LT(frame, 88200u);

    // A fade-out of a silent track still fades, and stops it at the next update.
    rig.music.SetTrackVolume(4, 0.0);
    rig.music.FadeOutTrack(4, true, 0.1);
    rig.music.UpdateFades();
    EXPECT_FALSE(rig.music.IsTrackPlaying(4));
}

TEST(FModMusicInterface, DecodedSamplesAreCachedUntilTheSourceChanges)
{
    FModRig rig;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(rig.dir.path());
    std::filesystem::create_directories("music");
    std::filesystem::copy_file(kMusic + ".ogg", "music/theme.ogg");
    const auto first = rig.music.LoadCachedSample("music/theme");
    const std::string cache = CachedWaveName(ApplicationDataFolder(), "music/theme.sample");
    const bool cached = std::filesystem::exists(cache);
    std::filesystem::remove("music/theme.ogg");
    const auto fromCache = rig.music.LoadCachedSample("music/theme");  // the source is gone: the cache serves
    std::filesystem::current_path(here);
    ASSERT_TRUE(first);
    EXPECT_TRUE(cached);
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(fromCache->samples, first->samples);
}

}  // namespace

#endif
