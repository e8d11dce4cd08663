/*
 * Opens SDL's default audio device with the mixer as the callback's user data; from then on SDL's
 * audio thread calls fill whenever it needs samples, until the destructor closes the device.
 */
#include "platform/sdl/sdl_audio.h"

#include "platform/audio_mixer.h"

#include <SDL2/SDL.h>

#include <string>

namespace platform {

namespace {

void fill(void* user, Uint8* stream, int length)
{
    // SDL gives the length in bytes and mix takes frames: at two bytes a sample and two channels,
    // 4096 bytes are 1024 frames.
    static_cast<AudioMixer*>(user)->mix(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / (2 * AudioMixer::output_channels));
}

}  // namespace

SdlAudio::~SdlAudio()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);  // the audio thread stops before the mixer goes
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open_output()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        set_failure(std::string("SDL audio cannot start: ") + SDL_GetError());
        return false;
    }
    // Noted before the device is opened, so the destructor also quits the subsystem when opening
    // fails.
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::output_rate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::output_channels;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = mixer().get();
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts when the device differs
    if (m_device == 0) {
        set_failure(std::string("no audio device: ") + SDL_GetError());
        return false;
    }
    // SDL opens a device paused; fill is not called for sound before this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

}  // namespace platform
