/*
 * Turns one buffer's PCM bytes into stereo frames added to a running sum, and keeps the play state
 * behind them. Samples are filled in between lock() and unlock(); play() then hands the buffer to
 * the mixer as a voice, and mix_into() reads on from m_position, resampling to the output rate and
 * applying the gains that update_gains() derives from volume and pan. A play that runs out removes
 * its own voice as stop() does, but also rewinds. The methods that change playback state call
 * pump() before taking the mixer's hold(), and those that log call note() after releasing it.
 */
#include "platform/sound_buffer.h"

#include "platform/audio_mixer.h"

#include <string>

namespace platform {

namespace {

// One channel of frame `index`, as a signed 16-bit value.
std::int32_t sample_at(const std::uint8_t* data, const WaveFormat& format, std::uint64_t index, int channel)
{
    const std::uint8_t* p = data + index * format.block_align;
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
    if (format.bits_per_sample == 8)
        return (std::int32_t{p[channel]} - 128) << 8;
    // Low byte first; the cast brings back the sign, so FF FF gives 65535 and then -1.
    return static_cast<std::int16_t>(p[2 * channel] | (p[2 * channel + 1] << 8));
}

}  // namespace

// m_id asks the member m_mixer, since the parameter has been moved from by then. This relies on
// m_mixer being declared before m_id.
SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> mixer, std::uint32_t flags, const WaveFormat& format,
                         std::shared_ptr<std::vector<std::uint8_t>> data)
    : m_mixer(std::move(mixer)), m_flags(flags), m_format(format), m_data(std::move(data)), m_id(m_mixer->next_id())
{
}

SoundBuffer::~SoundBuffer()
{
    // The mixer was given a raw pointer to this buffer, so it must be dropped under the lock
    // before the members go. The lock itself is released before m_mixer is.
    const auto lock = m_mixer->hold();
    m_mixer->remove_voice(this);
}

HResult SoundBuffer::lock(std::uint8_t** data, std::uint32_t* bytes)
{
    m_mixer->pump();
    const auto guard = m_mixer->hold();
    if (!data || !bytes)
        return dserr_invalidparam;
    if (m_locked || !m_data)
        return dserr_invalidcall;
    // The caller gets a pointer straight into m_data, so unlock() has nothing to copy back.
    m_locked = true;
    *data = m_data->data();
    *bytes = static_cast<std::uint32_t>(m_data->size());
    return ds_ok;
}

HResult SoundBuffer::unlock()
{
    const auto guard = m_mixer->hold();
    if (!m_locked)
        return dserr_invalidcall;
    m_locked = false;
    return ds_ok;
}

HResult SoundBuffer::play(bool loop)
{
    m_mixer->pump();
    {
        const auto guard = m_mixer->hold();
        if (!m_data)
            return dserr_invalidcall;
        // m_position is left alone: a play after stop() resumes where it stopped, and a play
        // during a play changes only the looping.
        m_playing = true;
        m_looping = loop;
        m_mixer->add_voice(this);
    }
    m_mixer->note("play #" + std::to_string(m_id) + (loop ? " looping" : " once"));
    return ds_ok;
}

HResult SoundBuffer::stop()
{
    m_mixer->pump();
    {
        const auto guard = m_mixer->hold();
        m_playing = false;
        m_mixer->remove_voice(this);
    }
    m_mixer->note("stop #" + std::to_string(m_id));
    return ds_ok;
}

HResult SoundBuffer::set_current_position(std::uint32_t byte)
{
    m_mixer->pump();
    const auto guard = m_mixer->hold();
    if (!m_data)
        return dserr_invalidcall;
    // The offset just past the end is refused too; 0 is still accepted for an empty block.
    if (byte >= m_data->size() && !(byte == 0 && m_data->empty()))
        return dserr_invalidparam;
    // With 4-byte frames, byte 10 becomes frame 2 with no fraction, and get_current_position()
    // then answers 8.
    m_position = std::uint64_t{byte / m_format.block_align} << 32;
    return ds_ok;
}

HResult SoundBuffer::get_current_position(std::uint32_t* byte) const
{
    m_mixer->pump();
    const auto guard = m_mixer->hold();
    if (!byte)
        return dserr_invalidparam;
    *byte = static_cast<std::uint32_t>((m_position >> 32) * m_format.block_align);
    return ds_ok;
}

HResult SoundBuffer::set_volume(std::int32_t hundredths_db)
{
    m_mixer->pump();
    // The capability is checked before the range, so a buffer without it answers
    // dserr_controlunavail for whatever value.
    if (!(m_flags & dsbcaps_ctrlvolume))
        return dserr_controlunavail;
    if (hundredths_db < dsbvolume_min || hundredths_db > dsbvolume_max)
        return dserr_invalidparam;
    {
        const auto guard = m_mixer->hold();
        m_volume = hundredths_db;
        update_gains();
    }
    m_mixer->note("volume #" + std::to_string(m_id) + " " + std::to_string(hundredths_db));
    return ds_ok;
}

HResult SoundBuffer::get_volume(std::int32_t* hundredths_db) const
{
    if (!hundredths_db)
        return dserr_invalidparam;
    const auto guard = m_mixer->hold();
    *hundredths_db = m_volume;
    return ds_ok;
}

HResult SoundBuffer::set_pan(std::int32_t pan)
{
    m_mixer->pump();
    if (!(m_flags & dsbcaps_ctrlpan))
        return dserr_controlunavail;
    if (pan < dsbpan_left || pan > dsbpan_right)
        return dserr_invalidparam;
    {
        const auto guard = m_mixer->hold();
        m_pan = pan;
        update_gains();
    }
    m_mixer->note("pan #" + std::to_string(m_id) + " " + std::to_string(pan));
    return ds_ok;
}

HResult SoundBuffer::get_pan(std::int32_t* pan) const
{
    if (!pan)
        return dserr_invalidparam;
    const auto guard = m_mixer->hold();
    *pan = m_pan;
    return ds_ok;
}

HResult SoundBuffer::set_frequency(std::uint32_t hz)
{
    m_mixer->pump();
    if (!(m_flags & dsbcaps_ctrlfrequency))
        return dserr_controlunavail;
    if (hz != 0 && (hz < dsbfrequency_min || hz > dsbfrequency_max))
        return dserr_invalidparam;
    {
        const auto guard = m_mixer->hold();
        // No gain or step to refresh: mix_into() works out its step from m_frequency on each call.
        m_frequency = hz;
    }
    m_mixer->note("frequency #" + std::to_string(m_id) + " " + std::to_string(hz));
    return ds_ok;
}

HResult SoundBuffer::get_frequency(std::uint32_t* hz) const
{
    if (!hz)
        return dserr_invalidparam;
    if (!(m_flags & dsbcaps_ctrlfrequency))
        return dserr_controlunavail;
    const auto guard = m_mixer->hold();
    *hz = m_frequency != 0 ? m_frequency : m_format.samples_per_second;
    return ds_ok;
}

HResult SoundBuffer::get_status(std::uint32_t* status) const
{
    m_mixer->pump();
    if (!status)
        return dserr_invalidparam;
    const auto guard = m_mixer->hold();
    *status = (m_playing ? dsbstatus_playing : 0) | (m_playing && m_looping ? dsbstatus_looping : 0);
    return ds_ok;
}

HResult SoundBuffer::get_format(WaveFormat* format) const
{
    if (!format)
        return dserr_invalidparam;
    *format = m_format;
    return ds_ok;
}

HResult SoundBuffer::set_format(const WaveFormat& format)
{
    if (!(m_flags & dsbcaps_primarybuffer))
        return dserr_invalidcall;
    if (!is_playable(format))
        return dserr_badformat;
    m_format = format;
    m_mixer->note("primary format " + std::to_string(format.channels) + "ch " +
                  std::to_string(format.samples_per_second) + "Hz " + std::to_string(format.bits_per_sample) + "bit");
    return ds_ok;
}

void SoundBuffer::update_gains()
{
    // Gains are 16.16 fixed point with 65536 as unity, so at pan 0 both sides keep the volume's
    // gain exactly. The products are 64-bit because 65536 * 65536 overflows 32 bits.
    const std::int32_t gain = gain_of_attenuation(m_volume);
    // A pan to one side attenuates the other channel by as many hundredths of a decibel.
    const std::int64_t left = m_pan > 0 ? gain_of_attenuation(-m_pan) : 65536;
    const std::int64_t right = m_pan < 0 ? gain_of_attenuation(m_pan) : 65536;
    m_gain_left = static_cast<std::int32_t>((gain * left) >> 16);
    m_gain_right = static_cast<std::int32_t>((gain * right) >> 16);
}

void SoundBuffer::mix_into(std::int32_t* sum, std::size_t frames)
{
    const std::uint64_t total = m_data && m_format.block_align ? m_data->size() / m_format.block_align : 0;
    if (total == 0) {
        m_playing = false;
        m_mixer->remove_voice(this);
        return;
    }
    const std::uint32_t rate = m_frequency != 0 ? m_frequency : m_format.samples_per_second;
    // Source frames per output frame in 32.32: half the output rate gives 0x80000000, so each
    // source frame lasts two output frames.
    const std::uint64_t step = (std::uint64_t{rate} << 32) / AudioMixer::output_rate;
    const std::uint8_t* data = m_data->data();
    const int right = m_format.channels == 2 ? 1 : 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::uint64_t index = m_position >> 32;
        // Checked before a frame is read, so a play that ends exactly with a block still counts as
        // playing until the next call.
        if (index >= total) {
            if (!m_looping) {
                m_playing = false;
                m_position = 0;
                m_mixer->remove_voice(this);
                return;
            }
            // Takes off whole rounds and keeps the fraction, so the loop has no jump in pitch:
            // frame 2500.25 of 1000 becomes 500.25.
            m_position -= (index / total * total) << 32;
            index = m_position >> 32;
        }
        // The last frame blends into the first when looping, otherwise into itself.
        const std::uint64_t next = index + 1 < total ? index + 1 : (m_looping ? 0 : index);
        const std::int32_t frac = static_cast<std::int32_t>((m_position >> 16) & 0xFFFF);
        const std::int32_t l0 = sample_at(data, m_format, index, 0);
        const std::int32_t r0 = sample_at(data, m_format, index, right);
        // Linear interpolation: from 100 to 200 with frac 0x4000 (a quarter) gives 125. The
        // difference can reach 65535, so its product with frac needs 64 bits.
        const std::int32_t l = l0 + static_cast<std::int32_t>((std::int64_t{sample_at(data, m_format, next, 0) - l0} * frac) >> 16);
        const std::int32_t r = r0 + static_cast<std::int32_t>((std::int64_t{sample_at(data, m_format, next, right) - r0} * frac) >> 16);
        // Added without clamping, so that several voices can share the sum.
        sum[2 * i] += static_cast<std::int32_t>((std::int64_t{l} * m_gain_left) >> 16);
        sum[2 * i + 1] += static_cast<std::int32_t>((std::int64_t{r} * m_gain_right) >> 16);
        m_position += step;
    }
}

}  // namespace platform
