#pragma once
// The one mixer of a run: every playing sound buffer and music stream is added into a stereo
// 16-bit output at 44100 samples a second. The back-end pulls the output (the SDL audio thread,
// or the headless back-end as its clock moves); buffers and streams change their state under
// the mixer's lock. It also keeps what stands for the system's wave-out volume and, when a
// back-end asks for it, a log of the calls made on the sound services.
// Arithmetic is integer throughout, so the same calls mix the same output everywhere.

#include "platform/audio_result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioStream;
class SoundBuffer;

class AudioMixer {
public:
    static constexpr int output_rate = 44100;
    static constexpr int output_channels = 2;

    // Overwrites frames of interleaved stereo output with the sum of every playing voice,
    // scaled by the wave-out volume and clipped.
    void mix(std::int16_t* out, std::size_t frames);

    // Runs before every operation of the sound services, without the lock: the headless
    // back-end catches up with its clock there. Not run again while it runs.
    void set_pump(std::function<void()> pump);
    void pump();
    // The lock under which voices change state (the mixer holds it while it mixes).
    [[nodiscard]] std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(m_lock); }

    // Every call of the sound services is described to the log when one is set.
    void set_call_log(std::function<void(const std::string&)> log);
    void note(const std::string& text);
    [[nodiscard]] int next_id() { return m_next_id++; }

    // The system's wave-out volume, 0 to 0xFFFF; it scales the whole output.
    [[nodiscard]] std::uint32_t wave_out_volume() const { return m_wave_volume; }
    void set_wave_out_volume(std::uint32_t value) { m_wave_volume = value > 0xFFFF ? 0xFFFF : value; }

    // For tests of failure paths: buffer duplication answers this (ds_ok: it works).
    std::atomic<HResult> duplicate_fault{ds_ok};

private:
    friend class AudioStream;
    friend class SoundBuffer;
    void add_voice(SoundBuffer* buffer);
    void remove_voice(SoundBuffer* buffer);
    void add_stream(AudioStream* stream);
    void remove_stream(AudioStream* stream);

    std::mutex m_lock;
    std::vector<SoundBuffer*> m_voices;   // playing buffers, in the order they started
    std::vector<AudioStream*> m_streams;  // playing streams
    std::vector<std::int32_t> m_sum;
    std::function<void()> m_pump;
    bool m_pumping = false;
    std::mutex m_log_lock;
    std::function<void(const std::string&)> m_log;
    std::atomic<std::uint32_t> m_wave_volume{0xFFFF};
    std::atomic<int> m_next_id{1};
};

// Linear gain in 1/65536 for an attenuation in hundredths of a decibel (-10000 is silence).
[[nodiscard]] std::int32_t gain_of_attenuation(std::int32_t hundredths_db);

}  // namespace platform
