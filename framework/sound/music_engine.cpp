/*
 * Plays music on numbered channels, each joining a decoder, a Source that feeds it to the mixer,
 * and a device stream. The create methods pick a decoder and end in Add, which opens the stream
 * and gives out the handle; the other methods look the handle up and change nothing for an unknown
 * one. Moving a decoder or reading its frame count happens under the stream's lock, because the
 * stream reads through the same decoder. Without a device a channel has no stream but keeps its
 * state, position and volume.
 */
#include "framework/sound/music_engine.h"

#include "framework/image_files/byte_source.h"
#include "framework/sound/module_decoder.h"
#include "framework/sound/sample_decoder.h"
#include "platform/audio_device.h"
#include "platform/audio_stream.h"
#include "platform/audio_system.h"

#include "base/log/log.h"

#include <algorithm>
#include <cstring>

namespace Tulo {

// Feeds a channel's decoder to the mixer, going back to the loop start at the end when looping.
class MusicEngine::Source final : public platform::StreamSource {
public:
    explicit Source(SampleDecoder& decoder) : m_decoder(decoder) {}

    // With 1000 frames, loopStart 400 and frame at 900, a looping request for 300 gives 100, goes
    // back to 400, gives 200 more and leaves frame at 600. A short answer means the sound has
    // ended.
    std::size_t read(std::int16_t* out, std::size_t frames) override
    {
        const int channels = m_decoder.Channels();
        std::size_t done = 0;
        bool wrapped = false;
        while (done < frames) {
            const std::size_t got = m_decoder.Read(out + done * channels, frames - done);
            done += got;
            frame += got;
            if (done == frames)
                break;
            // The end: once round to the loop start, unless that gave nothing either.
            if (!loop || (wrapped && got == 0) || !m_decoder.Seek(loopStart))
                break;
            frame = loopStart;
            // Two empty reads in a row end the loop; without this a loop start at the very end
            // would spin here for ever.
            wrapped = got == 0;
        }
        return done;
    }

    bool loop = false;
    std::uint64_t loopStart = 0;
    std::uint64_t frame = 0;  // the next frame the decoder gives

private:
    SampleDecoder& m_decoder;
};

// Members go in reverse order: the stream, then the feed, the decoder it refers to, the source
// that reads the bytes, and the bytes. Reordering them could leave one pointing at something
// already gone.
struct MusicEngine::Channel {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<ImageLib::MemorySource> in;
    std::unique_ptr<SampleDecoder> decoder;
    ModuleDecoder* module = nullptr;  // the decoder, when it renders a module
    std::shared_ptr<Source> feed;
    std::unique_ptr<platform::AudioStream> stream;  // last, so it goes first
    State state = stopped;
    double volume = 1.0;
};

MusicEngine::MusicEngine(platform::AudioSystem* audio)
{
    if (audio && platform::failed(audio->create_device(m_device))) {
        kovra::warning_log << "no sound output (" << audio->failure_text() << "): music stays silent" << std::endl;
        m_device.reset();
    }
}

MusicEngine::~MusicEngine()
{
    m_channels.clear();  // streams leave the mixer before the device goes
}

std::uint32_t MusicEngine::StreamCreate(std::vector<std::uint8_t> bytes, const std::string& name)
{
    auto channel = std::make_unique<Channel>();
    channel->bytes = std::move(bytes);
    // Points into the channel's own bytes; the channel stays at one heap address when its
    // unique_ptr moves, so the pointer holds as long as bytes is not changed.
    channel->in = std::make_unique<ImageLib::MemorySource>(channel->bytes.data(), channel->bytes.size());
    std::string error = "no decoder recognises it";
    // The kind is told by the first four bytes, not by the name; data shorter than that goes to
    // the MP3 decoder.
    const auto starts = [&](const char* magic) {
        return channel->bytes.size() >= 4 && std::memcmp(channel->bytes.data(), magic, 4) == 0;
    };
    if (starts("OggS")) {
        channel->decoder = OpenOggDecoder(*channel->in, &error);
    } else if (starts("RIFF")) {
        DecodedSound sound;
        if (ReadWave(*channel->in, sound, nullptr, &error))
            channel->decoder = OpenPcmDecoder(sound);
        channel->bytes.clear();  // the decoded copy is what plays
        channel->bytes.shrink_to_fit();
    } else {
        channel->decoder = OpenMp3Decoder(*channel->in, &error);
    }
    if (!channel->decoder) {
        kovra::error_log << "music \"" << name << "\" cannot be played: " << error << std::endl;
        return 0;
    }
    return Add(std::move(channel));
}

std::uint32_t MusicEngine::SampleCreate(const DecodedSound& sound, std::uint64_t loopStart)
{
    auto channel = std::make_unique<Channel>();
    channel->decoder = OpenPcmDecoder(sound);
    if (!channel->decoder)
        return 0;
    // Made here, ahead of Add, to carry loopStart, which is in frames; Add makes a source only
    // where there is none.
    channel->feed = std::make_shared<Source>(*channel->decoder);
    channel->feed->loopStart = loopStart;
    return Add(std::move(channel));
}

std::uint32_t MusicEngine::ModuleCreate(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    constexpr std::uint32_t kModuleRate = 44100;
    std::string error;
    auto decoder = OpenModuleDecoder(bytes.data(), bytes.size(), kModuleRate, &error);
    if (!decoder) {
        kovra::error_log << "music \"" << name << "\" cannot be played: " << error << std::endl;
        return 0;
    }
    decoder->SetRepeat(true);
    auto channel = std::make_unique<Channel>();
    // Taken before the move empties decoder; the channel's decoder member is the owner.
    channel->module = decoder.get();
    channel->decoder = std::move(decoder);
    return Add(std::move(channel));
}

bool MusicEngine::IsModule(std::uint32_t handle) const
{
    const auto it = m_channels.find(handle);
    return it != m_channels.end() && it->second->module;
}

std::uint32_t MusicEngine::Add(std::unique_ptr<Channel> channel)
{
    if (!channel->feed)
        channel->feed = std::make_shared<Source>(*channel->decoder);
    // A refused stream drops the channel and answers 0, which callers take as failure. With no
    // device the channel is kept without a stream.
    if (m_device &&
        platform::failed(m_device->create_stream(channel->decoder->Channels(), channel->decoder->Rate(), channel->feed, channel->stream)))
        return 0;
    const std::uint32_t handle = m_next++;
    ApplyVolume(*channel);
    m_channels[handle] = std::move(channel);
    return handle;
}

void MusicEngine::Free(std::uint32_t handle)
{
    m_channels.erase(handle);  // the file's bytes go with the channel
}

void MusicEngine::Play(std::uint32_t handle, bool restart)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return;
    Channel& c = *it->second;
    if (restart) {
        // An empty lock holds nothing, which suits a channel without a stream. With one, the seek,
        // the count and the flush must happen together, or samples from the old position could
        // still be heard.
        std::unique_lock<std::mutex> lock;
        if (c.stream)
            lock = c.stream->hold();
        (void)c.decoder->Seek(0);
        c.feed->frame = 0;
        if (c.stream)
            c.stream->flush_locked();
    }
    if (c.stream)
        c.stream->play();
    c.state = playing;
}

// The decoder stays where it is, so Play without restart goes on from there; the state tells a
// stopped channel from a paused one.
void MusicEngine::Stop(std::uint32_t handle)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return;
    if (it->second->stream)
        it->second->stream->pause();
    it->second->state = stopped;
}

void MusicEngine::Pause(std::uint32_t handle)
{
    const auto it = m_channels.find(handle);
    // IsActive first brings the state up to date, so a channel that has run out is not marked
    // paused.
    if (it == m_channels.end() || IsActive(handle) != playing)
        return;
    if (it->second->stream)
        it->second->stream->pause();
    it->second->state = paused;
}

bool MusicEngine::SetPosition(std::uint32_t handle, std::uint64_t byte)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return false;
    Channel& c = *it->second;
    // Positions are bytes of 16-bit samples: in stereo 176400 / 4 is frame 44100, and a byte
    // inside a frame rounds down.
    const std::uint64_t frame = byte / (2u * static_cast<unsigned>(c.decoder->Channels()));
    std::unique_lock<std::mutex> lock;
    if (c.stream)
        lock = c.stream->hold();
    if (!c.decoder->Seek(frame))
        return false;
    c.feed->frame = frame;
    if (c.stream)
        c.stream->flush_locked();
    return true;
}

// Counts the frames the decoder has given, which can be ahead of what is heard while the stream
// still buffers some.
std::uint64_t MusicEngine::GetPosition(std::uint32_t handle)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return 0;
    Channel& c = *it->second;
    std::unique_lock<std::mutex> lock;
    if (c.stream)
        lock = c.stream->hold();
    return c.feed->frame * 2u * static_cast<unsigned>(c.decoder->Channels());
}

void MusicEngine::SetLoop(std::uint32_t handle, bool loop)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return;
    Channel& c = *it->second;
    std::unique_lock<std::mutex> lock;
    if (c.stream)
        lock = c.stream->hold();
    if (c.module)
        c.module->SetRepeat(loop);  // the tune's own restart position, never the first frame
    else
        c.feed->loop = loop;
}

bool MusicEngine::SetOrder(std::uint32_t handle, int order)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end() || !it->second->module)
        return false;
    Channel& c = *it->second;
    std::unique_lock<std::mutex> lock;
    if (c.stream)
        lock = c.stream->hold();
    const std::int64_t frame = c.module->SetOrder(order);
    if (frame < 0)
        return false;
    c.feed->frame = static_cast<std::uint64_t>(frame);
    if (c.stream)
        c.stream->flush_locked();
    return true;
}

void MusicEngine::SetAmplify(std::uint32_t handle, int amplify)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end() || !it->second->module)
        return;
    Channel& c = *it->second;
    std::unique_lock<std::mutex> lock;
    if (c.stream)
        lock = c.stream->hold();
    // 50 is the module's own level: 25 gives 0.5, 100 gives 2.0, and 140 is held to 100.
    c.module->SetGain(std::clamp(amplify, 0, 100) / 50.0);
}

void MusicEngine::SetVolume(std::uint32_t handle, double volume)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return;
    it->second->volume = volume;
    ApplyVolume(*it->second);
}

double MusicEngine::GetVolume(std::uint32_t handle) const
{
    const auto it = m_channels.find(handle);
    return it == m_channels.end() ? 0.0 : it->second->volume;
}

MusicEngine::State MusicEngine::IsActive(std::uint32_t handle)
{
    const auto it = m_channels.find(handle);
    if (it == m_channels.end())
        return stopped;
    Channel& c = *it->second;
    // The end is noticed when somebody asks. Without a stream there is no end to notice, and the
    // channel answers playing until it is paused or stopped.
    if (c.state == playing && c.stream && !c.stream->is_playing())
        c.state = stopped;  // it played to its end
    return c.state;
}

void MusicEngine::SetGlobalVolume(double volume)
{
    m_global = volume;
    for (auto& [handle, channel] : m_channels)
        ApplyVolume(*channel);
}

void MusicEngine::ApplyVolume(Channel& channel)
{
    // A channel volume of 0.5 under a global 0.8 reaches the stream as 0.4.
    if (channel.stream)
        channel.stream->set_volume(channel.volume * m_global);
}

}  // namespace Tulo
