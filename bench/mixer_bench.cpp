// One second of a level's sound as the mixer makes it: the level's music (the theme, Ogg Vorbis,
// streamed from its decoder) under four of the level's sounds playing on loop at their own
// volumes and pans (rain, wind, birds, water), mixed into the 44.1 kHz stereo output in the pieces
// the audio device asks for. The peer is the floor under it: the Ogg decoder's own decode of the
// same second of the theme, with nothing mixed. The row over the peer, less one, is the mixer's
// own share.

#include "framework/image_files/byte_source.h"
#include "framework/sound/sample_decoder.h"
#include "framework/sound/sound_file_readers.h"
#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"
#include "platform/sound_buffer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPieceFrames = 1024;  // what the audio device pulls at a time

std::string file_bytes(const std::string& relative)
{
    std::ifstream in(std::string(KOVRA_MODULE_DATA_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& theme()
{
    static const std::string bytes = file_bytes("music/theme.ogg");
    return bytes;
}

// An Ogg file's decoder over bytes that outlive it, going round at its end as the music does.
class LoopingOgg final : public platform::StreamSource {
public:
    explicit LoopingOgg(const std::string& bytes)
        : m_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
          m_decoder(Tulo::OpenOggDecoder(m_source, nullptr))
    {
    }
    [[nodiscard]] bool opened() const { return m_decoder != nullptr; }
    [[nodiscard]] int channels() const { return m_decoder->Channels(); }
    [[nodiscard]] std::uint32_t rate() const { return m_decoder->Rate(); }
    std::size_t read(std::int16_t* out, std::size_t frames) override
    {
        std::size_t done = m_decoder->Read(out, frames);
        if (done == 0 && m_decoder->Seek(0))
            done = m_decoder->Read(out, frames);
        return done;
    }

private:
    ImageLib::MemorySource m_source;
    std::unique_ptr<Tulo::SampleDecoder> m_decoder;
};

// The whole of a sound file decoded; empty samples when it did not decode.
Tulo::DecodedSound decoded(const std::string& bytes)
{
    Tulo::DecodedSound sound;
    ImageLib::MemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (auto decoder = Tulo::OpenOggDecoder(source, nullptr); !decoder || !Tulo::DecodeAll(*decoder, sound, nullptr))
        sound.samples.clear();
    return sound;
}

void BM_MixLevelSecond(benchmark::State& state)
{
    auto mixer = std::make_shared<platform::AudioMixer>();
    platform::AudioDevice device(mixer);
    (void)device.set_cooperative_level(nullptr, 1, platform::SoundCooperativeLevel::priority);
    auto music = std::make_shared<LoopingOgg>(theme());
    if (!music->opened()) {
        state.SkipWithError("the level's music is not built");
        return;
    }
    std::unique_ptr<platform::AudioStream> stream;
    if (device.create_stream(music->channels(), music->rate(), music, stream) != platform::ds_ok) {
        state.SkipWithError("no music stream");
        return;
    }
    stream->set_volume(0.8);
    stream->play();
    // The level's ambient sounds: file, volume (hundredths of a decibel), pan.
    const struct {
        const char* file;
        std::int32_t volume;
        std::int32_t pan;
    } sounds[] = {{"sound/game/amb/rain.ogg", -600, 0},
                  {"sound/game/amb/wind.ogg", -1200, -2000},
                  {"sound/game/amb/bird.ogg", -900, 2500},
                  {"sound/game/amb/water.ogg", -1500, 800}};
    std::vector<std::shared_ptr<platform::SoundBuffer>> buffers;
    for (const auto& sound : sounds) {
        const Tulo::DecodedSound pcm = decoded(file_bytes(sound.file));
        platform::SoundBufferDesc desc;
        desc.flags = platform::dsbcaps_static | platform::dsbcaps_ctrlfrequency | platform::dsbcaps_ctrlpan |
                     platform::dsbcaps_ctrlvolume;
        desc.format = pcm.format;
        desc.bytes = static_cast<std::uint32_t>(pcm.samples.size());
        std::shared_ptr<platform::SoundBuffer> buffer;
        if (pcm.samples.empty() || device.create_sound_buffer(desc, buffer) != platform::ds_ok) {
            state.SkipWithError((std::string("the level's sound ") + sound.file + " is not built").c_str());
            return;
        }
        std::uint8_t* data = nullptr;
        std::uint32_t bytes = 0;
        (void)buffer->lock(&data, &bytes);
        std::memcpy(data, pcm.samples.data(), bytes);
        (void)buffer->unlock();
        (void)buffer->set_volume(sound.volume);
        (void)buffer->set_pan(sound.pan);
        (void)buffer->play(true);
        buffers.push_back(buffer);
    }
    std::vector<std::int16_t> out(kPieceFrames * platform::AudioMixer::output_channels);
    for (auto _ : state) {
        for (std::size_t done = 0; done < platform::AudioMixer::output_rate; done += kPieceFrames)
            mixer->mix(out.data(), kPieceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("theme and four looping ambient sounds, one second");
}
BENCHMARK(BM_MixLevelSecond)->Unit(benchmark::kMillisecond);

void BM_OggDecodeSecond(benchmark::State& state)
{
    LoopingOgg music(theme());
    if (!music.opened()) {
        state.SkipWithError("the level's music is not built");
        return;
    }
    std::vector<std::int16_t> out(kPieceFrames * static_cast<std::size_t>(music.channels()));
    for (auto _ : state) {
        for (std::size_t done = 0; done < music.rate();)
            done += music.read(out.data(), kPieceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("the theme's decoder alone, one second");
}
BENCHMARK(BM_OggDecodeSecond)->Unit(benchmark::kMillisecond);

}  // namespace
