/*
 * Hands out devices that share one mixer, opening the output on the first request, and passes the
 * wave-out volume through to that mixer.
 */
#include "platform/audio_system.h"

#include "platform/audio_device.h"
#include "platform/audio_mixer.h"

#include <string>

namespace platform {

AudioSystem::AudioSystem() : m_mixer(std::make_shared<AudioMixer>()) {}

AudioSystem::~AudioSystem() = default;

HResult AudioSystem::create_device(std::unique_ptr<AudioDevice>& out)
{
    out.reset();
    // Set before the attempt and not cleared, so after a failed open later calls return
    // dserr_nodriver without trying again.
    if (!m_tried) {
        m_tried = true;
        m_open = open_output();
    }
    if (!m_open)
        return dserr_nodriver;
    out = std::make_unique<AudioDevice>(m_mixer);
    m_mixer->note("device");
    return ds_ok;
}

std::uint32_t AudioSystem::wave_out_volume() const
{
    return m_mixer->wave_out_volume();
}

void AudioSystem::set_wave_out_volume(std::uint32_t value)
{
    // Lets output that is already due be mixed at the old volume.
    m_mixer->pump();
    m_mixer->set_wave_out_volume(value);
    m_mixer->note("wave-out volume " + std::to_string(m_mixer->wave_out_volume()));
}

}  // namespace platform
