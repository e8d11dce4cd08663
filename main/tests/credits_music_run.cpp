// The credits' tune as a player hears it: the real program, headless with the shipped data from
// a fresh user folder, is steered by mouse and keys from the main menu through the options box
// to the credits and back, and what its sound output mixed is written out (--audio). While the
// credits are up the output is the demo's module music itself, at the music volume setting
// (50: half); back on the main menu the start-up's music plays again.

#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include "framework/sound/module_decoder.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRate = 44100;
// The script's times on the program's clock (each input message takes 20 ms): the credits are
// asked for at 9.66 s, left at 17.66 s, and the options box is closed at 19.22 s.
constexpr const char* kCreditsScript = "activate 1\n"
                                       "wait 7000\n"
                                       "type Ann\n"
                                       "key 13\n"
                                       "wait 1000\n"
                                       "click 216 306\n"  // Options
                                       "wait 1500\n"
                                       "click 330 570\n"  // Credits
                                       "wait 8000\n"
                                       "click 532 716\n"  // the credits' OK
                                       "wait 1500\n"
                                       "click 692 572\n";  // the options' OK
constexpr std::uint32_t kCreditsUpMs = 12700;   // the credits' tune has faded in, the menu's out
constexpr std::uint32_t kMenuAgainMs = 22500;   // the same for the way back
constexpr std::uint64_t kSteps = 800;           // about 26 s of the program's clock

// The samples of the window starting at that time, 0.1 s long.
std::vector<std::int16_t> window_at(const std::vector<std::int16_t>& samples, std::uint32_t ms)
{
    const std::size_t first = 2 * (std::size_t{ms} * kRate / 1000);
    const std::size_t count = 2 * (kRate / 10);
    if (first + count > samples.size())
        return {};
    return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// Where the window stands in the tune's first seconds, as the mixer plays the tune at half
// volume; none when it is not there.
std::optional<std::size_t> place_in_tune(const std::vector<std::int16_t>& window)
{
    const std::string tune = kovra::game::testing::file_bytes(fs::path(KOVRA_BUILD_DATA_DIR) / "music" / "credits.mod");
    const auto decoder = Tulo::OpenModuleDecoder(reinterpret_cast<const std::uint8_t*>(tune.data()), tune.size(), kRate, nullptr);
    if (!decoder || window.empty())
        return std::nullopt;
    std::vector<std::int16_t> half(2 * 10 * kRate);
    half.resize(2 * decoder->Read(half.data(), half.size() / 2));
    for (std::int16_t& s : half)
        s = static_cast<std::int16_t>(s >> 1);
    for (std::size_t frame = 0; 2 * frame + window.size() <= half.size(); ++frame)
        if (std::equal(window.begin(), window.end(), half.begin() + static_cast<std::ptrdiff_t>(2 * frame)))
            return frame;
    return std::nullopt;
}

bool silent(const std::vector<std::int16_t>& window)
{
    return std::all_of(window.begin(), window.end(), [](std::int16_t s) { return s == 0; });
}

TEST(CreditsMusicRun, TheCreditsPlayTheirModuleTuneAndTheMenuItsOwnMusicAgain)
{
    const kovra::game::testing::GameFolder game;
    const fs::path folder = game.path();
    std::ofstream(folder / "credits.script") << kCreditsScript;
    const fs::path sound = folder / "run.wav";
    const kovra::game::testing::ProgramRun run = game.run("--headless --frames " + std::to_string(kSteps) +
                                                          " --script credits.script --audio '" + sound.string() + "'");
    const std::string& output = run.output;
    ASSERT_EQ(run.exit_code, 0) << output;
    ASSERT_NE(output.find("headless run of 800 steps ended"), std::string::npos) << output;
    const std::string log = kovra::game::testing::file_bytes(game.log_path());
    EXPECT_NE(log.find("pushed class kovra::game::gui::CreditsScreen"), std::string::npos) << log;
    EXPECT_EQ(log.find("] error"), std::string::npos) << log;
    EXPECT_EQ(log.find("EXPECT"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be played"), std::string::npos) << log;

    const std::vector<std::int16_t> samples = kovra::game::testing::wave_samples(sound);
    ASSERT_GE(samples.size(), 2u * kMenuAgainMs * kRate / 1000 + 2 * kRate) << "no sound written";
    // Each second while the credits are up sounds, and it is the tune, in order.
    std::optional<std::size_t> previous;
    for (std::uint32_t ms = kCreditsUpMs; ms < kCreditsUpMs + 4000; ms += 1000) {
        SCOPED_TRACE(ms);
        const std::vector<std::int16_t> window = window_at(samples, ms);
        EXPECT_FALSE(silent(window));
        const std::optional<std::size_t> place = place_in_tune(window);
        ASSERT_TRUE(place);
        if (previous) {
            EXPECT_EQ(*place - *previous, kRate);
        }
        previous = place;
    }
    // Back on the main menu its music sounds, and the tune is gone.
    const std::vector<std::int16_t> menu = window_at(samples, kMenuAgainMs);
    EXPECT_FALSE(silent(menu));
    EXPECT_FALSE(place_in_tune(menu));
}

}  // namespace
