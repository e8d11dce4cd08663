/*
 * Plays sounds through the mixer on headless output, where time moves only when a test advances
 * the clock, so the number of mixed frames is repeatable. Rig ties clock, output and device
 * together: buffer() makes a sound filled with one value, and run() advances the clock and returns
 * just the stereo samples mixed meanwhile. A test sets up a buffer or stream, plays it, runs some
 * milliseconds and looks for the expected left and right values. Refusals are checked by their
 * result code and, where something would be created, by the out pointer staying empty.
 */
#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace platform;

// Controls have to be asked for when a buffer is created: a buffer without them answers
// set_volume() with dserr_controlunavail.
constexpr std::uint32_t kCaps = dsbcaps_static | dsbcaps_ctrlfrequency | dsbcaps_ctrlpan | dsbcaps_ctrlvolume;

// A device on headless output, with a buffer helper that fills 16-bit samples.
struct Rig {
    // The order matters: audio is built on the clock, and destruction in reverse lets the device
    // go before the output that made it.
    HeadlessClock clock;
    HeadlessAudio audio{clock};
    std::unique_ptr<AudioDevice> device;

    Rig()
    {
        EXPECT_EQ(audio.create_device(device), ds_ok);
        // A device without a cooperative level refuses new buffers with dserr_prioLevelneeded, so
        // buffer() depends on this call.
        EXPECT_EQ(device->set_cooperative_level(nullptr, 1, SoundCooperativeLevel::priority), ds_ok);
    }
    std::shared_ptr<SoundBuffer> buffer(int frames, std::int16_t value, int channels = 1, std::uint32_t rate = 44100)
    {
        SoundBufferDesc desc;
        desc.flags = kCaps;
        desc.format = WaveFormat::pcm(channels, rate, 16);
        // Whole frames in bytes: 441 mono 16-bit frames take 882 bytes, 441 stereo ones 1764.
        desc.bytes = static_cast<std::uint32_t>(frames) * desc.format.block_align;
        std::shared_ptr<SoundBuffer> b;
        EXPECT_EQ(device->create_sound_buffer(desc, b), ds_ok);
        std::uint8_t* data = nullptr;
        std::uint32_t bytes = 0;
        EXPECT_EQ(b->lock(&data, &bytes), ds_ok);
        for (std::uint32_t i = 0; i < bytes; i += 2)
            std::memcpy(data + i, &value, 2);
        EXPECT_EQ(b->unlock(), ds_ok);
        return b;
    }
    // Mixes ms of time and returns the frames of it.
    std::vector<std::int16_t> run(std::uint32_t ms)
    {
        // The output keeps growing while the rig lives, so its length before the step marks where
        // the new samples start.
        const std::size_t before = audio.output().size();
        clock.advance(ms);
        const auto& out = audio.output();
        return {out.begin() + static_cast<std::ptrdiff_t>(before), out.end()};
    }
};

int count_frames_at(const std::vector<std::int16_t>& out, std::int16_t left, std::int16_t right)
{
    int n = 0;
    // One step is a stereo pair, left then right. Writing i + 1 < size keeps an empty vector out,
    // where size - 1 would wrap.
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        n += out[i] == left && out[i + 1] == right;
    return n;
}

TEST(AudioMixer, GainFollowsTheAttenuation)
{
    // Attenuation counts hundredths of a decibel and the gain is 65536 * 10^(db / 2000): -2000
    // gives 6553.6, rounded to 6554. At -9999 the formula gives 0.66, rounded to 1, while -10000
    // and below are cut to silence.
    const struct { std::int32_t db; std::int32_t gain; } cases[] = {
        {0, 65536}, {-2000, 6554}, {-600, 32846}, {-9999, 1}, {-10000, 0}, {-20000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(gain_of_attenuation(c.db), c.gain);
    }
}

TEST(AudioMixer, BufferPlaysItsFramesOnceThenStopsAtPositionZero)
{
    Rig rig;
    const auto b = rig.buffer(441, 10000);  // 10 ms
    ASSERT_EQ(b->play(false), ds_ok);
    std::uint32_t status = 0;
    ASSERT_EQ(b->get_status(&status), ds_ok);
    EXPECT_EQ(status, dsbstatus_playing);
    const auto out = rig.run(20);
    EXPECT_EQ(count_frames_at(out, 10000, 10000), 441);
    // 20 ms at 44100 Hz are 882 frames; those the buffer does not fill must be silent.
    EXPECT_EQ(count_frames_at(out, 0, 0), 882 - 441);
    ASSERT_EQ(b->get_status(&status), ds_ok);
    EXPECT_EQ(status, 0u);
    // Starts away from zero, so the check below proves that the call wrote the position.
    std::uint32_t position = 99;
    ASSERT_EQ(b->get_current_position(&position), ds_ok);
    EXPECT_EQ(position, 0u);
}

TEST(AudioMixer, VolumePanAndWaveOutVolumeScaleTheOutput)
{
    const struct { std::int32_t volume, pan; std::uint32_t wave; std::int16_t left, right; } cases[] = {
        {0, 0, 0xFFFF, 10000, 10000},
        {-605, 0, 0xFFFF, 4983, 4983},   // 10000 * 10^(-605/2000)
        {0, 10000, 0xFFFF, 0, 10000},    // all to the right
        {0, -2000, 0xFFFF, 10000, 1000}, // the right channel 20 dB down
        {0, 0, 0x8000, 5000, 5000},
        {-10000, 0, 0xFFFF, 0, 0},
    };
    for (const auto& c : cases) {
        // Both settings in one number: -605 and 0 give -60500000, and the extreme, -1000000000,
        // still fits an int.
        SCOPED_TRACE(c.volume * 100000 + c.pan);
        Rig rig;
        rig.audio.set_wave_out_volume(c.wave);
        // 4410 frames last 100 ms, so the sound goes on through the whole 50 ms run; samples 100
        // and 101 are the left and right of frame 50.
        const auto b = rig.buffer(4410, 10000);
        ASSERT_EQ(b->set_volume(c.volume), ds_ok);
        ASSERT_EQ(b->set_pan(c.pan), ds_ok);
        ASSERT_EQ(b->play(false), ds_ok);
        const auto out = rig.run(50);
        EXPECT_NEAR(out[100], c.left, 1);
        EXPECT_NEAR(out[101], c.right, 1);
    }
}

TEST(AudioMixer, FrequencyLoopAndEightBitSamples)
{
    Rig rig;
    const auto fast = rig.buffer(441, 1000);
    // Against the buffer's own 44100 this takes two source frames per output frame: 441 / 2 =
    // 220.5, and the last half still yields a frame.
    ASSERT_EQ(fast->set_frequency(88200), ds_ok);
    ASSERT_EQ(fast->play(false), ds_ok);
    EXPECT_EQ(count_frames_at(rig.run(20), 1000, 1000), 221);  // twice as fast: half the time (rounded up)

    const auto looped = rig.buffer(100, 2000);
    ASSERT_EQ(looped->play(true), ds_ok);
    // The 100 frames wrap round 44 times in these 4410; a gap at the seam would lower the count.
    EXPECT_EQ(count_frames_at(rig.run(100), 2000, 2000), 4410);
    std::uint32_t status = 0;
    ASSERT_EQ(looped->get_status(&status), ds_ok);
    EXPECT_EQ(status, dsbstatus_playing | dsbstatus_looping);
    // Left looping, it would add its 2000 to the samples of the next sound.
    ASSERT_EQ(looped->stop(), ds_ok);

    SoundBufferDesc desc;
    desc.flags = kCaps;
    desc.format = WaveFormat::pcm(2, 44100, 8);
    desc.bytes = 2 * 441;
    std::shared_ptr<SoundBuffer> eight;
    ASSERT_EQ(rig.device->create_sound_buffer(desc, eight), ds_ok);
    std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(eight->lock(&data, &bytes), ds_ok);
    // 8-bit samples are unsigned around 128: 0xFF becomes (255 - 128) * 256 = 32512 and 0x00
    // becomes -32768. Different values left and right would also show swapped channels.
    for (std::uint32_t i = 0; i < bytes; i += 2) {
        data[i] = 0xFF;
        data[i + 1] = 0x00;
    }
    ASSERT_EQ(eight->unlock(), ds_ok);
    ASSERT_EQ(eight->play(false), ds_ok);
    EXPECT_EQ(count_frames_at(rig.run(20), 32512, -32768), 441);
}

TEST(AudioMixer, DuplicatesShareSamplesAndPlayApart)
{
    Rig rig;
    const auto source = rig.buffer(441, 3000);
    ASSERT_EQ(source->set_volume(-2000), ds_ok);
    std::shared_ptr<SoundBuffer> a, b;
    ASSERT_EQ(rig.device->duplicate_sound_buffer(*source, a), ds_ok);
    ASSERT_EQ(rig.device->duplicate_sound_buffer(*source, b), ds_ok);
    std::int32_t volume = 0;
    // A duplicate starts with the volume its source had, and takes its own from then on.
    ASSERT_EQ(a->get_volume(&volume), ds_ok);
    EXPECT_EQ(volume, -2000);
    ASSERT_EQ(a->set_volume(0), ds_ok);
    ASSERT_EQ(b->set_volume(0), ds_ok);
    ASSERT_EQ(a->play(false), ds_ok);
    ASSERT_EQ(b->play(false), ds_ok);
    // Both sound at once and are summed: 3000 + 3000 = 6000.
    EXPECT_EQ(count_frames_at(rig.run(20), 6000, 6000), 441);
    EXPECT_EQ(rig.audio.calls()[rig.audio.calls().size() - 2], "play #" + std::to_string(a->id()) + " once");

    // The fault comes back as the result of the next duplication, and no buffer is handed out.
    rig.audio.mixer()->duplicate_fault = dserr_outofmemory;
    std::shared_ptr<SoundBuffer> refused;
    EXPECT_EQ(rig.device->duplicate_sound_buffer(*source, refused), dserr_outofmemory);
    EXPECT_FALSE(refused);
}

TEST(AudioMixer, RefusesWhatDirectSoundRefuses)
{
    Rig rig;
    const auto b = rig.buffer(10, 0);
    EXPECT_EQ(b->set_volume(1), dserr_invalidparam);
    EXPECT_EQ(b->set_volume(-10001), dserr_invalidparam);
    EXPECT_EQ(b->set_pan(10001), dserr_invalidparam);
    EXPECT_EQ(b->set_frequency(99), dserr_invalidparam);
    EXPECT_EQ(b->set_frequency(100001), dserr_invalidparam);
    // 10 mono 16-bit frames are 20 bytes, offsets 0 to 19, so 20 is the first one outside.
    EXPECT_EQ(b->set_current_position(20), dserr_invalidparam);
    std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(b->lock(&data, &bytes), ds_ok);
    EXPECT_EQ(b->lock(&data, &bytes), dserr_invalidcall);

    // 3 bytes are less than one 4-byte stereo frame. The last two sizes are whole frames (two of 3
    // bytes, one of 6), so only the format is left to refuse.
    const struct { const char* what; SoundBufferDesc desc; HResult result; } cases[] = {
        {"no bytes", {kCaps, 0, WaveFormat::pcm(1, 22050, 16)}, dserr_invalidparam},
        {"half a frame", {kCaps, 3, WaveFormat::pcm(2, 22050, 16)}, dserr_invalidparam},
        {"too large", {kCaps, dsbsize_max + 1, WaveFormat::pcm(1, 22050, 8)}, dserr_invalidparam},
        {"24-bit", {kCaps, 6, WaveFormat::pcm(1, 22050, 24)}, dserr_badformat},
        {"3 channels", {kCaps, 6, WaveFormat::pcm(3, 22050, 16)}, dserr_badformat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<SoundBuffer> out;
        EXPECT_EQ(rig.device->create_sound_buffer(c.desc, out), c.result);
        EXPECT_FALSE(out);
    }
    SoundBufferDesc plain;
    plain.format = WaveFormat::pcm(1, 22050, 16);
    plain.bytes = 2;
    std::shared_ptr<SoundBuffer> no_controls;
    ASSERT_EQ(rig.device->create_sound_buffer(plain, no_controls), ds_ok);
    EXPECT_EQ(no_controls->set_volume(0), dserr_controlunavail);

    std::unique_ptr<AudioDevice> fresh;
    ASSERT_EQ(rig.audio.create_device(fresh), ds_ok);
    std::shared_ptr<SoundBuffer> out;
    EXPECT_EQ(fresh->create_sound_buffer(plain, out), dserr_prioLevelneeded);
}

TEST(AudioMixer, NoOutputMeansNoDevice)
{
    // Rig cannot be used here, as its constructor expects a device to be made.
    HeadlessClock clock;
    HeadlessAudio audio(clock);
    audio.set_output_available(false);
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(audio.create_device(device), dserr_nodriver);
    EXPECT_FALSE(device);
    EXPECT_FALSE(audio.failure_text().empty());
}

// A stream of a fixed number of frames of one value.
class ConstantSource final : public StreamSource {
public:
    ConstantSource(std::size_t frames, std::int16_t value) : m_left(frames), m_value(value) {}
    std::size_t read(std::int16_t* out, std::size_t frames) override
    {
        // Near the end fewer frames than asked are handed out, then 0; that is how the stream
        // learns that its source has ended.
        const std::size_t n = std::min(frames, m_left);
        std::fill(out, out + 2 * n, m_value);
        m_left -= n;
        return n;
    }

private:
    std::size_t m_left;
    std::int16_t m_value;
};

TEST(AudioMixer, StreamsPlayAtTheirVolumeUntilTheSourceEnds)
{
    Rig rig;
    std::unique_ptr<AudioStream> stream;
    // 4410 frames fill 100 ms of the 200 ms run, so the stream has ended before the checks.
    ASSERT_EQ(rig.device->create_stream(2, 44100, std::make_shared<ConstantSource>(4410, 8000), stream), ds_ok);
    stream->set_volume(0.5);
    stream->play();
    const auto out = rig.run(200);
    EXPECT_EQ(count_frames_at(out, 4000, 4000), 4410);
    EXPECT_FALSE(stream->is_playing());
    EXPECT_EQ(rig.audio.calls().back(), "stream play #" + std::to_string(stream->id()));
}

}  // namespace
