// Lessons a player must meet, each in the program as it opens the game or the play mode it
// teaches: the real kovra on the build's data, headless, from a fresh user folder, in English and
// in Russian. The pick lock reports its first hint as it sets itself up, which once kept its
// lesson back for minutes; the task list by keys had a text but no lesson that showed it.
// With KOVRA_PERSON_PICTURES naming a folder, each lesson's picture is kept there to be read.

#include "main/tests/drawn_texts.h"
#include "main/tests/game_folder.h"
#include "main/tests/language_texts.h"
#include "main/tests/paced_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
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

// The courtyard walk moves the hero only while the left button is held (he walks towards the
// pointer and stops when it is let go): its lesson, as the player reads it in either language,
// says to hold the button, not merely to lead him. Being seen by a guard changes nothing in the
// walk (only reaching the exit's circle counts), so the lesson does not ask to stay unseen.
TEST(LessonReachRun, TheWalksLessonSaysToHoldTheButton)
{
    const struct {
        const char* lang;
        const char* asks;    // what the lesson must ask for, in the language's words
        const char* misled;  // what it must not ask for: a rule the walk never keeps
    } langs[] = {
        {"en", "[Hh]old the left button", "seen|unseen|unnoticed"},
        {"ru", "Удерживайте левую кнопку", "незамеченн|заметил|увидел"},
    };
    for (const auto& l : langs) {
        SCOPED_TRACE(l.lang);
        PacedPlay play;
        play.wait(25);
        const GameFolder game;
        const std::string texts = (game.path() / "texts.txt").string();
        const PacedPlay::Run run = play.run(
            game, std::string("--lang ") + l.lang + " --texts '" + texts + "' --minigame walk:walk_courtyard",
            std::string("walk_") + l.lang);
        EXPECT_EQ(run.count(shown(12)), 1);
        EXPECT_TRUE(run.troubles.empty());
        const std::optional<std::string> lesson = testing::LanguageTexts(l.lang).text("menu/tutor/walk");
        ASSERT_TRUE(lesson.has_value());
        EXPECT_GE(testing::DrawnTextRecord(std::filesystem::path(texts)).first_shown(*lesson), 0)
            << "the lesson \"" << *lesson << "\" is not shown whole";
        EXPECT_TRUE(std::regex_search(*lesson, std::regex(l.asks))) << *lesson;
        EXPECT_FALSE(std::regex_search(*lesson, std::regex(l.misled))) << *lesson;
    }
}

}  // namespace
}  // namespace kovra::game
