// What lies over what on the screen, through the real program headless on the build's data, input
// as window messages at screen positions: a tooltip of the map stands clear of the button it names.

#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::covering_run {
namespace {

namespace testing = kovra::game::testing;
namespace fs = std::filesystem;
using testing::GameFolder;

struct Box {
    int left, top, right, bottom;
};

// The pixels of the box that differ between the two pictures.
int differing_pixels(Tulo::MemoryImage& a, Tulo::MemoryImage& b, const Box& box)
{
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            n += a.GetBits()[y * a.GetWidth() + x] != b.GetBits()[y * b.GetWidth() + x] ? 1 : 0;
    return n;
}

// The recorded forest campaign up to the map after the forest, then the lines of `more` (updates
// counted from the map's marker), played to `length` updates past the marker with pictures taken
// at the given updates past it (kept in the folder KOVRA_PERSON_PICTURES names, when it does).
struct MapRun {
    testing::ProgramRun program;
    std::string log;
    std::vector<std::shared_ptr<Tulo::MemoryImage>> pictures;
};

MapRun run_from_the_map(const GameFolder& game, const std::string& more, int length, const std::vector<int>& shots)
{
    const std::string recorded =
        testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/demos/campaign_forest.demo");
    const auto markers = testing::demo_listing_markers(recorded);
    EXPECT_TRUE(markers.contains("map after the level"));
    const std::int32_t map = markers.at("map after the level");
    std::string lines;
    std::istringstream more_lines(more);
    for (std::string line; std::getline(more_lines, line);) {
        const auto space = line.find(' ');
        lines += "at " + std::to_string(map + std::stoi(line.substr(0, space))) + line.substr(space) + "\n";
    }
    const std::vector<std::uint8_t> bytes =
        testing::demo_from_listing(testing::demo_listing_cut(recorded, map, lines, map + length));
    const fs::path demo = game.path() / "map.dmo";
    std::ofstream(demo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string command = "--headless --play '" + demo.string() + "' --frames " + std::to_string(map + length);
    for (std::size_t i = 0; i < shots.size(); ++i)
        command += " --shot-at " + std::to_string(map + shots[i]) + " '" +
                   (game.path() / ("shot" + std::to_string(i) + ".png")).string() + "'";
    MapRun run;
    run.program = game.run(command);
    run.log = game.log();
    const char* keep = std::getenv("KOVRA_PERSON_PICTURES");
    const std::string label = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const fs::path png = game.path() / ("shot" + std::to_string(i) + ".png");
        run.pictures.push_back(testing::png_picture(png));
        std::error_code ignored;
        if (keep)
            fs::copy_file(png, fs::path(keep) / (label + "_" + std::to_string(i) + ".png"),
                          fs::copy_options::overwrite_existing, ignored);
    }
    return run;
}

// The mouse comes to rest on the river's button: once the button shows its hover look, the
// tooltip that comes a moment later leaves every pixel of the button as it was, and stands
// inside the screen.
TEST(CoveringRun, TheMapsTooltipStandsClearOfTheButtonItNames)
{
    constexpr Box kRiverButton{508, 352, 604, 448};
    const GameFolder game;
    const MapRun run = run_from_the_map(game, "5 move_to 556 400\n", 80, {8, 60});
    ASSERT_EQ(run.program.exit_code, 0) << run.program.output;
    EXPECT_TRUE(testing::log_troubles(run.log).empty()) << testing::joined(testing::log_troubles(run.log));
    Tulo::MemoryImage& hovered = *run.pictures[0];
    Tulo::MemoryImage& tooltip = *run.pictures[1];
    // The tooltip did come: the screen changed around the button.
    EXPECT_GT(differing_pixels(hovered, tooltip, Box{0, 0, 1024, 768}), 2000) << "no tooltip came";
    EXPECT_EQ(differing_pixels(hovered, tooltip, kRiverButton), 0) << "the tooltip hides the button it names";
}

}  // namespace
}  // namespace kovra::game::covering_run
