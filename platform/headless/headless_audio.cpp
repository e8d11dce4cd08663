/*
 * Drives the mixer from a clock instead of a sound device and keeps the samples it produces. The
 * constructor hooks this object into the mixer, whose pump then runs the catch-up; the destructor
 * must unhook it, because both callbacks hold a pointer to this object.
 */
#include "platform/headless/headless_audio.h"

#include "platform/audio_mixer.h"

#include <algorithm>

namespace platform {

HeadlessAudio::HeadlessAudio(const Clock& clock) : m_clock(clock)
{
    mixer()->set_call_log([this](const std::string& line) { m_calls.push_back(line); });
    mixer()->set_pump([this] { catch_up(); });
}

HeadlessAudio::~HeadlessAudio()
{
    mixer()->set_pump(nullptr);
    mixer()->set_call_log(nullptr);
}

bool HeadlessAudio::open_output()
{
    if (!m_available)
        set_failure("the headless output was switched off");
    return m_available;
}

const std::vector<std::int16_t>& HeadlessAudio::output()
{
    mixer()->pump();
    return m_output;
}

void HeadlessAudio::catch_up()
{
    // Half a second, 500000 us, at 44100 Hz makes 22050 frames due in total, not since the last
    // call.
    const std::uint64_t due = m_clock.now_us() * AudioMixer::output_rate / 1000000;
    std::vector<std::int16_t> chunk;
    while (m_frames_mixed < due) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - m_frames_mixed, 4096));
        chunk.resize(frames * AudioMixer::output_channels);
        mixer()->mix(chunk.data(), frames);
        m_frames_mixed += frames;
        // Counted in samples, two per frame; once it reaches 0, mixing goes on but nothing more is
        // stored.
        const std::size_t room = kept_frames_max * AudioMixer::output_channels - m_output.size();
        m_output.insert(m_output.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(std::min(room, chunk.size())));
    }
}

}  // namespace platform
