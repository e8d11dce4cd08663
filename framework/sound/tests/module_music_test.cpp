// Module (tracker) music through both music players, on the demo's credits tune that the build
// writes from its listing.

#include "framework/sound/bass_music_interface.h"
#include "framework/sound/fmod_music_interface.h"
#include "framework/sound/module_decoder.h"

#include "framework/pak/pak_interface.h"
#include "framework/pak/pak_writer.h"
#include "framework/sound/tests/sound_test_rig.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#ifdef KOVRA_BUILD_DATA_DIR

namespace {

using namespace Tulo;
using namespace Tulo::testing;

const std::string kCreditsTune = std::string(KOVRA_BUILD_DATA_DIR) + "/music/credits.mod";
constexpr std::uint32_t kTuneRate = 44100;

// Binary mode keeps the bytes as they are on every platform. A file that does not open gives an
// empty string and no failure here; it shows later, when the decoder cannot be opened.
std::string CreditsTuneBytes()
{
    std::ifstream in(kCreditsTune, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tune rendered by libopenmpt alone from the start of a place in its order.
std::vector<std::int16_t> DirectRender(int order, std::size_t frames)
{
    // The bytes are declared before the decoder and so outlive it, whether or not it keeps a copy.
    const std::string bytes = CreditsTuneBytes();
    const auto decoder = OpenModuleDecoder(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kTuneRate, nullptr);
    std::vector<std::int16_t> out(2 * frames);
    // A negative result means that the tune has no such place; the caller then gets an empty
    // vector.
    if (!decoder || decoder->SetOrder(order) < 0)
        return {};
    // Read returns frames and the vector counts samples, hence the factor of 2. Near the end of
    // the tune fewer frames may come than were asked for, and the unused zeros are cut off.
    out.resize(2 * decoder->Read(out.data(), frames));
    return out;
}

// One pass of the tune, in milliseconds.
std::uint32_t TuneMs()
{
    const std::string bytes = CreditsTuneBytes();
    const auto decoder = OpenModuleDecoder(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kTuneRate, nullptr);
    // Whole milliseconds, rounded down: 441000 frames give 10000. A tune that does not open gives
    // 0, which the first test's lower bound catches.
    return decoder ? static_cast<std::uint32_t>(decoder->TotalFrames() * 1000 / kTuneRate) : 0;
}

// The first sample where the two differ (in length too); -1 when they are the same.
long FirstDifference(const std::vector<std::int16_t>& got, const std::vector<std::int16_t>& expect)
{
    // With both ends given, the comparison stops at the shorter vector instead of reading past it.
    const auto [a, b] = std::mismatch(got.begin(), got.end(), expect.begin(), expect.end());
    // The result counts samples, not frames: 7 is the right channel of frame 3. If one vector is
    // just the start of the other, it is the shorter one's length.
    return a == got.end() && b == expect.end() ? -1 : static_cast<long>(a - got.begin());
}

// Takes a copy, so the caller can still use the full-volume samples. The shift rounds downwards,
// -3 to -2, where a division by 2 would give -1; the comparisons are exact, so that matters.
std::vector<std::int16_t> Halved(std::vector<std::int16_t> samples)
{
    for (std::int16_t& s : samples)
        s = static_cast<std::int16_t>(s >> 1);  // as the mixer scales by one half
    return samples;
}

// The base part is built first, so the audio and the window exist when the player takes them, and
// they outlive it.
struct BassModuleRig : SoundRig {
    BassMusicInterface music{&headless.audio, window};
};

struct FModModuleRig : SoundRig {
    FModMusicInterface music{&headless.audio, window};
};

TEST(ModuleMusic, TheDemoTunePlaysOnceOrRoundAndRound)
{
    BassModuleRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kCreditsTune));
    const std::uint32_t tune = TuneMs();
    // Also keeps the unsigned subtraction of 3500 below from wrapping round to a huge run time.
    ASSERT_GT(tune, 10000u);

    rig.music.PlayTrack(1, 0, true);
    // Nine tenths of the frames, 119070 of 132300, must sound; the rest is room for quiet moments
    // in the tune.
    EXPECT_GT(CountNonSilentFrames(rig.Run(3000)), 3 * 44100 * 9 / 10);
    // Brings the play to 500 ms before the end. The 400 ms after it stop 100 ms short, still
    // sounding, and the next 600 ms go 500 ms past the end.
    rig.Run(tune - 3000 - 500);
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
    EXPECT_GT(CountNonSilentFrames(rig.Run(400)), 0);
    rig.Run(600);
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));  // played once, it ended
    EXPECT_EQ(CountNonSilentFrames(rig.Run(1000)), 0);

    // Looping, it goes on past the end and round again.
    rig.music.PlayTrack(1, 0, false);
    rig.Run(tune + 500);
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
    EXPECT_GT(CountNonSilentFrames(rig.Run(2000)), 2 * 44100 * 9 / 10);
}

TEST(ModuleMusic, AnOffsetStartsAtThatPlaceInTheOrder)
{
    BassModuleRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kCreditsTune));
    constexpr std::size_t kFrames = 11025;  // 250 ms
    const auto fromStart = DirectRender(0, kFrames);
    // Twice as long as the others, to be split in two: the second half is what must follow when a
    // play goes on after 250 ms from this place.
    const auto fromSecond = DirectRender(1, 2 * kFrames);
    const auto fromLast = DirectRender(3, kFrames);
    ASSERT_EQ(fromStart.size(), 2 * kFrames);
    // If both places sounded alike, the cases below could not tell a jump from a play at the
    // start.
    EXPECT_NE(fromStart, std::vector<std::int16_t>(fromSecond.begin(), fromSecond.begin() + 2 * kFrames));

    const auto firstQuarter = std::vector<std::int16_t>(fromSecond.begin(), fromSecond.begin() + 2 * kFrames);
    const auto secondQuarter = std::vector<std::int16_t>(fromSecond.begin() + 2 * kFrames, fromSecond.end());
    // The order of the cases matters, as they share one player. Both that expect the second
    // quarter come straight after a 250 ms play from place 1; moved elsewhere, they would have to
    // expect other samples.
    const struct {
        int offset;
        const std::vector<std::int16_t>* expect;
    } cases[] = {
        {0, &fromStart},
        {1, &firstQuarter},
        {-1, &secondQuarter},  // goes on where it stands
        {3, &fromLast},
        {1, &firstQuarter},
        {9, &secondQuarter},   // a place the tune does not have: it stands where it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        rig.music.PlayTrack(1, c.offset, false);
        EXPECT_EQ(FirstDifference(rig.Run(250), *c.expect), -1);
    }
}

TEST(ModuleMusic, VolumesFadesAndPauses)
{
    BassModuleRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(1, kCreditsTune));
    const auto full = DirectRender(0, 11025);
    rig.music.SetMasterMusicVolume(0.5);
    rig.music.PlayTrack(1, 0, false);
    EXPECT_EQ(FirstDifference(rig.Run(250), Halved(full)), -1);
    rig.music.SetMasterMusicVolume(1.0);
    rig.music.PlayTrack(1, 0, false);  // a play starts at the cap
    EXPECT_EQ(FirstDifference(rig.Run(250), full), -1);
    rig.music.PlayTrack(1, 0, false);
    // Set after the play, because starting a play would put the volume back to the cap.
    rig.music.SetTrackVolume(1, 0.5);
    EXPECT_EQ(FirstDifference(rig.Run(250), Halved(full)), -1);

    // A module's amplification: 50 as written, 25 half as loud.
    rig.music.SetTrackVolume(1, 1.0);
    rig.music.SetTrackAmplify(1, 0.25);
    rig.music.PlayTrack(1, 0, false);
    // Only the loudest sample is compared, with 2 steps of room, and not the samples one by one.
    EXPECT_NEAR(Peak(rig.Run(250)), Peak(full) / 2, 2);
    // Back to the amplification as written, so the parts that follow are at full level.
    rig.music.SetTrackAmplify(1, 0.5);

    // A fade-in from silence, then a fade-out that stops the tune.
    rig.music.StopTrack(1);
    rig.music.FadeInTrack(1, 0, 0.25, false);
    // Time alone does not move a fade, only UpdateFades does, so the track is still at volume 0
    // here.
    EXPECT_EQ(CountNonSilentFrames(rig.Run(100)), 0);
    // Four steps of 0.25 reach 1.0 without a rounding error, which is why the volume can be
    // compared exactly.
    for (int i = 0; i < 4; ++i)
        rig.music.UpdateFades();
    EXPECT_EQ(rig.music.FindTrack(1)->volume, 1.0);
    EXPECT_GT(CountNonSilentFrames(rig.Run(200)), 0);
    rig.music.FadeOutTrack(1, true, 0.25);
    // Four updates bring the volume from 1.0 to 0 and the fifth stops the track.
    for (int i = 0; i < 5; ++i) {
        rig.music.UpdateFades();
        rig.Run(20);
    }
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));
    EXPECT_EQ(CountNonSilentFrames(rig.Run(500)), 0);

    // Paused it is silent and keeps its place.
    rig.music.PlayTrack(1, 0, false);
    const auto before = rig.Run(100);
    rig.music.PauseTrack(1);
    EXPECT_FALSE(rig.music.IsTrackPlaying(1));
    EXPECT_EQ(CountNonSilentFrames(rig.Run(300)), 0);
    rig.music.ResumeTrack(1);
    EXPECT_TRUE(rig.music.IsTrackPlaying(1));
    // The 100 ms before the pause and the 150 ms after it are joined and must equal one unbroken
    // render; a frame lost or repeated at the pause would show as a difference.
    auto played = before;
    const auto after = rig.Run(150);
    played.insert(played.end(), after.begin(), after.end());
    EXPECT_EQ(FirstDifference(played, DirectRender(0, played.size() / 2)), -1);
}

TEST(ModuleMusic, TheSecondPlayerPlaysSongsFromAnOrderOnceOrLooping)
{
    FModModuleRig rig;
    ASSERT_TRUE(rig.music.LoadTrack(2, kCreditsTune));
    const auto fromSecond = DirectRender(1, 11025);
    rig.music.SetMasterMusicVolume(0.5);
    rig.music.PlayTrack(2, 1, true);
    EXPECT_EQ(FirstDifference(rig.Run(250), Halved(fromSecond)), -1);
    rig.music.SetMasterMusicVolume(1.0);
    EXPECT_TRUE(rig.music.IsTrackPlaying(2));
    // A whole pass is longer than the three places that remain, so the play must have ended by
    // then.
    rig.Run(TuneMs());  // three of the four places were left
    EXPECT_FALSE(rig.music.IsTrackPlaying(2));

    // A fade-in of a song that plays only moves it; one that stands starts it.
    rig.music.PlayTrack(2, 0, false);
    rig.Run(TuneMs() + 500);
    EXPECT_TRUE(rig.music.IsTrackPlaying(2));
    rig.music.StopTrack(2);
    rig.music.FadeInTrack(2, 1, 0.5, false);
    // Both steps of 0.5 are taken before any sound is rendered, so the first sample is already at
    // full volume and can be compared with the direct render.
    rig.music.UpdateFades();
    rig.music.UpdateFades();
    EXPECT_EQ(FirstDifference(rig.Run(250), fromSecond), -1);
}

TEST(ModuleMusic, DamagedOrUnknownFilesDoNotLoadAndAreNamed)
{
    BassModuleRig bass;
    FModModuleRig fmod;
    const std::string tune = CreditsTuneBytes();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.xm", ""},
        {"junk.mod", "not music at all, nor anything else"},
        {"header.xm", "Extended Module: theme" + std::string(40, '\0')},
        {"cut.mod", tune.substr(0, 600)},  // in the middle of the sample list
        {"nameless", std::string(3000, '\x7f')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = bass.Write(c.name, c.bytes);
        // Made anew for each case, so messages from earlier files do not add to the count.
        kovra::testing::LogCapture log;
        EXPECT_FALSE(bass.music.LoadTrack(1, path));
        EXPECT_FALSE(fmod.music.LoadTrack(1, path));
        // Two mentions, one for each player, since both are given the same path.
        EXPECT_EQ(log.count(c.name), 2) << log.text();
        EXPECT_EQ(bass.music.FindTrack(1), nullptr);
    }
    EXPECT_FALSE(bass.music.LoadTrack(1, bass.Path("missing.xm")));
}

TEST(ModuleMusic, ATuneLoadsFromAPack)
{
    BassModuleRig rig;
    PakWriter writer;
    // The tune is put only into the pack and not into the folder under this name, so the load
    // below can succeed only through the pack.
    ASSERT_TRUE(writer.Add("music/packed.mod", CreditsTuneBytes(), 1));
    rig.Write("music.pak", writer.Build());
    PakInterface pak(rig.dir.path().string());
    ASSERT_TRUE(pak.AddPack(rig.Path("music.pak")));
    const InFolder here(rig.dir.path());
    ASSERT_TRUE(rig.music.LoadTrack(1, "music/packed.mod"));
    rig.music.PlayTrack(1, 0, false);
    // An exact match with the unpacked tune shows that the bytes came through packing and reading
    // unchanged.
    EXPECT_EQ(FirstDifference(rig.Run(250), DirectRender(0, 11025)), -1);
}

}  // namespace

#endif
