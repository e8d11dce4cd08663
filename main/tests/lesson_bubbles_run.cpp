// The forest's lessons on the band, read at a person's pace in the program: each bubble rises over
// the scene from what it points at, and none of them stands over a thing the list may ask for
// (once the clock's and the score's bubbles hid the red mushroom and the iron key on the floor).
// The real kovra on the build's data, headless, from a fresh user folder, input as window messages
// at screen positions.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"

#include "framework/image/memory_image.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

struct Box {
    std::string key;
    int left, top, right, bottom;
};

// Every hidden object's place in the forest ("at_..." keys), the size of the picture its key asks for.
std::vector<Box> forest_hiding_places()
{
    const std::string levels = std::string(KOVRA_MAIN_SOURCE_DIR) + "/../data/logic/levels/";
    std::map<std::string, std::string> picture_of_key;
    std::ifstream objs(levels + "forest_objs.xml");
    const std::regex file_name(R"re(file_name="([^"]+)")re"), own_key(R"re(key[0-9]+="(at_[A-Za-z0-9_]+)")re");
    for (std::string line; std::getline(objs, line);) {
        std::smatch file, key;
        if (std::regex_search(line, file, file_name) && std::regex_search(line, key, own_key))
            picture_of_key[key[1]] = file[1];
    }
    std::vector<Box> boxes;
    std::ifstream marking(levels + "forest_marking.txt");
    for (std::string line; std::getline(marking, line);) {
        std::istringstream fields(line);
        std::string id, window, plane, key;
        int x = 0, y = 0, level = 0;
        if (line.empty() || line[0] == '#' || !(fields >> id >> window >> plane >> x >> y >> level >> key) ||
            !picture_of_key.contains(key))
            continue;
        const auto picture =
            Tulo::testing::ReadPng(std::string(KOVRA_BUILD_DATA_DIR) + "/Gui/Objects/" + picture_of_key[key]);
        boxes.push_back({key, x, y, x + picture.width, y + picture.height});
    }
    return boxes;
}

// The pixels of a rectangle in the cream of a lesson's bubble.
int bubble_pixels(Tulo::MemoryImage& picture, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.GetHeight()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.GetWidth()); ++x) {
            const std::uint32_t p = picture.GetBits()[y * picture.GetWidth() + x];
            const int dr = static_cast<int>((p >> 16) & 0xFF) - 250, dg = static_cast<int>((p >> 8) & 0xFF) - 240,
                      db = static_cast<int>(p & 0xFF) - 215;
            n += dr * dr + dg * dg + db * db < 12 * 12 ? 1 : 0;
        }
    return n;
}

TEST(LessonBubblesRun, TheForestsLessonsOnTheBandLeaveEveryHidingPlaceInSight)
{
    const std::vector<Box> places = forest_hiding_places();
    ASSERT_GE(places.size(), 20u);
    PacedPlay play;
    play.wait(25).shot("task_list").click(356, 657);  // read, then OK
    play.wait(30).shot("hint").click(229, 707);
    play.wait(20).shot("clock").click(818, 664);
    play.wait(20).click(110, 170);  // the cup: the list's lesson is done with
    play.wait(30).shot("score").click(826, 634);
    play.wait(25).click(350, 441);  // the apple
    play.wait(25).shot("ghost_meter").click(804, 598);
    play.wait(5).shot("after");

    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 0", "forest_lesson_bubbles");
    EXPECT_TRUE(run.troubles.empty());
    for (const char* lesson : {"task_list", "hint", "clock", "score", "ghost_meter"}) {
        SCOPED_TRACE(lesson);
        Tulo::MemoryImage& shot = run.picture(lesson);
        ASSERT_EQ(shot.GetWidth(), 1024);
        EXPECT_GT(bubble_pixels(shot, 0, 0, 1024, 768), 20000) << "no lesson's bubble";
        for (const Box& place : places)
            EXPECT_EQ(bubble_pixels(shot, place.left, place.top, place.right, place.bottom), 0)
                << "the bubble stands over " << place.key << " at " << place.left << ";" << place.top;
    }
    // A few pixels of the scene itself come near that cream.
    EXPECT_LT(bubble_pixels(run.picture("after"), 0, 0, 1024, 768), 200) << "a lesson is still up";
}

}  // namespace
}  // namespace kovra::game
