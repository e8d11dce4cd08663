#pragma once
// The sound output of a run, as the program finds it on Windows: the library that makes sound
// devices (DirectSound) and the system mixer's wave-out volume. A back-end owes open_output,
// which starts delivering the mixer's output somewhere (SDL2 audio, or memory headless).

#include "platform/audio_result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioDevice;
class AudioMixer;

class AudioSystem {
public:
    AudioSystem();
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A device on the output (the output opens at the first call); dserr_nodriver when there is
    // no output.
    [[nodiscard]] HResult create_device(std::unique_ptr<AudioDevice>& out);
    // The system's wave-out volume, 0 to 0xFFFF.
    [[nodiscard]] std::uint32_t wave_out_volume() const;
    void set_wave_out_volume(std::uint32_t value);
    [[nodiscard]] const std::shared_ptr<AudioMixer>& mixer() const { return m_mixer; }
    // Why the output did not open (empty while it did or was not tried).
    [[nodiscard]] const std::string& failure_text() const { return m_failure; }

protected:
    // Starts delivering the mixer's output; false when no output can be had.
    virtual bool open_output() = 0;
    void set_failure(std::string text) { m_failure = std::move(text); }

private:
    std::shared_ptr<AudioMixer> m_mixer;
    bool m_tried = false;
    bool m_open = false;
    std::string m_failure;
};

}  // namespace platform
