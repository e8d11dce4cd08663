#pragma once
// The small text language soundmaker turns into sounds: a sample rate, a channel count and a
// list of events (tones of a wave shape, noise, silence), each with a length, a volume, an
// envelope and a place in time. Events follow one another unless "at" places one.
//
//   # a chime
//   rate 44100
//   channels 2
//   quality 0.4                      # Ogg Vorbis quality, -0.1 to 1
//   tone sine 1320 0.8 volume 0.4 decay 0.2 pan -0.3
//   tone sine 1760 0.8 volume 0.3 decay 0.15 at 0
//   noise 0.02 volume 0.3 release 0.02
//   silence 0.1
//   tone square 440 0.2 slide 220 attack 0.01 release 0.05
//
// Options of an event: volume V (0 to 1, default 0.5), attack S and release S (linear ramps at
// the start and the end), decay S (exponential fall with that time constant), pan P (-1 left
// to 1 right), at S (start time), slide F (the frequency glides to F by the end). "length S"
// sets the whole sound's length (else it ends with its last event).

#include <optional>
#include <string>
#include <vector>

namespace Tulo {

struct SoundEvent {
    enum Kind { tone, noise, silence };
    enum Wave { sine, square, triangle, saw };
    Kind kind = tone;
    Wave wave = sine;
    double frequency = 440.0;
    double slideTo = 0.0;  // 0: no glide
    double start = 0.0;
    double seconds = 0.0;
    double volume = 0.5;
    double attack = 0.0;
    double release = 0.0;
    double decay = 0.0;
    double pan = 0.0;
};

struct SoundDescription {
    int rate = 44100;
    int channels = 1;
    double quality = 0.4;
    double length = 0.0;  // 0: up to the end of the last event
    std::vector<SoundEvent> events;
};

// The description, or nothing with "line N: why" in error.
[[nodiscard]] std::optional<SoundDescription> ParseSoundDescription(const std::string& text, std::string& error);

// The samples, interleaved per channel, each within -1..1 (sums are clipped).
[[nodiscard]] std::vector<float> SynthesizeSound(const SoundDescription& description);

}  // namespace Tulo
