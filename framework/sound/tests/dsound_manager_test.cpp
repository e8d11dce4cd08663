/*
 * Drives the sound manager through a SoundRig: the tests write small sound files, load them by a
 * path without extension and make instances from the ids. Results are read back from the buffers'
 * volume, pan and frequency settings, from soundByteSizes, or from the frames that Run returns.
 * The tests cover ids, the volume table, the 32 slots, a run without output, and the cache of
 * decoded files with its naming and staleness rules. Each test builds its own rig, so no ids or
 * instances carry over between them.
 */
#include "framework/sound/dsound_manager.h"

#include "framework/image_files/byte_source.h"
#include "framework/sound/cached_wave.h"
#include "framework/sound/sound_file_readers.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "platform/audio_mixer.h"
#include "platform/sound_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Tulo;
using namespace Tulo::testing;

// A short 16-bit mono WAV of one value.
std::string Wave(int frames = 441, std::int16_t value = 8000, int rate = 44100)
{
    // The default 441 frames last 10 ms at 44100 Hz and take 882 bytes.
    return Riff(FmtChunk(1, rate, 16) + DataChunk(Samples16(frames, value)));
}

// The two ways of loading take ids from opposite ends: FindFreeSoundId offers the lowest free one
// for LoadSoundInto, while LoadSoundFile picks the highest.
TEST(DSoundManager, ResourceIdsRiseFromZeroFileIdsFallFrom255)
{
    SoundRig rig;
    const std::string door = rig.Write("door.wav", Wave());
    // Asking does not reserve the id: 0 is still free for LoadSoundInto below, after a file has
    // taken 255.
    EXPECT_EQ(rig.manager->FindFreeSoundId(), 0);
    EXPECT_EQ(rig.manager->LoadSoundFile(rig.Path("door")), 255);
    EXPECT_EQ(rig.manager->LoadSoundFile(rig.Path("door")), 255);  // the same path: the same id, nothing loaded again
    EXPECT_EQ(rig.manager->LoadSoundFile(rig.Path("missing")), -1);
    // Loading into a chosen id does not look for the path elsewhere, so the same file now counts
    // twice.
    EXPECT_TRUE(rig.manager->LoadSoundInto(0, rig.Path("door")));
    EXPECT_EQ(rig.manager->FindFreeSoundId(), 1);
    EXPECT_EQ(rig.manager->CountLoadedSounds(), 2);

    // A path that failed is not remembered: once its file exists it loads.
    rig.Write("late.wav", Wave());
    // 254 also shows that the failed load of the missing file used up no id.
    EXPECT_EQ(rig.manager->LoadSoundFile(rig.Path("late")), 254);
    EXPECT_EQ(rig.manager->soundByteSizes[254], 882u);

    // The nearest ids outside 0..255 on both sides.
    for (const int id : {-1, 256}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(rig.manager->LoadSoundInto(id, rig.Path("door")));
        EXPECT_EQ(rig.manager->CreateInstance(id), nullptr);
        EXPECT_FALSE(rig.manager->SetSoundDefaultVolume(id, 1.0));
        EXPECT_FALSE(rig.manager->SetSoundDefaultPan(id, 0));
        rig.manager->UnloadSound(id);  // ignored
    }
    rig.manager->UnloadAllSounds();
    EXPECT_EQ(rig.manager->CountLoadedSounds(), 0);
    EXPECT_EQ(rig.manager->LoadSoundFile(rig.Path("door")), 255);  // loaded again, not answered from memory
    EXPECT_EQ(rig.manager->CountLoadedSounds(), 1);
}

// The table is not the plain decibel formula: 2000 * log10(0.1) would be -2000, but -1682 is
// expected. Somewhere between 0.05 and 0.04 the volume drops straight to full silence.
TEST(DSoundManager, AttenuationTable)
{
    const struct { double volume; std::int32_t attenuation; } cases[] = {
        {1.0, 0}, {0.5, -605}, {0.25, -1138}, {0.1, -1682}, {0.05, -1956}, {0.04, -10000}, {0.0, -10000},
        {1.5, 0}, {-0.5, -10000},  // outside 0..1 the volume is held at its ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(DSoundManager::ToAttenuation(c.volume), c.attenuation);
    }
}

// The three volume factors multiply, the two pans add, and pitch is reckoned from the sound's own
// rate.
TEST(DSoundManager, InstancesTakeDefaultInstanceAndEffectsVolumesPanAndPitch)
{
    SoundRig rig;
    rig.Write("tone.wav", Wave(4410));
    const int id = rig.manager->LoadSoundFile(rig.Path("tone"));
    // The defaults are set before the instance is made, because they apply only to later ones.
    ASSERT_TRUE(rig.manager->SetSoundDefaultVolume(id, 0.5));
    ASSERT_TRUE(rig.manager->SetSoundDefaultPan(id, 9000));
    auto* instance = static_cast<DSoundInstance*>(rig.manager->CreateInstance(id));
    ASSERT_NE(instance, nullptr);
    const auto& buffer = *instance->GetOwnBuffer();
    std::int32_t volume = 0, pan = 0;
    ASSERT_EQ(buffer.get_volume(&volume), platform::ds_ok);
    EXPECT_EQ(volume, -605);
    rig.manager->SetEffectsVolume(0.5);
    instance->SetInstanceVolume(0.5);  // 0.125 in all
    ASSERT_EQ(buffer.get_volume(&volume), platform::ds_ok);
    EXPECT_EQ(volume, DSoundManager::ToAttenuation(0.125));
    // Only the instance's own factor is returned, not the product with the default and effects
    // volumes.
    EXPECT_EQ(instance->GetInstanceVolume(), 0.5);
    // 9000 + 5000 = 14000, held at 10000.
    instance->SetInstancePan(5000);  // the sum is held within the device's range
    ASSERT_EQ(buffer.get_pan(&pan), platform::ds_ok);
    EXPECT_EQ(pan, 10000);

    // Steps do not add up from one call to the next; each starts again from 44100 Hz. Two octaves
    // up would be 176400 Hz and is held at 100000; ten octaves down would be about 43 Hz and is
    // held at 100.
    const struct { double steps; std::uint32_t hz; } pitches[] = {{0, 44100}, {1, 46722}, {24, 100000}, {-120, 100}, {-12, 22049}};  // the semitone factor is a hair short of 2^(1/12): an octave down truncates to 22049
    for (const auto& p : pitches) {
        SCOPED_TRACE(p.steps);
        instance->ShiftPitch(p.steps);
        std::uint32_t hz = 0;
        ASSERT_EQ(buffer.get_frequency(&hz), platform::ds_ok);
        EXPECT_EQ(hz, p.hz);
    }
}

TEST(DSoundManager, ThirtyTwoInstancesAtMostAndFinishedOnesFreeTheirSlots)
{
    SoundRig rig;
    rig.Write("long.wav", Wave(44100));
    rig.Write("short.wav", Wave(441));
    const int longId = rig.manager->LoadSoundFile(rig.Path("long"));
    const int shortId = rig.manager->LoadSoundFile(rig.Path("short"));
    // Looping without auto-discard, these 31 never finish, so only the last slot can come free.
    for (int i = 0; i < 31; ++i) {
        SoundInstance* instance = rig.manager->CreateInstance(longId);
        ASSERT_NE(instance, nullptr) << i;
        ASSERT_TRUE(instance->Start(true, false));
    }
    SoundInstance* oneShot = rig.manager->CreateInstance(shortId);
    ASSERT_NE(oneShot, nullptr);
    ASSERT_TRUE(oneShot->Start(false, true));
    // The one-shot's 10 ms have not been mixed yet, so it still holds the last slot.
    EXPECT_EQ(rig.manager->CreateInstance(longId), nullptr);  // all 32 sound
    EXPECT_TRUE(oneShot->IsSounding());

    rig.Run(50);  // the one-shot has ended: its slot serves the next request
    // (The one-shot itself is deleted with its slot: only a new instance can be asked about.)
    SoundInstance* next = rig.manager->CreateInstance(shortId);
    ASSERT_NE(next, nullptr) << "the freed slot is reused";
    // An instance that was made but not yet started keeps its slot, so next is not taken away.
    EXPECT_EQ(rig.manager->CreateInstance(shortId), nullptr);

    // Stopping keeps auto-discard, so a stopped one-shot is discarded at the next look.
    ASSERT_TRUE(next->Start(false, true));
    rig.manager->StopAllInstances();
    EXPECT_FALSE(next->IsSounding());
    EXPECT_TRUE(next->IsDiscarded());
    // The discarded one-shot's slot is free again; next must not be touched after this.
    EXPECT_NE(rig.manager->CreateInstance(shortId), nullptr);
}

// With no output device, loading reports success without a file, and instances are still handed
// out so that callers need no special case.
TEST(DSoundManager, WithoutOutputEverythingAnswersAndNothingSounds)
{
    SoundRig rig(false);
    EXPECT_FALSE(rig.manager->HasOutputDevice());
    EXPECT_TRUE(rig.manager->LoadSoundInto(3, rig.Path("anything")));
    EXPECT_EQ(rig.manager->CountLoadedSounds(), 0);
    std::vector<SoundInstance*> instances;
    // Silent instances take slots like sounding ones, so the limit of 32 holds here as well.
    for (int i = 0; i < 32; ++i)
        instances.push_back(rig.manager->CreateInstance(3));
    EXPECT_EQ(rig.manager->CreateInstance(3), nullptr);
    EXPECT_FALSE(instances[0]->Start(false, true));  // counts as played: discarded at the next look
    EXPECT_TRUE(instances[0]->IsDiscarded());
    EXPECT_NE(rig.manager->CreateInstance(3), nullptr);
    // Nothing above, loading and starting included, may have reached the audio device.
    EXPECT_TRUE(rig.headless.audio.calls().empty());
}

TEST(DSoundManager, AFailedDuplicationDropsTheSoundAndTheGameGoesOn)
{
    SoundRig rig;
    rig.Write("tone.wav", Wave());
    const int id = rig.manager->LoadSoundFile(rig.Path("tone"));
    // The fault stays in force until it is set back to ds_ok below.
    rig.headless.audio.mixer()->duplicate_fault = platform::dserr_outofmemory;
    EXPECT_EQ(rig.manager->CreateInstance(id), nullptr);
    rig.headless.audio.mixer()->duplicate_fault = platform::ds_ok;
    // The id is used again without a new load, so one failed duplication must not cost the loaded
    // sound.
    EXPECT_NE(rig.manager->CreateInstance(id), nullptr);
}

// The other volumes are left at full, so the peak shows the system volume alone: 8000 * 0.5 =
// 4000.
TEST(DSoundManager, SystemWaveVolumeScalesTheOutput)
{
    SoundRig rig;
    rig.manager->SetSystemWaveVolume(0.5);
    EXPECT_NEAR(rig.manager->GetSystemWaveVolume(), 0.5, 1e-4);
    rig.Write("tone.wav", Wave(441, 8000));
    SoundInstance* instance = rig.manager->CreateInstance(rig.manager->LoadSoundFile(rig.Path("tone")));
    ASSERT_TRUE(instance->Start(false, true));
    EXPECT_NEAR(Peak(rig.Run(20)), 4000, 2);
}

// Builds a mono mu-law AU file around the given bytes.
std::string MuLawAu(const std::string& bytes, std::uint32_t rate = 8000)
{
    std::string au = ".snd";
    // The header is the four magic bytes and five big-endian words: its own length (4 + 5 * 4 =
    // 24), the data size, the encoding, the rate and the channel count.
    for (const std::uint32_t v : {24u, static_cast<std::uint32_t>(bytes.size()), 1u, rate, 1u}) {
        au += static_cast<char>(v >> 24);
        au += static_cast<char>(v >> 16);
        au += static_cast<char>(v >> 8);
        au += static_cast<char>(v);
    }
    return au + bytes;
}

// Follows one sound through three loads: the first decodes and writes the cache, the second uses
// it, and the third finds it stale and replaces it.
TEST(DSoundManager, DecodedSoundsAreCachedAndTheCacheGoesStaleWithItsSource)
{
    SoundRig rig;
    // The sound is loaded by a relative path, since an absolute one gets no cache name; that needs
    // the rig's folder as the current one.
    const InFolder here(rig.dir.path());
    // 800 mu-law bytes decode to 1600 bytes of 16-bit samples, each 30592.
    const std::string source = rig.Write("sfx/door.au", MuLawAu(std::string(800, '\x81')));
    ASSERT_TRUE(rig.manager->LoadSoundInto(1, "sfx/door"));
    const std::string cache = CachedWaveName(ApplicationDataFolder(), "sfx/door");
    ASSERT_TRUE(std::filesystem::exists(cache)) << cache;

    // The cache names its source and time and masks its samples.
    DecodedSound cached;
    WaveDependency seen;
    {
        auto in = ImageLib::PakSource::Open(cache);
        ASSERT_TRUE(in);
        // The callback accepts the dependency whatever it says, so the read goes on and the
        // recorded name and time can be compared below.
        ASSERT_TRUE(ReadWave(*in, cached, [&](const WaveDependency& d) { seen = d; return true; }, nullptr));
    }
    EXPECT_EQ(seen.name, "sfx/door.au");
    std::uint64_t sourceTime = 0;
    ASSERT_TRUE(GetFileWriteTime(source, &sourceTime));
    EXPECT_EQ(seen.writeTime, sourceTime);
    ASSERT_EQ(cached.samples.size(), 1600u);
    // 30592 is 0x7780, stored as 0x80 then 0x77; a sample still masked would not give it.
    EXPECT_EQ(cached.samples[0] | (cached.samples[1] << 8), 30592);

    // The next load reads the cache and leaves it as it is.
    const auto written = std::filesystem::last_write_time(cache);
    // Another id for the same path makes the manager load again, this time with a cache present.
    EXPECT_TRUE(rig.manager->LoadSoundInto(2, "sfx/door"));
    EXPECT_EQ(rig.manager->soundByteSizes[2], 1600u);
    EXPECT_EQ(std::filesystem::last_write_time(cache), written);

    // A rewritten source makes the cache stale: the sound is decoded and cached again.
    rig.Write("sfx/door.au", MuLawAu(std::string(400, '\x80')));
    // Two writes in quick succession may get the same time stamp, so the source is moved 5 seconds
    // ahead to differ from the recorded one for certain.
    std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) + std::chrono::seconds(5));
    ASSERT_TRUE(rig.manager->LoadSoundInto(3, "sfx/door"));
    // Half the source bytes give 800 instead of 1600, so an answer from the old cache would show.
    EXPECT_EQ(rig.manager->soundByteSizes[3], 800u);
    auto in = ImageLib::PakSource::Open(cache);
    ASSERT_TRUE(in);
    ASSERT_TRUE(ReadWave(*in, cached, nullptr, nullptr));
    EXPECT_EQ(cached.samples.size(), 800u);
}

// A cache name is built from the sound's path, so a path that could lead out of the cache folder
// gets an empty name. Two dots count as climbing only when they are a whole path component; in
// "..door" they are part of a name.
TEST(DSoundManager, CacheNamesStayInsideTheCacheFolder)
{
    const struct { const char* path; const char* cache; } cases[] = {
        {"sfx\\door", "/data/cached/sfx/door.wav"},
        {"sfx//door", "/data/cached/sfx/door.wav"},
        {"ab", ""},             // too short
        {"\\sfx\\door", ""},   // a leading separator
        {"/sfx/door", ""},
        {"c:\\sfx\\door", ""},  // a drive letter
        {"sfx/../../door", ""}, // climbing out
        {"..\\door", ""},
        {"sfx/..door", "/data/cached/sfx/..door.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The folder ends in a backslash on purpose: the result must still have a single forward
        // slash there.
        EXPECT_EQ(CachedWaveName("/data\\", c.path), c.cache);
    }
}

// Two files share one name, and the sizes tell which was loaded: 100 frames of the wave make 200
// bytes, the AU file would make 1600.
TEST(DSoundManager, AWaveFileWinsAndIsNotCached)
{
    SoundRig rig;
    const InFolder here(rig.dir.path());
    rig.Write("both.wav", Wave(100));
    rig.Write("both.au", MuLawAu(std::string(800, '\x81')));
    ASSERT_TRUE(rig.manager->LoadSoundInto(0, "both"));
    EXPECT_EQ(rig.manager->soundByteSizes[0], 200u);
    EXPECT_FALSE(std::filesystem::exists(CachedWaveName(ApplicationDataFolder(), "both")));
}

#ifdef KOVRA_TEST_SOUND_DIR
// Built only when the folder of sample sounds is defined; it takes a real Ogg file from loading to
// the mixed output.
TEST(DSoundManager, APlayedOggReachesTheMixerWithItsLengthAndLevel)
{
    SoundRig rig;
    const int id = rig.manager->LoadSoundFile(std::string(KOVRA_TEST_SOUND_DIR) + "/tone");
    // Stops the test on a failed load, since -1 would index outside soundByteSizes below.
    ASSERT_GE(id, 0);
    EXPECT_EQ(rig.manager->soundByteSizes[id], 11025u * 2);  // half a second at 22050 Hz, 16-bit mono
    SoundInstance* instance = rig.manager->CreateInstance(id);
    ASSERT_TRUE(instance->Start(false, true));
    // The 11025 frames at 22050 Hz last half a second, and the run is long enough to take in the
    // whole tone and the silence after it.
    const auto out = rig.Run(1000);
    // Played at the mixer's 44100 Hz: 22050 frames, the tone's crests near half of full scale.
    EXPECT_NEAR(CountNonSilentFrames(out), 22050, 60);
    EXPECT_NEAR(Peak(out), 16384, 1200);
}
#endif

}  // namespace
