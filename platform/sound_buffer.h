#pragma once
// A sound buffer shaped after what the sound code expects of DirectSound: a block of PCM
// samples written through a lock, played once or looping from a position, with its own
// volume (hundredths of a decibel, -10000 to 0), pan (-10000 left to 10000 right) and
// playback frequency (100 to 100000 Hz, 0 for the sample's own). Duplicates share the
// samples and play independently. The primary buffer holds no samples; it only takes the
// output format the program asks for.

#include "platform/audio_result.h"
#include "platform/wave_format.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioMixer;

// What a buffer may do (a bit set, as DirectSound's capability flags).
enum SoundBufferCaps : std::uint32_t {
    dsbcaps_primarybuffer = 0x1,
    dsbcaps_static = 0x2,
    dsbcaps_locsoftware = 0x8,
    dsbcaps_ctrlfrequency = 0x20,
    dsbcaps_ctrlpan = 0x40,
    dsbcaps_ctrlvolume = 0x80,
    dsbcaps_globalfocus = 0x8000,
};
// Status bits.
constexpr std::uint32_t dsbstatus_playing = 0x1;
constexpr std::uint32_t dsbstatus_looping = 0x4;

constexpr std::int32_t dsbvolume_min = -10000;
constexpr std::int32_t dsbvolume_max = 0;
constexpr std::int32_t dsbpan_left = -10000;
constexpr std::int32_t dsbpan_right = 10000;
constexpr std::uint32_t dsbfrequency_min = 100;
constexpr std::uint32_t dsbfrequency_max = 100000;
constexpr std::uint32_t dsbsize_max = 0x0FFFFFFF;

struct SoundBufferDesc {
    std::uint32_t flags = 0;
    std::uint32_t bytes = 0;  // whole sample frames; 0 for the primary buffer
    WaveFormat format;        // ignored for the primary buffer
};

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // The whole buffer for writing; dserr_invalidcall while locked or for the primary buffer.
    [[nodiscard]] HResult lock(std::uint8_t** data, std::uint32_t* bytes);
    HResult unlock();
    // Plays from the current position; the position goes back to 0 when a play ends by itself.
    HResult play(bool loop);
    HResult stop();
    // A byte offset inside the samples (rounded down to a whole frame).
    HResult set_current_position(std::uint32_t byte);
    HResult get_current_position(std::uint32_t* byte) const;
    // dserr_invalidparam outside the ranges above, dserr_controlunavail without the capability.
    HResult set_volume(std::int32_t hundredths_db);
    HResult get_volume(std::int32_t* hundredths_db) const;
    HResult set_pan(std::int32_t pan);
    HResult get_pan(std::int32_t* pan) const;
    HResult set_frequency(std::uint32_t hz);
    // The frequency in force: the sample's own rate until one was set.
    HResult get_frequency(std::uint32_t* hz) const;
    HResult get_status(std::uint32_t* status) const;
    HResult get_format(WaveFormat* format) const;
    // Primary buffer only: the output format asked for (the mixer keeps its own).
    HResult set_format(const WaveFormat& format);

    // The number the call log gives this buffer.
    [[nodiscard]] int id() const { return m_id; }

private:
    friend class AudioDevice;
    friend class AudioMixer;
    SoundBuffer(std::shared_ptr<AudioMixer> mixer, std::uint32_t flags, const WaveFormat& format,
                std::shared_ptr<std::vector<std::uint8_t>> data);
    // Adds the buffer into sum (stereo frames) from its position; called under the lock.
    void mix_into(std::int32_t* sum, std::size_t frames);
    void update_gains();

    std::shared_ptr<AudioMixer> m_mixer;
    std::uint32_t m_flags;
    WaveFormat m_format;
    std::shared_ptr<std::vector<std::uint8_t>> m_data;  // shared with duplicates
    int m_id;
    bool m_locked = false;
    bool m_playing = false;
    bool m_looping = false;
    std::uint64_t m_position = 0;  // frames, 32.32 fixed point
    std::int32_t m_volume = 0;
    std::int32_t m_pan = 0;
    std::uint32_t m_frequency = 0;  // 0: the format's rate
    std::int32_t m_gain_left = 65536;
    std::int32_t m_gain_right = 65536;
};

}  // namespace platform
