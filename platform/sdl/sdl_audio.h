#pragma once
// Sound output through SDL2 audio: the mixer's output is pulled by SDL's audio thread
// (44100 Hz, stereo, 16-bit). SDL_AUDIODRIVER chooses the driver as usual ("disk" writes the
// output to a file). Without a usable driver no device can be made and the program is silent.

#include "platform/audio_system.h"

#include <cstdint>

namespace platform {

class SdlAudio final : public AudioSystem {
public:
    SdlAudio() = default;
    ~SdlAudio() override;

protected:
    bool open_output() override;

private:
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
};

}  // namespace platform
