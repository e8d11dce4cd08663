#pragma once
// A music stream: the mixer pulls 16-bit samples from a source (a decoder) while the stream
// plays, at the source's rate, scaled by the stream's volume. The source is read under the
// mixer's lock, on whatever thread mixes; whoever changes the source's state (a seek, the
// loop flag) holds the same lock (hold()) and flushes what was pulled ahead.

#include "platform/audio_result.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class AudioMixer;

class StreamSource {
public:
    virtual ~StreamSource() = default;
    // Up to frames interleaved frames of the stream's channels into out; fewer only at the end
    // of the stream, 0 once it has ended.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
};

class AudioStream {
public:
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    void play();
    // Stops pulling; what was pulled ahead plays on at the next play.
    void pause();
    // Stops pulling and drops what was pulled ahead.
    void stop();
    // Drops what was pulled ahead (after the source was moved); call while holding the lock.
    void flush_locked();
    [[nodiscard]] bool is_playing() const;
    // Linear volume, 0 silent, 1 as decoded (more amplifies, clipped at the output).
    void set_volume(double volume);
    [[nodiscard]] double volume() const;
    // The mixer's lock, for changing the source while the output may be reading it.
    [[nodiscard]] std::unique_lock<std::mutex> hold();
    [[nodiscard]] int id() const { return m_id; }

private:
    friend class AudioDevice;
    friend class AudioMixer;
    AudioStream(std::shared_ptr<AudioMixer> mixer, int channels, std::uint32_t rate, std::shared_ptr<StreamSource> source);
    void mix_into(std::int32_t* sum, std::size_t frames);

    std::shared_ptr<AudioMixer> m_mixer;
    int m_channels;
    std::uint32_t m_rate;
    std::shared_ptr<StreamSource> m_source;
    int m_id;
    bool m_playing = false;
    double m_volume = 1.0;
    std::int32_t m_gain = 65536;
    std::vector<std::int16_t> m_pulled;  // frames read ahead from the source
    std::size_t m_pulled_frames = 0;
    std::uint64_t m_position = 0;  // frames into m_pulled, 32.32 fixed point
};

}  // namespace platform
