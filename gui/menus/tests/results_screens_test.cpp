/*
 * Checks the best results and level records screens by the lines they show, read off their text
 * spots and compared with an expected table. ResultsFixture supplies the skin, the texts and the
 * default scores; each test stores its results first and makes the screen afterwards. lines_of
 * turns the spots into name and score pairs and checks their places on the way. The clearing test
 * also goes through the confirmation box and then reads the same screen again.
 */
#include "gui/menus/results_screens.h"

#include "gui/interface/skin_attributes_of.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/tests/modal_fixture.h"

#include "base/text/str_dup.h"
#include "core/results/game_score_result.h"
#include "core/results/game_time_result.h"
#include "core/results/result_entry.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "core/skin/skin_attributes.h"
#include "corvel/controls/image_text_push_button.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::ModalFixture;
using Lines = std::vector<std::pair<std::string, std::string>>;

// The numbers here are tied to the tests: both lists start at height 20 and step by 30, which
// lines_of repeats, and the default scores 900 and 700 are the ones expected after clearing. The
// confirmation buttons lie apart, so a click on one cannot hit the other.
constexpr const char* kResultsSkin = R"(<menu>
  <dialogs><box dimensions="400;300"/></dialogs>
  <confirm-remove-results type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></confirm-remove-results>
  <best-results position="0;0" dimensions="400;400">
    <name position="10;20" offset="0;30"/><score position="200;20" offset="0;30"/>
    <cancel position="0;350" dimensions="50;20"/><clear position="60;350" dimensions="50;20"/>
    <default><player1 score="900"/><player2 score="700"/></default>
  </best-results>
  <LevelRecordsScreen position="0;0" dimensions="400;400">
    <name position="10;20" offset="0;30"/><score position="200;20" offset="0;30"/><ok position="0;350" dimensions="50;20"/>
  </LevelRecordsScreen>
</menu>)";
// The keys player1 and player2 match those in the skin, which pairs Elder with 900 and Younger
// with 700.
constexpr const char* kResultsTexts =
    "<menu><best-results><default><player1>Elder</player1><player2>Younger</player2></default></best-results></menu>";

// The fixture's skin is the main skin the session's defaults come from.
struct ResultsFixture {
    ResultsFixture() : m(kResultsSkin, "<common/>", kResultsTexts), skin(*corvel::Skin::instance())
    {
        // The session's defaults are read through this pointer to a member, so the destructor sets
        // it back to null before the member goes away.
        core::set_main_skin_attributes(&skin);
    }
    ~ResultsFixture() { core::set_main_skin_attributes(nullptr); }
    void add_level_scores(const char* level, int count)
    {
        // Scores rise with the number, so a count of 3 gives P1 100, P2 200 and P3 300. The best
        // is added last, which means the expected order cannot come from the order of adding. A
        // count of 0 adds nothing.
        for (int i = 1; i <= count; ++i)
            m.session.results_manager().add_level_result(std::make_shared<core::ScoreLevelResult>(
                BasicStrDup<char>("P" + std::to_string(i)), BasicStrDup<char>(level), i * 100));
    }

    // Must stay declared before skin: members are built in this order, and skin is made from the
    // Skin instance that this fixture sets up.
    ModalFixture m;
    SkinAttributesOf skin;
};

// The texts of the lines, and each spot at the place its line and column give.
Lines lines_of(const ScoreLines& lines)
{
    Lines texts;
    const auto& spots = lines.spots();
    // Spots come in pairs, name then score, so index 4 is the name on the third line, at height 20
    // + 30 * 2 = 80. The bound also copes with an empty list.
    for (std::size_t i = 0; i + 1 < spots.size(); i += 2) {
        const int y = 20 + 30 * static_cast<int>(i / 2);
        EXPECT_EQ(spots[i]->position(), math::Point2i(10, y));
        EXPECT_EQ(spots[i + 1]->position(), math::Point2i(200, y));
        texts.emplace_back(platform::utf16_to_ansi(spots[i]->text()), platform::utf16_to_ansi(spots[i + 1]->text()));
    }
    return texts;
}

TEST(BestResultsScreen, ShowsTheBestTenScoresInTableOrder)
{
    const struct {
        const char* name;
        std::vector<core::ResultEntry> rows;
        Lines lines;
    } cases[] = {
        {"none", {}, {}},
        {"eleven", [] {
             // Eleven rows from 10 to 110, worst first; only P1 with 10 must drop out of the ten
             // shown.
             std::vector<core::ResultEntry> rows;
             for (int i = 1; i <= 11; ++i)
                 rows.emplace_back("P" + std::to_string(i), std::make_shared<core::GameScoreResult>(i * 10));
             return rows;
         }(),
         {{"P11", "110"}, {"P10", "100"}, {"P9", "90"}, {"P8", "80"}, {"P7", "70"}, {"P6", "60"}, {"P5", "50"},
          {"P4", "40"}, {"P3", "30"}, {"P2", "20"}}},
        {"a row without a score leaves no gap",
         {core::ResultEntry("Anna", std::make_shared<core::GameScoreResult>(50)),
          core::ResultEntry("Timed", std::make_shared<core::GameTimeResult>()),
          core::ResultEntry("Boris", std::make_shared<core::GameScoreResult>(70))},
         {{"Boris", "70"}, {"Anna", "50"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsFixture r;
        for (const core::ResultEntry& row : c.rows)
            r.m.session.add_result(row);
        // Made after the results are in. With none stored the list is expected to be empty, so the
        // skin's default scores do not appear by themselves.
        auto screen = make_best_results_screen(&r.m.f.system);
        r.m.push(screen);
        EXPECT_EQ(lines_of(screen->lines()), c.lines);
        // With nothing listed there is nothing to clear, so the button must be off.
        EXPECT_EQ(screen->clear_button().is_enabled(), !c.lines.empty());
    }
}

TEST(BestResultsScreen, ClearingAsksFirstThenPutsTheDefaultsBackAndEmptiesTheLevelRecords)
{
    // Confirming swaps Anna's 50 for the two defaults and removes the 3 forest records; cancelling
    // must leave both as they were.
    const struct {
        const char* answer;
        Lines lines;
        std::size_t level_records;
    } cases[] = {
        {"/ok", {{"Elder", "900"}, {"Younger", "700"}}, 0},
        {"/cancel", {{"Anna", "50"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ResultsFixture r;
        r.m.session.add_result(core::ResultEntry("Anna", std::make_shared<core::GameScoreResult>(50)));
        r.add_level_scores("forest", 3);
        auto screen = make_best_results_screen(&r.m.f.system);
        r.m.push(screen);
        r.m.click(screen->clear_button());
        r.m.f.tick();
        auto* confirm = dynamic_cast<ConfirmRemoveResultsScreen*>(r.m.f.system.top_screen());
        // Another screen on top would make the cast give null, so the test stops before the answer
        // button is looked up.
        ASSERT_NE(confirm, nullptr);
        r.m.click(*confirm->button(c.answer));
        r.m.f.tick();
        // The very same screen object must be back on top, so the lines read next show that it
        // refreshed itself after the answer.
        EXPECT_EQ(r.m.f.system.top_screen(), screen.get());
        EXPECT_EQ(lines_of(screen->lines()), c.lines);
        // The limit of 10 is above the 3 records added, so the size tells how many are really
        // left.
        EXPECT_EQ(r.m.session.results_manager().level_results(BasicStrDup<char>("forest"), 10).size(),
                  c.level_records);
    }
}

TEST(LevelRecordsScreen, ShowsTheBestTenScoresOfItsLevel)
{
    const struct {
        const char* name;
        int forest_scores;
        Lines lines;
    } cases[] = {
        {"none", 0, {}},
        {"twelve",
         12,
         {{"P12", "1200"}, {"P11", "1100"}, {"P10", "1000"}, {"P9", "900"}, {"P8", "800"}, {"P7", "700"},
          {"P6", "600"}, {"P5", "500"}, {"P4", "400"}, {"P3", "300"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsFixture r;
        r.add_level_scores("forest", c.forest_scores);
        // The row without forest scores is the one that proves the filter: in the row with twelve,
        // the cave's 100 and 200 would miss the best ten anyway.
        r.add_level_scores("cave", 2);  // another level's scores stay out
        // The lines are filled while the screen is made, so it is read without being pushed.
        auto screen = make_level_records_screen(&r.m.f.system, "forest");
        EXPECT_EQ(lines_of(screen->lines()), c.lines);
    }
}

}  // namespace
}  // namespace kovra::game::gui
