#pragma once
// The small text language modulemaker turns into a four-channel tracker module (the classic
// "M.K." MOD layout): samples synthesised by formula, patterns of 64 rows listed cell by cell,
// and the order the patterns play in. A row lasts 6 ticks of 20 ms (0.12 s) unless an F effect
// changes the speed.
//
//   # a tune
//   title Credits theme
//   sample 1 lead triangle cycle 32 length 4096 decay 2500 loop volume 48
//   sample 2 hat noise length 1200 decay 200 volume 32
//   pattern 0
//     0: C-2 1 | ... | C-1 2 C20 | ...
//     8: E-2 1
//    63: ... | ... | ... | ... .. D00
//   order 0 0
//   restart 0
//
// A sample: its number (1 to 31), a name, a wave (sine, triangle, square, saw or noise), then
// options: "cycle N" bytes per period of the wave (default 32; at note C-2 a cycle of 32 sounds
// near middle C), "length N" bytes in all (even, default one cycle), "decay N" an exponential fall
// with that time constant in bytes, "loop" repeats the last cycle for as long as the note holds,
// "volume V" its default volume (0 to 64, default 64). The waves are 8-bit, at nine tenths of
// full scale; noise comes from a fixed seed, so a description always gives the same file.
//
// A row: its number (0 to 63) and a colon, then up to four cells split by '|'. A cell is a note
// (C-1 to B-3, sharps as C#2) or "..." for none, then optionally a sample number or ".." for
// none, then optionally an effect in the trackers' three hex digits (C20 volume 32, F03 speed 3,
// D00 next pattern, B00 jump to order 0). Rows not listed are empty. Every pattern up to the
// highest one the order names is written, listed or not. "order" lists pattern numbers (several lines add up, 128 at most);
// "restart" is the place in the order the tune goes back to when it loops.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tulo {

struct ModuleSample {
    enum Wave { sine, triangle, square, saw, noise };
    std::string name;
    Wave wave = sine;
    int cycle = 32;
    int length = 0;  // 0: none (an unused sample number)
    double decay = 0.0;
    bool loop = false;
    int volume = 64;
};

struct ModuleCell {
    int period = 0;  // the note's Amiga period; 0: none
    int sample = 0;
    int effect = 0;  // the effect's three hex digits as one number, 0x000 to 0xFFF
};

struct ModuleDescription {
    static constexpr int kChannels = 4;
    static constexpr int kRows = 64;
    using Pattern = std::array<std::array<ModuleCell, kChannels>, kRows>;

    std::string title;
    std::array<ModuleSample, 31> samples{};  // sample n at n - 1
    std::vector<Pattern> patterns;           // by number
    std::vector<int> order;
    int restart = 0;
};

// The description, or nothing with "line N: why" in error.
[[nodiscard]] std::optional<ModuleDescription> ParseModuleDescription(const std::string& text, std::string& error);

// The 8-bit samples of one sample as the module holds them.
[[nodiscard]] std::vector<std::int8_t> SynthesizeModuleSample(const ModuleSample& sample);

// The module file's bytes.
[[nodiscard]] std::vector<std::uint8_t> WriteModFile(const ModuleDescription& description);

}  // namespace Tulo
