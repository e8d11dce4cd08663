// Lessons a player must meet, each in the program as it opens the game or the play mode it
// teaches: the real kovra on the build's data, headless, from a fresh user folder, in English and
// in Russian. The pick lock reports its first hint as it sets itself up, which once kept its
// lesson back for minutes; the task list by keys had a text but no lesson that showed it.
// With KOVRA_PERSON_PICTURES naming a folder, each lesson's picture is kept there to be read.

#include "main/tests/game_folder.h"
#include "main/tests/paced_play.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game {
namespace {

using testing::GameFolder;
using testing::PacedPlay;

std::string shown(int lesson) { return "[Tutor] lesson " + std::to_string(lesson) + " shown"; }

TEST(LessonReachRun, EachMiniGamesLessonShowsAsTheGameOpens)
{
    const struct {
        const char* game;
        int lesson;
    } games[] = {
        {"gears:gears_demo", 6},
        {"quorbix:quorbix_demo", 7},
        {"combination_lock:lock_demo", 10},
        {"board_recovery:board_recovery_circuit", 11},
        {"pick_lock:pick_lock_demo", 18},
        {"puzzle_rotation:puzzle_rotation_garden", 19},
    };
    for (const char* lang : {"en", "ru"}) {
        for (const auto& g : games) {
            SCOPED_TRACE(std::string(g.game) + " " + lang);
            PacedPlay play;
            play.wait(25).shot("lesson");  // past the logos and the loading
            const GameFolder game;
            const PacedPlay::Run run =
                play.run(game, std::string("--lang ") + lang + " --minigame " + g.game, std::string(g.game) + "_" + lang);
            EXPECT_EQ(run.count(shown(g.lesson)), 1);
            EXPECT_EQ(run.count("pushed modal class kovra::game::gui::EmptyScreen"), 1) << "the lesson's overlay";
            EXPECT_TRUE(run.troubles.empty());
        }
    }
}

// The forest by keys: the list's lesson points at the groups to find, as in the other modes.
TEST(LessonReachRun, TheTaskListByKeysHasItsLesson)
{
    PacedPlay play;
    play.wait(25).shot("lesson");
    const GameFolder game;
    const PacedPlay::Run run = play.run(game, "--level forest --mode 4", "forest_by_keys");
    EXPECT_EQ(run.count(shown(5)), 1);
    EXPECT_TRUE(run.troubles.empty());
}

}  // namespace
}  // namespace kovra::game
