#pragma once
// The sound device, shaped after what the sound code expects of the DirectSound object: a
// cooperative level per window, sound buffers made from a description, duplicates of a buffer
// sharing its samples, and (for the music player) streams pulled from a decoder. Every device
// of a run feeds the one mixer of its audio system.

#include "platform/audio_result.h"
#include "platform/sound_buffer.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

class AudioMixer;
class AudioStream;
class StreamSource;

enum class SoundCooperativeLevel { normal = 1, priority = 2, exclusive = 3, write_primary = 4 };

class AudioDevice {
public:
    explicit AudioDevice(std::shared_ptr<AudioMixer> mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // dserr_invalidparam for a window that does not exist.
    HResult set_cooperative_level(const WindowSystem* windows, WindowHandle window, SoundCooperativeLevel level);
    // A secondary buffer of desc.bytes silent bytes (whole frames of a playable format, at most
    // dsbsize_max), or the primary buffer (flags dsbcaps_primarybuffer). Needs a cooperative level.
    HResult create_sound_buffer(const SoundBufferDesc& desc, std::shared_ptr<SoundBuffer>& out);
    // A new buffer over the same samples, with the source's format, flags, volume, pan and
    // frequency, stopped at position 0.
    HResult duplicate_sound_buffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>& out);
    // A stopped stream over the source: 1 or 2 channels at 100 to 200000 samples a second.
    HResult create_stream(int channels, std::uint32_t rate, std::shared_ptr<StreamSource> source,
                          std::unique_ptr<AudioStream>& out);

private:
    std::shared_ptr<AudioMixer> m_mixer;
    bool m_level_set = false;
    SoundCooperativeLevel m_level = SoundCooperativeLevel::normal;
};

}  // namespace platform
