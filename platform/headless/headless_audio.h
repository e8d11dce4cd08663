#pragma once
// Sound output without a device: the mixer's output is kept in memory, mixed as far as the
// clock has moved each time the program touches the sound services (so a sound plays for as
// long as the virtual time runs), and every call is recorded as a line of text. Tests read the
// lines and the samples; the kept output is capped, the count of mixed frames is not.

#include "platform/audio_system.h"
#include "platform/clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class HeadlessAudio final : public AudioSystem {
public:
    // About 95 seconds of output are kept; later output is counted but not kept.
    static constexpr std::size_t kept_frames_max = std::size_t{1} << 22;

    explicit HeadlessAudio(const Clock& clock);
    // Devices may outlive the system: the mixer then neither pumps nor logs.
    ~HeadlessAudio() override;

    // --- steering and inspection by tests ---
    // Lines such as "buffer #1 1ch 22050Hz 16bit 400 bytes", "duplicate #1 as #2", "play #2 once",
    // "volume #2 -605", "stream volume #4 50%".
    [[nodiscard]] const std::vector<std::string>& calls() const { return m_calls; }
    void clear_calls() { m_calls.clear(); }
    // Interleaved stereo 16-bit samples at 44100 Hz, mixed up to the clock's time.
    [[nodiscard]] const std::vector<std::int16_t>& output();
    [[nodiscard]] std::uint64_t frames_mixed() const { return m_frames_mixed; }
    // false: no output device, devices cannot be made (set before the first device).
    void set_output_available(bool available) { m_available = available; }
    // Mixes up to the clock's time now.
    void catch_up();

protected:
    bool open_output() override;

private:
    const Clock& m_clock;
    std::vector<std::string> m_calls;
    std::vector<std::int16_t> m_output;
    std::uint64_t m_frames_mixed = 0;
    bool m_available = true;
};

}  // namespace platform
