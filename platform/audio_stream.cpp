/*
 * Resamples a pulled source to the mixer's output rate and adds it to the mix. Playing means being
 * in the mixer's list: play() enters the stream, while pause(), stop(), the destructor and the end
 * of the source take it out. The control calls pump before they take the lock, because the lock is
 * not recursive and a pump may mix.
 */
#include "platform/audio_stream.h"

#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
constexpr std::size_t kPullFrames = 2048;
}

// m_id is taken through the member m_mixer, which is declared earlier and so already set; the
// parameter has been moved from by then.
AudioStream::AudioStream(std::shared_ptr<AudioMixer> mixer, int channels, std::uint32_t rate,
                         std::shared_ptr<StreamSource> source)
    : m_mixer(std::move(mixer)), m_channels(channels), m_rate(rate), m_source(std::move(source)), m_id(m_mixer->next_id()),
      m_pulled(kPullFrames * static_cast<std::size_t>(channels))
{
}

AudioStream::~AudioStream()
{
    // Waits for a running mix to finish, so that the mixer is not left with a pointer to a
    // destroyed stream.
    const auto lock = m_mixer->hold();
    m_mixer->remove_stream(this);
}

void AudioStream::play()
{
    m_mixer->pump();
    {
        const auto lock = m_mixer->hold();
        m_playing = true;
        m_mixer->add_stream(this);
    }
    m_mixer->note("stream play #" + std::to_string(m_id));
}

void AudioStream::pause()
{
    m_mixer->pump();
    {
        const auto lock = m_mixer->hold();
        m_playing = false;
        m_mixer->remove_stream(this);
    }
    m_mixer->note("stream pause #" + std::to_string(m_id));
}

// The source itself is not rewound: the next play() reads on from wherever it stands.
void AudioStream::stop()
{
    m_mixer->pump();
    {
        const auto lock = m_mixer->hold();
        m_playing = false;
        m_mixer->remove_stream(this);
        flush_locked();
    }
    m_mixer->note("stream stop #" + std::to_string(m_id));
}

void AudioStream::flush_locked()
{
    // With both at 0 the next mixed frame finds nothing pulled and reads the source afresh.
    m_pulled_frames = 0;
    m_position = 0;
}

bool AudioStream::is_playing() const
{
    // Pumping first lets a stream that has run out by now clear m_playing before it is read.
    m_mixer->pump();
    const auto lock = m_mixer->hold();
    return m_playing;
}

void AudioStream::set_volume(double volume)
{
    m_mixer->pump();
    // Written so that NaN also becomes 0. Only the gain is capped at 16; volume() returns the
    // uncapped value.
    const double v = volume > 0.0 ? volume : 0.0;
    {
        const auto lock = m_mixer->hold();
        m_volume = v;
        m_gain = static_cast<std::int32_t>(std::lround(std::min(v, 16.0) * 65536.0));
    }
    m_mixer->note("stream volume #" + std::to_string(m_id) + " " + std::to_string(static_cast<int>(std::lround(v * 100.0))) + "%");
}

double AudioStream::volume() const
{
    const auto lock = m_mixer->hold();
    return m_volume;
}

// While the caller keeps this lock it must not call the stream's other locking methods, such as
// play() or volume(), which would block on it; flush_locked() takes no lock.
std::unique_lock<std::mutex> AudioStream::hold()
{
    m_mixer->pump();
    return m_mixer->hold();
}

void AudioStream::mix_into(std::int32_t* sum, std::size_t frames)
{
    // Source frames per output frame in 32.32 fixed point: a rate of 22050 gives one half, so each
    // source frame spans two output frames.
    const std::uint64_t step = (std::uint64_t{m_rate} << 32) / AudioMixer::output_rate;
    // For mono both outputs read sample 0.
    const int right = m_channels == 2 ? 1 : 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::uint64_t index = m_position >> 32;
        while (index >= m_pulled_frames) {
            // Carries the remainder into the next block: position 2048.5 after 2048 frames becomes
            // 0.5. The loop repeats when a short read does not reach the position.
            m_position -= std::uint64_t{m_pulled_frames} << 32;
            m_pulled_frames = m_source->read(m_pulled.data(), kPullFrames);
            if (m_pulled_frames == 0) {  // the stream has ended
                m_playing = false;
                m_position = 0;
                // mix() already holds the lock and walks a copy of the list. The rest of the sum
                // stays untouched, which is silence from this stream.
                m_mixer->remove_stream(this);
                return;
            }
            index = m_position >> 32;
        }
        // Across the end of what was pulled the last frame is held rather than read ahead.
        const std::size_t next = index + 1 < m_pulled_frames ? index + 1 : index;
        const std::int32_t frac = static_cast<std::int32_t>((m_position >> 16) & 0xFFFF);
        const std::int16_t* a = &m_pulled[index * m_channels];
        const std::int16_t* b = &m_pulled[next * m_channels];
        // Linear interpolation: from 100 to 200 at frac 32768 gives 150. The product can exceed 32
        // bits, hence the 64-bit step.
        const std::int32_t l = a[0] + static_cast<std::int32_t>((std::int64_t{b[0] - a[0]} * frac) >> 16);
        const std::int32_t r = a[right] + static_cast<std::int32_t>((std::int64_t{b[right] - a[right]} * frac) >> 16);
        sum[2 * i] += static_cast<std::int32_t>((std::int64_t{l} * m_gain) >> 16);
        sum[2 * i + 1] += static_cast<std::int32_t>((std::int64_t{r} * m_gain) >> 16);
        m_position += step;
    }
}

}  // namespace platform
