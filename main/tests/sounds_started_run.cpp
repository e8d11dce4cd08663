// What a player hears at the moments that ask for a sound: an object taken, a press on nothing, the
// hint, a mini-game solved or tried and not solved. Each is the real program on the build's data,
// from a fresh user folder, steered at the mouse with the window in focus (a game without it is
// silent), its sound output mixed into a wave file (--audio). Each play runs twice, once with the press and once with
// the mouse only moved there: whatever differs between the two outputs the press set off, and the
// press's own sound must be in it, as the data has it: the decoded sound the program caches in the
// user folder, found in the difference by its shape (its correlation with the difference, which
// neither the mixer's volume nor its rate changes).

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRate = 44100;

// A mono sound of the cache, as the program decoded it (16-bit samples at its own rate).
struct CachedSound {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
};

CachedSound read_cached_sound(const fs::path& wave)
{
    // The chunks in order: the format, the cache's note of the file it was decoded from, the key
    // its sample bytes are xor-ed with, the data.
    CachedSound sound;
    std::uint8_t key = 0;
    const std::string bytes = testing::file_bytes(wave);
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.size() < 12)
        return sound;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            break;
        if (id == "fmt " && size >= 16) {
            std::memcpy(&sound.channels, bytes.data() + body + 2, 2);
            std::memcpy(&sound.rate, bytes.data() + body + 4, 4);
        } else if (id == "xor " && size >= 1) {
            key = static_cast<std::uint8_t>(bytes[body]);
        } else if (id == "data") {
            std::string data = bytes.substr(body, size - size % 2);
            for (char& byte : data)
                byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ key);
            sound.samples.resize(data.size() / 2);
            std::memcpy(sound.samples.data(), data.data(), data.size());
        }
        // An odd chunk may be padded to an even size; the cache writes it unpadded.
        at = body + size;
        if ((size & 1) != 0 && at < bytes.size() && bytes[at] == '\0')
            ++at;
    }
    return sound;
}

// The best normalized correlation of the sound with the difference of the two outputs' left
// channels, the sound laid on each place where the difference starts after a quiet spell (give or
// take 10 ms); 0 when there is no difference.
double best_correlation(const std::vector<std::int16_t>& with, const std::vector<std::int16_t>& without,
                        const CachedSound& sound)
{
    if (sound.rate == 0 || sound.channels == 0 || sound.samples.empty())
        return 0.0;
    const std::size_t frames = std::min(with.size(), without.size()) / 2;
    std::vector<double> difference(frames);
    for (std::size_t i = 0; i < frames; ++i)
        difference[i] = static_cast<double>(with[2 * i]) - static_cast<double>(without[2 * i]);
    // The sound at the output's rate, its first channel.
    const std::size_t own_frames = sound.samples.size() / sound.channels;
    std::vector<double> expected(own_frames * kRate / sound.rate);
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = sound.samples[(i * sound.rate / kRate) * sound.channels];
    const auto correlation = [&](std::size_t at, std::size_t length) {
        double both = 0.0, own = 0.0, heard = 0.0;
        for (std::size_t k = 0; k < length && at + k < frames; ++k) {
            both += difference[at + k] * expected[k];
            own += expected[k] * expected[k];
            heard += difference[at + k] * difference[at + k];
        }
        return own > 0.0 && heard > 0.0 ? both / std::sqrt(own * heard) : 0.0;
    };
    constexpr double kLoud = 64.0;                     // a difference heard
    constexpr std::size_t kQuiet = kRate / 50;         // 20 ms
    constexpr std::size_t kSlack = kRate / 100;        // 10 ms
    const std::size_t search = std::min(expected.size(), kRate / 10);
    double best = 0.0;
    std::size_t quiet = kQuiet;
    for (std::size_t i = 0; i < frames; ++i) {
        if (std::abs(difference[i]) < kLoud) {
            ++quiet;
            continue;
        }
        if (quiet >= kQuiet) {
            // An onset: the sound's first tenth of a second tried around it, the best place whole.
            std::size_t place = i;
            double near = -1.0;
            for (std::size_t at = i > kSlack ? i - kSlack : 0; at < i + kSlack; ++at)
                if (const double c = correlation(at, search); c > near) {
                    near = c;
                    place = at;
                }
            best = std::max(best, correlation(place, expected.size()));
        }
        quiet = 0;
    }
    return best;
}

// The river by titles, its first tip answered, the level at rest.
std::string river_at_rest()
{
    return "activate 1\nwait 5000\nclick 358 657\nwait 500\nclick 358 657\nwait 1500\n";
}

// The combination lock on "KEY", all but "Open" pressed (the play in mini_game_plays/).
std::string lock_set_to_key()
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/combination_lock.script");
    return "activate 1\n" + script.substr(0, script.find("# -- the last move --"));
}

// The pipe move with two of its three parts in place, short of the water turned on (the play in
// mini_game_plays/).
std::string pipe_left_open()
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/pipe_move.script");
    return "activate 1\n" + script.substr(0, script.find("click 80 302"));
}

// The associations with two pairs given wrong, short of "Check" (the play in mini_game_plays/).
std::string pairs_given_wrong()
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/associations.script");
    return "activate 1\n" + script.substr(0, script.find("click 512 516"));
}

// The radio transmitting, two dots of the S keyed and the key held down long since (the play in
// mini_game_plays/, its wrong first sign left out): let go, it keys a dash where the S wants its
// third dot.
std::string radio_key_held_for_a_dash()
{
    const std::string script =
        testing::file_bytes(fs::path(KOVRA_MAIN_SOURCE_DIR) / "tests/mini_game_plays/radio.script");
    const std::string dot = "press 920 676\nwait 100\nrelease 920 676\nwait 400\n";
    return "activate 1\n" + script.substr(0, script.find("move 920 676")) + "move 920 676\nwait 100\n" + dot + dot +
           "press 920 676\nwait 600\n";
}

// The lock's lesson answered and its first drum turned: "BHW", not the code.
std::string lock_set_wrong()
{
    return "activate 1\nwait 9000\nclick 512 428\nwait 1800\nclick 432 375\nwait 800\n";
}

struct SoundCase {
    const char* name;
    const char* arguments;
    std::string before;
    int x, y;           // the press, which the other run only moves to
    const char* sound;  // below the user folder's cache of decoded sounds
    std::uint64_t steps;
    // A demo recorded meanwhile makes the level's pictures at once, so that the level is ready
    // at the same step in every run.
    bool record;
};

TEST(SoundsStartedRun, ATakeAWrongClickTheHintAndASolvedMiniGameEachSoundTheirSound)
{
    const SoundCase cases[] = {
        {"an object taken (the water lily)", "--level river --mode 0", river_at_rest(), 266, 436, "data/sound/game/take_obj.wav", 900, true},
        {"a press on the empty sky", "--level river --mode 0", river_at_rest(), 620, 60, "data/sound/game/bad_click.wav", 900, true},
        {"the hint", "--level river --mode 0", river_at_rest(), 75, 745, "data/sound/game/tip.wav", 900, true},
        {"the lock opened", "--minigame combination_lock:lock_demo", lock_set_to_key(), 512, 596,
         "data/sound/game/mini_game_complete.wav", 700, false},
        // Tries that do not solve their game say so.
        {"the lock tried on a wrong code", "--minigame combination_lock:lock_demo", lock_set_wrong(), 512, 596,
         "data/sound/game/mini_game_wrong_try.wav", 500, false},
        {"the water let into an open pipe", "--minigame pipe_move:pipe_move_cellar", pipe_left_open(), 80, 302,
         "data/sound/game/mini_game_wrong_try.wav", 600, false},
        {"the pairs checked wrong", "--minigame associations:associations_demo", pairs_given_wrong(), 512, 516,
         "data/sound/game/mini_game_wrong_try.wav", 650, false},
        {"a hole drilled off every cross of the carving", "--minigame carving:carving_demo",
         "activate 1\nwait 9000\nclick 511 410\nwait 1800\n", 620, 260, "data/sound/game/mini_game_wrong_try.wav", 500,
         false},
        {"a dash keyed where the S wants a dot", "--minigame radio:radio_demo", radio_key_held_for_a_dash(), 920, 676,
         "data/sound/game/mini_game_wrong_try.wav", 950, false},
    };
    struct Heard {
        std::vector<std::int16_t> pressed, moved;
        CachedSound sound;
    };
    std::vector<Heard> heard;
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Heard& h = heard.emplace_back();
        for (const bool pressed : {true, false}) {
            const testing::GameFolder game;
            const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
            std::ofstream(game.path() / "input.script")
                << c.before << (pressed ? "click " : "move ") << at << "\nwait 3000\n";
            const fs::path wave = game.path() / "sound.wav";
            const std::string record = c.record ? " --record '" + (game.path() / "run.dmo").string() + "'" : "";
            const testing::ProgramRun run =
                game.run(std::string("--headless ") + c.arguments + " --script '" + (game.path() / "input.script").string() +
                         "' --frames " + std::to_string(c.steps) + " --audio '" + wave.string() + "'" + record);
            ASSERT_EQ(run.exit_code, 0) << run.output;
            const std::vector<std::string> troubles = testing::log_troubles(game.log());
            EXPECT_TRUE(troubles.empty()) << troubles.front();
            (pressed ? h.pressed : h.moved) = testing::wave_samples(wave);
            if (pressed)
                h.sound = read_cached_sound(game.home() / "Kovratown4/Kovra/cached" / c.sound);
        }
        ASSERT_FALSE(h.sound.samples.empty()) << c.sound << " was never decoded";
        ASSERT_FALSE(h.pressed.empty() || h.moved.empty()) << "no sound output";
    }
    // Each press's own sound makes up nearly all of what it set off (the prize's coins ring with
    // the take); none of the other presses' sounds is in it.
    for (std::size_t i = 0; i < heard.size(); ++i)
        for (std::size_t j = 0; j < heard.size(); ++j) {
            const double found = best_correlation(heard[i].pressed, heard[i].moved, heard[j].sound);
            if (std::string(cases[i].sound) == cases[j].sound)
                EXPECT_GT(found, 0.8) << cases[j].sound << " is not heard after " << cases[i].name;
            else
                EXPECT_LT(found, 0.2) << cases[j].sound << " is heard after " << cases[i].name;
        }
}

}  // namespace
}  // namespace kovra::game
