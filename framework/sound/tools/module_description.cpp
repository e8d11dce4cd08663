/*
 * Turns the text of a tune into the bytes of a tracker module. The parser reads line by line into
 * a ModuleDescription and gives up at the first fault, leaving the reason in error. The writer
 * then lays out title, sample headers, order table, patterns and sample data in that fixed
 * sequence, synthesising each sample as it goes. It checks nothing itself, so it relies on the
 * ranges, even lengths and pattern count that the parser has enforced.
 */
#include "framework/sound/tools/module_description.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace Tulo {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// A sample header holds the length as a 16-bit count of two-byte words, hence twice 0xFFFF.
constexpr int kMaxSampleBytes = 2 * 0xFFFF;

// The Amiga periods of C-1 to B-3, the notes a four-channel module holds.
constexpr int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                              428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                              214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Takes digits only, so a sign is refused and a result is never negative; callers test just the
// upper bound where 0 is allowed. Nine digits at most keep std::stoi from overflowing. On failure
// out keeps its old value.
bool ReadInt(const std::string& word, int& out)
{
    if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoi(word);
    return true;
}

// "C-2", "F#1": the period; 0 when the word is no note of the range.
int NotePeriod(const std::string& word)
{
    // Two characters per semitone, in the order of kPeriods. "A-3" matches semitone 9, and (3 - 1)
    // * 12 + 9 = 33 gives period 127.
    static constexpr const char* kNames = "C-C#D-D#E-F-F#G-G#A-A#B-";
    if (word.size() != 3 || word[2] < '1' || word[2] > '3')
        return 0;
    const char name[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))), word[1], '\0'};
    for (int semitone = 0; semitone < 12; ++semitone)
        if (kNames[2 * semitone] == name[0] && kNames[2 * semitone + 1] == name[1])
            return kPeriods[(word[2] - '1') * 12 + semitone];
    return 0;
}

// Exactly three hex digits, so the result fits the 12 bits a cell has for it: "C20" becomes 0xC20.
bool ReadEffect(const std::string& word, int& out)
{
    if (word.size() != 3 || !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    out = std::stoi(word, nullptr, 16);
    return true;
}

// Text of blanks alone gives an empty string. Past that check the second search must find
// something, so the length cannot wrap.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The state of the classic C library's generator, so that noise is the same everywhere.
double NextNoise(std::uint32_t& state)
{
    // The unsigned product wraps by design. Fifteen bits of the state, 0 to 32767, are then scaled
    // to -1.0 to 1.0.
    state = state * 214013u + 2531011u;
    return static_cast<double>((state >> 16) & 0x7FFF) / 16383.5 - 1.0;
}

// High byte first, as the module format stores its words; 428 (0x1AC) goes out as 01 AC.
void PutU16Be(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Writes exactly size bytes: shorter text is padded with zeros, longer text is cut. Text that
// fills the field has no terminator.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

}  // namespace

// Lines are handled in order and some depend on earlier ones: a row needs its "pattern" line, and
// a sample must be described before a cell uses it. Whatever depends on the complete order waits
// until after the loop.
std::optional<ModuleDescription> ParseModuleDescription(const std::string& text, std::string& error)
{
    ModuleDescription d;
    std::vector<bool> listed;  // patterns given by a "pattern" line
    // The pattern that rows currently go to; it stays in force until the next "pattern" line. -1
    // means none has been seen.
    int pattern = -1;
    int restartLine = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 1;
    // Captures number by reference, so a message names whichever line number holds at the time of
    // the call.
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    for (; std::getline(lines, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "title") {
            std::getline(in, d.title);
            d.title = Trim(d.title);
            // This limit and the one on sample names are the widths of the text fields in
            // WriteModFile, which would otherwise cut the text silently.
            if (d.title.size() > 20)
                return fail("a title has at most 20 characters");
        } else if (word == "sample") {
            std::string n, name, wave;
            int index = 0;
            if (!(in >> n >> name >> wave) || !ReadInt(n, index) || index < 1 || index > 31)
                return fail("\"sample\" needs a number from 1 to 31, a name and a wave");
            if (name.size() > 22)
                return fail("a sample's name has at most 22 characters");
            ModuleSample s;
            s.name = name;
            // Must stay in the order of ModuleSample::Wave, because the index found here is cast
            // to the enum.
            static constexpr const char* kWaves[] = {"sine", "triangle", "square", "saw", "noise"};
            const auto found = std::find(std::begin(kWaves), std::end(kWaves), wave);
            if (found == std::end(kWaves))
                return fail("unknown wave \"" + wave + "\"");
            s.wave = static_cast<ModuleSample::Wave>(found - std::begin(kWaves));
            s.length = 0;
            for (std::string option; in >> option;) {
                if (option == "loop") {
                    s.loop = true;
                    continue;
                }
                std::string value;
                int v = 0;
                if (!(in >> value) || !ReadInt(value, v))
                    return fail("\"" + option + "\" needs a whole number");
                if (option == "cycle")
                    s.cycle = v;
                else if (option == "length")
                    s.length = v;
                else if (option == "decay")
                    s.decay = v;
                else if (option == "volume")
                    s.volume = v;
                else
                    return fail("unknown sample option \"" + option + "\"");
            }
            // 0 stands for "not given", so the sample becomes one cycle long. From here on a
            // described sample has a nonzero length, which is how the row check below tells it
            // from an unused number.
            if (s.length == 0)
                s.length = s.cycle;
            // The lower bound also keeps the division by the cycle in SynthesizeModuleSample away
            // from zero.
            if (s.cycle < 2 || s.volume > 64)
                return fail("a cycle of at least 2 bytes and a volume of at most 64");
            if (s.length % 2 != 0 || s.length > kMaxSampleBytes)
                return fail("a sample's length is even and at most " + std::to_string(kMaxSampleBytes) + " bytes");
            // Loop start and loop length are stored in words, so both must be even, and a cycle
            // longer than the sample would make the start negative.
            if (s.loop && (s.cycle % 2 != 0 || s.cycle > s.length))
                return fail("a looping sample repeats an even cycle within its length");
            d.samples[static_cast<std::size_t>(index - 1)] = s;
        } else if (word == "pattern") {
            std::string n;
            if (!(in >> n) || !ReadInt(n, pattern) || pattern > 63)
                return fail("\"pattern\" needs a number from 0 to 63");
            // Jumping ahead creates the numbers between as empty patterns: a first "pattern 3"
            // makes 0 to 3 but marks only 3 as listed. Both vectors must keep the same size.
            if (static_cast<std::size_t>(pattern) >= d.patterns.size()) {
                d.patterns.resize(static_cast<std::size_t>(pattern) + 1);
                listed.resize(d.patterns.size());
            }
            if (listed[static_cast<std::size_t>(pattern)])
                return fail("pattern " + n + " is listed twice");
            listed[static_cast<std::size_t>(pattern)] = true;
        } else if (word == "order") {
            for (std::string n; in >> n;) {
                int p = 0;
                if (!ReadInt(n, p) || p > 63)
                    return fail("the order lists pattern numbers from 0 to 63");
                // Appends, so that several "order" lines form one list.
                d.order.push_back(p);
            }
            if (d.order.size() > 128)
                return fail("the order has at most 128 places");
        } else if (word == "restart") {
            std::string n;
            if (!(in >> n) || !ReadInt(n, d.restart))
                return fail("\"restart\" needs a place in the order");
            restartLine = number;
        } else if (word.back() == ':') {
            // The colon has to touch the number and be followed by a blank, since the test above
            // looks at the last character of the first word.
            int row = 0;
            if (!ReadInt(word.substr(0, word.size() - 1), row) || row >= ModuleDescription::kRows)
                return fail("a row's number is 0 to 63");
            if (pattern < 0)
                return fail("a row comes after its \"pattern\" line");
            std::string rest;
            std::getline(in, rest);
            std::istringstream cells(rest);
            std::string cellText;
            // Each '|' moves on one channel; channels the line doesn't reach keep what they hold.
            for (int channel = 0; std::getline(cells, cellText, '|'); ++channel) {
                if (channel >= ModuleDescription::kChannels)
                    return fail("a row has at most 4 cells");
                std::istringstream cellWords(cellText);
                std::vector<std::string> words;
                for (std::string w; cellWords >> w;)
                    words.push_back(w);
                if (words.size() > 3)
                    return fail("a cell is a note, a sample and an effect");
                ModuleCell& cell = d.patterns[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(row)]
                                             [static_cast<std::size_t>(channel)];
                // The assignment inside the condition is intended. 0 can mean "no note" because no
                // period in the table is 0. The placeholders skip the assignment, so the field
                // stays as it was.
                if (!words.empty() && words[0] != "..." && (cell.period = NotePeriod(words[0])) == 0)
                    return fail("\"" + words[0] + "\" is no note from C-1 to B-3");
                if (words.size() > 1 && words[1] != "..") {
                    if (!ReadInt(words[1], cell.sample) || cell.sample < 1 || cell.sample > 31)
                        return fail("\"" + words[1] + "\" is no sample number");
                    if (d.samples[static_cast<std::size_t>(cell.sample - 1)].length == 0)
                        return fail("sample " + words[1] + " is not described");
                }
                if (words.size() > 2 && !ReadEffect(words[2], cell.effect))
                    return fail("\"" + words[2] + "\" is no effect of three hex digits");
            }
        } else {
            return fail("unknown word \"" + word + "\"");
        }
    }
    if (d.order.empty()) {
        error = "no order: which patterns play?";
        return std::nullopt;
    }
    // Checked only now because "order" lines may follow "restart". Without a "restart" line the
    // place is 0, which is always inside an order that isn't empty, so restartLine is set whenever
    // this fails.
    if (d.restart >= static_cast<int>(d.order.size())) {
        number = restartLine;
        return fail("the restart place is beyond the order");
    }
    const int highest = *std::max_element(d.order.begin(), d.order.end());
    for (const int p : d.order)
        if (static_cast<std::size_t>(p) >= listed.size() || !listed[static_cast<std::size_t>(p)]) {
            error = "the order names pattern " + std::to_string(p) + ", which is not listed";
            return std::nullopt;
        }
    // Players work out the number of patterns from the highest one in the order table and expect
    // sample data right after them. An extra pattern at the end would be played as sound. An
    // unplayed pattern below the highest does no harm and passes.
    if (static_cast<int>(d.patterns.size()) > highest + 1) {
        error = "pattern " + std::to_string(d.patterns.size() - 1) + " is never played";
        return std::nullopt;
    }
    return d;
}

// Returns sample.length signed bytes, none for an unused sample number. The noise seed restarts on
// each call, so the result depends on the sample's settings alone.
std::vector<std::int8_t> SynthesizeModuleSample(const ModuleSample& sample)
{
    std::vector<std::int8_t> out(static_cast<std::size_t>(sample.length));
    std::uint32_t seed = 0x4B6F7672;
    for (int i = 0; i < sample.length; ++i) {
        // Position within the wave's period, from 0 up to but not including 1.
        const double p = static_cast<double>(i % sample.cycle) / sample.cycle;
        double v = 0.0;
        switch (sample.wave) {
        case ModuleSample::sine: v = std::sin(kTwoPi * p); break;
        // Starts at 0 and rises like the sine: 1 at a quarter, -1 at three quarters. With a cycle
        // of 32, byte 4 has v = 0.5 and is stored as 57.
        case ModuleSample::triangle: v = p < 0.25 ? 4.0 * p : p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0; break;
        case ModuleSample::square: v = p < 0.5 ? 1.0 : -1.0; break;
        case ModuleSample::saw: v = 2.0 * p - 1.0; break;
        case ModuleSample::noise: v = NextNoise(seed); break;
        }
        // 0 means no decay and must not reach the division. With decay 2500, byte 2500 is down to
        // about 0.37 of its level.
        if (sample.decay > 0.0)
            v *= std::exp(-i / sample.decay);
        // The peak is 114 either way, which leaves room in a signed byte.
        out[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(std::lround(v * 0.9 * 127.0));
    }
    return out;
}

// The header comes to 1084 bytes and each pattern to 1024. Nothing in the file marks where a part
// begins, so a field of the wrong size would shift all that follows.
std::vector<std::uint8_t> WriteModFile(const ModuleDescription& d)
{
    std::vector<std::uint8_t> out;
    PutText(out, d.title, 20);
    for (const ModuleSample& s : d.samples) {
        PutText(out, s.name, 22);
        PutU16Be(out, s.length / 2);
        out.push_back(0);  // finetune
        // An unused entry would otherwise carry the struct's default volume of 64.
        out.push_back(static_cast<std::uint8_t>(s.length ? s.volume : 0));
        // The loop is the last cycle, in words: length 4096 and cycle 32 give start 2032 and
        // length 16.
        PutU16Be(out, s.loop ? (s.length - s.cycle) / 2 : 0);
        PutU16Be(out, s.loop ? s.cycle / 2 : 1);  // one word: no loop
    }
    out.push_back(static_cast<std::uint8_t>(d.order.size()));
    out.push_back(static_cast<std::uint8_t>(d.restart));
    // The table always has 128 places; those past the order's end are 0 and the count written
    // above says how many are real.
    for (std::size_t i = 0; i < 128; ++i)
        out.push_back(static_cast<std::uint8_t>(i < d.order.size() ? d.order[i] : 0));
    PutText(out, "M.K.", 4);
    for (const ModuleDescription::Pattern& pattern : d.patterns)
        for (const auto& row : pattern)
            for (const ModuleCell& cell : row) {
                // Four bytes per cell, with the sample number split over the first and third.
                // Sample 17 (0x11), period 428 (0x1AC) and effect 0xC20 give 11 AC 1C 20.
                out.push_back(static_cast<std::uint8_t>((cell.sample & 0xF0) | (cell.period >> 8)));
                out.push_back(static_cast<std::uint8_t>(cell.period & 0xFF));
                out.push_back(static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect >> 8)));
                out.push_back(static_cast<std::uint8_t>(cell.effect & 0xFF));
            }
    // Same sequence as the headers, with no gaps; a reader finds each sample by adding up the
    // lengths stored there.
    for (const ModuleSample& s : d.samples)
        for (const std::int8_t v : SynthesizeModuleSample(s))
            out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

}  // namespace Tulo
