/*
 * Makes the buffers and streams that play through one shared mixer. Each operation first pumps the
 * mixer, then checks its arguments, then builds the object, and it writes to the call log only on
 * success. A cooperative level must have been set before create_sound_buffer() can succeed;
 * duplicates and streams do not test for it.
 */
#include "platform/audio_device.h"

#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"

#include <new>
#include <string>

namespace platform {

AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {}

AudioDevice::~AudioDevice() = default;

HResult AudioDevice::set_cooperative_level(const WindowSystem* windows, WindowHandle window, SoundCooperativeLevel level)
{
    m_mixer->pump();
    // A null windows skips the existence check, so then only no_window is refused. A refused call
    // leaves an earlier level as it was.
    if (window == no_window || (windows && !windows->window_exists(window)))
        return dserr_invalidparam;
    m_level_set = true;
    m_level = level;
    m_mixer->note("cooperative level " + std::to_string(static_cast<int>(level)));
    return ds_ok;
}

HResult AudioDevice::create_sound_buffer(const SoundBufferDesc& desc, std::shared_ptr<SoundBuffer>& out)
{
    m_mixer->pump();
    // Emptied before the checks, so that a failing return leaves the caller with null and not an
    // older buffer.
    out.reset();
    if (!m_level_set)
        return dserr_prioLevelneeded;
    if (desc.flags & dsbcaps_primarybuffer) {
        if (desc.bytes != 0)
            return dserr_invalidparam;
        // The null sample pointer marks the primary buffer: duplicate_sound_buffer() tests for it.
        // The format in desc is not looked at on this path.
        out.reset(new SoundBuffer(m_mixer, desc.flags, WaveFormat::pcm(2, AudioMixer::output_rate, 16), nullptr));
        m_mixer->note("primary buffer #" + std::to_string(out->id()));
        return ds_ok;
    }
    if (!is_playable(desc.format))
        return dserr_badformat;
    // A 16-bit stereo frame takes 4 bytes, so 4096 bytes pass and 4098 are refused.
    if (desc.bytes == 0 || desc.bytes > dsbsize_max || desc.bytes % desc.format.block_align != 0)
        return dserr_invalidparam;
    std::shared_ptr<std::vector<std::uint8_t>> data;
    try {
        // 8-bit silence is the middle value, 16-bit silence is 0.
        data = std::make_shared<std::vector<std::uint8_t>>(desc.bytes, desc.format.bits_per_sample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
        return dserr_outofmemory;
    }
    out.reset(new SoundBuffer(m_mixer, desc.flags, desc.format, std::move(data)));
    m_mixer->note("buffer #" + std::to_string(out->id()) + " " + std::to_string(desc.format.channels) + "ch " +
                  std::to_string(desc.format.samples_per_second) + "Hz " + std::to_string(desc.format.bits_per_sample) +
                  "bit " + std::to_string(desc.bytes) + " bytes");
    return ds_ok;
}

// Something other than out must keep the source alive, since out is emptied before the source is
// read.
HResult AudioDevice::duplicate_sound_buffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>& out)
{
    m_mixer->pump();
    out.reset();
    if (const HResult fault = m_mixer->duplicate_fault; failed(fault))
        return fault;
    if (!source.m_data)
        return dserr_invalidcall;  // the primary buffer cannot be duplicated
    out.reset(new SoundBuffer(m_mixer, source.m_flags, source.m_format, source.m_data));
    {
        // The lock keeps the source's settings from changing halfway through the copy; the gains
        // are updated once all three are in place.
        const auto lock = m_mixer->hold();
        out->m_volume = source.m_volume;
        out->m_pan = source.m_pan;
        out->m_frequency = source.m_frequency;
        out->update_gains();
    }
    m_mixer->note("duplicate #" + std::to_string(source.id()) + " as #" + std::to_string(out->id()));
    return ds_ok;
}

HResult AudioDevice::create_stream(int channels, std::uint32_t rate, std::shared_ptr<StreamSource> source,
                                   std::unique_ptr<AudioStream>& out)
{
    m_mixer->pump();
    out.reset();
    // The stream calls its source without a null test while mixing, so a missing source is refused
    // here.
    if ((channels != 1 && channels != 2) || rate < 100 || rate > 200000 || !source)
        return dserr_invalidparam;
    out.reset(new AudioStream(m_mixer, channels, rate, std::move(source)));
    m_mixer->note("stream #" + std::to_string(out->id()) + " " + std::to_string(channels) + "ch " + std::to_string(rate) + "Hz");
    return ds_ok;
}

}  // namespace platform
