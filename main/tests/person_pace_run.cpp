// The game as a person plays it at the mouse: reading each screen and thinking before each click,
// for twenty seconds to a minute (the headless clock is virtual, so the pauses cost little). The
// recorded campaign clicks at machine pace and never waits long enough to meet what these runs
// meet: a lesson that comes back over the game and takes the clicks meant for it, a talk that
// goes round in a circle. Each run is the real program on the build's data, from a fresh user
// folder, with input as window messages at screen positions.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"

#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

constexpr const char* kLessonShown = "pushed modal class kovra::game::gui::EmptyScreen";
constexpr const char* kMiniGameSolved = "pushed modal class kovra::game::gui::MiniGameCompleteScreen";

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct Click {
    int x;
    int y;
    double think;  // seconds before it
};

// A mini-game's lesson shows when the game opens; once the player has read it and plays, it
// stays away: every click of the player reaches the game, and a game played to its end is solved.
TEST(PersonPaceRun, AMiniGameLessonShowsOnceAndLeavesTheClicksToTheGame)
{
    const struct {
        const char* game;
        int ok_x, ok_y;  // the lesson's OK
        std::vector<Click> clicks;
        bool solved;
    } cases[] = {
        // Turning pipes over a long think each.
        {"pipe:pipe_demo", 512, 409, {{416, 320, 30}, {480, 448, 45}, {544, 320, 60}, {416, 448, 25}}, false},
        // The drums to "KEY" one at a time, then "Open".
        {"combination_lock:lock_demo", 512, 399,
         {{432, 375, 20}, {432, 375, 35}, {512, 375, 25}, {592, 375, 40}, {592, 375, 20}, {512, 595, 30}}, true},
        // A hole drilled on each pencil cross of the board.
        {"carving:carving_demo", 510, 409,
         {{560, 260, 30}, {680, 260, 50}, {620, 320, 20}, {560, 380, 40}, {683, 378, 25}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        PacedPlay play;
        play.wait(25).shot("lesson").click(c.ok_x, c.ok_y);  // read, then OK
        for (std::size_t i = 0; i < c.clicks.size(); ++i)
            play.wait(c.clicks[i].think).click(c.clicks[i].x, c.clicks[i].y).wait(2).shot("click_" + std::to_string(i + 1));
        play.wait(40).shot("played");
        const GameFolder game;
        const PacedPlay::Run run = play.run(game, std::string("--minigame ") + c.game, c.game);
        EXPECT_EQ(run.count(kLessonShown), 1) << "the lesson came back over the game";
        EXPECT_EQ(run.count(kMiniGameSolved), c.solved ? 1 : 0);
        EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    }
}

// The story's first talk, every way through it: whichever answers are chosen, the talk ends on a
// last line of its own, and its OK goes on to the forest's edge.
TEST(PersonPaceRun, EveryWayThroughTheFirstTalkEndsOnItsLastLine)
{
    constexpr Click next{955, 624, 20};
    constexpr Click ok{920, 699, 15};
    const Click yes{510, 519, 25}, not_now{510, 567, 25}, tell_me{510, 519, 25}, manage{510, 567, 25};
    const struct {
        const char* way;
        std::vector<Click> clicks;  // from the question on
    } cases[] = {
        {"yes, tell me", {yes, next, tell_me, next, ok}},
        {"yes, I will manage", {yes, next, manage, ok}},
        {"not now", {not_now, ok}},
        {"past the question", {next, ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        PacedPlay play;
        // A new player, "Play", the opening comic read page by page; then the guide's welcome.
        play.wait(7).type("Ann").key(13).wait(3).click(216, 244);
        for (int page = 0; page < 3; ++page)
            play.wait(page == 0 ? 8 : 5).click(920, 731);
        play.wait(20).click(next.x, next.y).wait(20).shot("question");
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            play.wait(c.clicks[i].think);
            if (i + 1 == c.clicks.size())
                play.shot("last_line");
            play.click(c.clicks[i].x, c.clicks[i].y);
        }
        play.wait(10).shot("after_the_talk");
        const GameFolder game;
        const PacedPlay::Run run = play.run(game, "", c.way);
        EXPECT_NE(run.output.find("comic, dialogue, scenario"), std::string::npos)
            << "the talk did not end on its last line's OK:\n" << run.output;
        EXPECT_TRUE(run.troubles.empty()) << joined(run.troubles);
    }
}

}  // namespace
}  // namespace kovra::game
