/*
 * Adds the registered buffers and streams into 16-bit stereo, and carries the pump and the call
 * log that the sound services use around their operations. Adding and removing take no lock
 * themselves, so the caller must hold it, as mix() does when a voice that ends removes itself.
 */
#include "platform/audio_mixer.h"

#include "platform/audio_stream.h"
#include "platform/sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// An attenuation of 0 gives 65536 (unity) and -600 gives 32846, about half. At dsbvolume_min the
// result is exactly 0, not the small remainder the power would leave.
std::int32_t gain_of_attenuation(std::int32_t hundredths_db)
{
    if (hundredths_db <= dsbvolume_min)
        return 0;
    return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, hundredths_db / 2000.0)));
}

void AudioMixer::mix(std::int16_t* out, std::size_t frames)
{
    const auto lock = hold();
    // The 32-bit sums leave headroom: two voices at 30000 make 60000 here and are clipped to 32767
    // only at the end.
    m_sum.assign(frames * output_channels, 0);
    // A voice that ends leaves the list while it mixes: walk copies.
    for (SoundBuffer* voice : std::vector<SoundBuffer*>(m_voices))
        voice->mix_into(m_sum.data(), frames);
    for (AudioStream* stream : std::vector<AudioStream*>(m_streams))
        stream->mix_into(m_sum.data(), frames);
    // With a plain 65535 the shift below would turn a sample of 1000 into 999 at full volume.
    const std::int64_t master = m_wave_volume + (m_wave_volume >> 15);  // 0xFFFF: 65536
    for (std::size_t i = 0; i < m_sum.size(); ++i) {
        const std::int64_t v = (std::int64_t{m_sum[i]} * master) >> 16;
        out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
    }
}

void AudioMixer::set_pump(std::function<void()> pump)
{
    m_pump = std::move(pump);
}

void AudioMixer::pump()
{
    // A pump that itself reaches a sound operation comes back here; the flag ends that recursion.
    if (!m_pump || m_pumping)
        return;
    m_pumping = true;
    m_pump();
    m_pumping = false;
}

void AudioMixer::set_call_log(std::function<void(const std::string&)> log)
{
    const std::lock_guard lock(m_log_lock);
    m_log = std::move(log);
}

void AudioMixer::note(const std::string& text)
{
    // The log runs with this lock held, so it must not call note() or set_call_log() itself.
    const std::lock_guard lock(m_log_lock);
    if (m_log)
        m_log(text);
}

void AudioMixer::add_voice(SoundBuffer* buffer)
{
    if (std::find(m_voices.begin(), m_voices.end(), buffer) == m_voices.end())
        m_voices.push_back(buffer);
}

void AudioMixer::remove_voice(SoundBuffer* buffer)
{
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), buffer), m_voices.end());
}

void AudioMixer::add_stream(AudioStream* stream)
{
    if (std::find(m_streams.begin(), m_streams.end(), stream) == m_streams.end())
        m_streams.push_back(stream);
}

void AudioMixer::remove_stream(AudioStream* stream)
{
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

}  // namespace platform
