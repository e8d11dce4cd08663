/*
 * Reads a line-based description of tones, noise and silences and renders it to interleaved float
 * samples. The parser gives every event a start time, by default the end of the event before it,
 * and stops at the first fault with a message in error. The synthesiser adds the events into one
 * buffer, so they may overlap, and limits the sum only at the end. It relies on the parser's
 * checks for a positive rate, one or two channels and event lengths above 0.
 */
#include "framework/sound/tools/sound_description.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

namespace Tulo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reads one word and accepts it only if all of it is a number, so "12x" fails. The classic locale
// keeps the decimal sign a point whatever the program's locale is.
bool ReadNumber(std::istringstream& in, double& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    std::istringstream number(word);
    number.imbue(std::locale::classic());
    return static_cast<bool>(number >> out) && number.peek() == std::char_traits<char>::eof();
}

// The phase counts whole cycles and only its fraction matters. Triangle and saw start at -1, while
// the sine starts at 0; the triangle peaks at half a cycle.
double Wave(SoundEvent::Wave wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave) {
    case SoundEvent::sine: return std::sin(2.0 * kPi * p);
    case SoundEvent::square: return p < 0.5 ? 1.0 : -1.0;
    case SoundEvent::triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case SoundEvent::saw: return 2.0 * p - 1.0;
    }
    return 0.0;
}

}  // namespace

std::optional<SoundDescription> ParseSoundDescription(const std::string& text, std::string& error)
{
    SoundDescription description;
    std::istringstream lines(text);
    std::string line;
    // Where the next event starts, in seconds, unless it says otherwise with "at".
    double cursor = 0.0;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string word;
        if (!(in >> word))
            continue;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        double value = 0.0;
        if (word == "rate" || word == "channels" || word == "quality" || word == "length") {
            if (!ReadNumber(in, value))
                return fail("\"" + word + "\" needs a number");
            if (word == "rate") {
                if (value < 8000 || value > 192000)
                    return fail("the rate must lie between 8000 and 192000");
                description.rate = static_cast<int>(value);
            } else if (word == "channels") {
                if (value != 1 && value != 2)
                    return fail("1 or 2 channels");
                // The synthesiser multiplies by this to find a frame's place, so only exactly 1 or
                // 2 gets through.
                description.channels = static_cast<int>(value);
            } else if (word == "quality") {
                if (value < -0.1 || value > 1.0)
                    return fail("the quality lies between -0.1 and 1");
                description.quality = value;
            } else {
                if (value <= 0 || value > 600)
                    return fail("the length lies between 0 and 600 seconds");
                description.length = value;
            }
            continue;
        }
        // A "tone" line sets no kind and so relies on the default of SoundEvent.
        SoundEvent event;
        if (word == "tone") {
            static const std::map<std::string, SoundEvent::Wave> waves = {
                {"sine", SoundEvent::sine}, {"square", SoundEvent::square}, {"triangle", SoundEvent::triangle}, {"saw", SoundEvent::saw}};
            std::string shape;
            in >> shape;
            const auto it = waves.find(shape);
            if (it == waves.end())
                return fail("unknown wave \"" + shape + "\" (sine, square, triangle, saw)");
            event.wave = it->second;
            if (!ReadNumber(in, event.frequency) || event.frequency <= 0)
                return fail("a tone needs a frequency above 0");
        } else if (word == "noise") {
            event.kind = SoundEvent::noise;
        } else if (word == "silence") {
            event.kind = SoundEvent::silence;
        } else {
            return fail("unknown word \"" + word + "\"");
        }
        if (!ReadNumber(in, event.seconds) || event.seconds <= 0 || event.seconds > 600)
            return fail("an event needs a length in seconds (above 0, at most 600)");
        // Set before the options are read, so that "at" can replace it.
        event.start = cursor;
        std::string option;
        while (in >> option) {
            // Every option is one number, stored straight into the event through this pointer; a
            // new option needs a line here and, if it may be negative, a change to the range check
            // below.
            double* target = option == "volume"    ? &event.volume
                             : option == "attack"  ? &event.attack
                             : option == "release" ? &event.release
                             : option == "decay"   ? &event.decay
                             : option == "pan"     ? &event.pan
                             : option == "at"      ? &event.start
                             : option == "slide"   ? &event.slideTo
                                                   : nullptr;
            if (!target)
                return fail("unknown option \"" + option + "\"");
            if (!ReadNumber(in, *target) || *target < (option == "pan" ? -1.0 : 0.0) || (option == "pan" && *target > 1.0))
                return fail("\"" + option + "\" needs a number in its range");
        }
        // Follows a moved event too: "at 2" with a length of 1 makes the next event start at 3,
        // even if an earlier one still sounds.
        cursor = event.start + event.seconds;
        description.events.push_back(event);
    }
    if (description.events.empty()) {
        error = "no events";
        return std::nullopt;
    }
    return description;
}

// Returns frames times channels values, left before right in stereo.
std::vector<float> SynthesizeSound(const SoundDescription& d)
{
    double end = d.length;
    // Without a length above 0 the sound lasts until the latest end of any event. Silences count
    // here, so one at the end adds a quiet tail.
    if (end <= 0)
        for (const SoundEvent& e : d.events)
            end = std::max(end, e.start + e.seconds);
    const auto frames = static_cast<std::size_t>(std::llround(end * d.rate));
    // Sums in double without limiting, so overlapping events can pass 1.0 and cancel again before
    // the final clamp.
    std::vector<double> mix(frames * d.channels, 0.0);
    std::uint32_t noise = 1;  // the same noise every build
    for (const SoundEvent& e : d.events) {
        if (e.kind == SoundEvent::silence)
            continue;
        const auto first = static_cast<std::size_t>(std::llround(e.start * d.rate));
        const auto count = static_cast<std::size_t>(std::llround(e.seconds * d.rate));
        // Pan only lowers the far side: 0 leaves both at 1, 0.5 gives left 0.5 and right 1, and -1
        // mutes the right. Mono ignores it.
        const double left = d.channels == 2 ? std::min(1.0, 1.0 - e.pan) : 1.0;
        const double right = std::min(1.0, 1.0 + e.pan);
        double phase = 0.0;
        // The second condition cuts events that run past a given length, and the odd frame that
        // rounding start and count separately can add.
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = static_cast<double>(i) / d.rate;
            // Volume, attack, release and decay multiply, so they may overlap. In a 1 s event with
            // release 0.25, t = 0.875 leaves 0.125 / 0.25 = half the level.
            double envelope = e.volume;
            if (e.attack > 0 && t < e.attack)
                envelope *= t / e.attack;
            if (e.release > 0 && e.seconds - t < e.release)
                envelope *= std::max(0.0, (e.seconds - t) / e.release);
            if (e.decay > 0)
                envelope *= std::exp(-t / e.decay);
            double value;
            if (e.kind == SoundEvent::noise) {
                // The state runs on from one noise event to the next, so they differ from each
                // other. The upper 24 bits are used, scaled to -1 up to just below 1.
                noise = noise * 1664525u + 1013904223u;
                value = (noise >> 8) / 8388608.0 - 1.0;
            } else {
                value = Wave(e.wave, phase);
                // The slide is linear: from 400 to 800 over 2 s it reaches 600 at 1 s. Adding up
                // the phase frame by frame keeps the wave continuous while the frequency changes.
                const double frequency = e.slideTo > 0 ? e.frequency + (e.slideTo - e.frequency) * t / e.seconds : e.frequency;
                phase += frequency / d.rate;
            }
            const std::size_t at = (first + i) * d.channels;
            mix[at] += value * envelope * left;
            if (d.channels == 2)
                mix[at + 1] += value * envelope * right;
        }
    }
    std::vector<float> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); });
    return out;
}

}  // namespace Tulo
