/*
 * Checks what the campaign classes make of a table of attributes, how they answer ids outside
 * their ranges, and how CampaignFile finds and keeps its table. The tables come from fixtures,
 * from keys set by hand or from files in a temporary folder. A LogCapture is declared before the
 * campaign where reports from the constructor count, and after it where only the lookups do. Bad
 * input ends either in a logged report with a fallback answer or in an exception, and the tests
 * pin down which.
 */
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_random_level.h"
#include "core/campaign/campaign_types.h"

#include "core/tests/campaign_fixture.h"
#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::core {
namespace {

using testing::fixture_table;
using kovra::testing::LogCapture;
using testing::texts;

LevelId id(const char* text)
{
    return LevelId(std::string(text));
}

TEST(CampaignDescription, GraphFileGivesChaptersLevelsAndActions)
{
    const CampaignGraph campaign(fixture_table("graph_campaign.xml"));
    EXPECT_EQ(campaign.type(), campaign_graph);
    EXPECT_EQ(campaign.num_fouls_for_level(), 3u);
    // chapter3 is missing, so chapter4 is never read.
    ASSERT_EQ(campaign.chapters().size(), 3u);
    const auto& first = campaign.chapters()[0];
    EXPECT_EQ(first.background, "chapters/0.jpg");
    EXPECT_EQ(first.animation_3d_path, "chapters/0.a3d");
    EXPECT_EQ(first.start_level_auto().str(), "0;0");
    EXPECT_EQ(campaign.chapters()[1].animation_3d_path, "");
    EXPECT_TRUE(campaign.chapters()[1].start_level_auto().empty());
    EXPECT_TRUE(campaign.chapters()[2].start_level_auto().empty());  // -1: none
    // Chapter 1 has no levels and so adds no id, yet it keeps its place: the last chapter's ids
    // still begin with 2.
    EXPECT_EQ(texts(campaign.levels_ids()), (std::vector<std::string>{"0;0", "0;1", "0;2", "2;0", "2;1"}));
    EXPECT_EQ(campaign.level_actions(id("0;1")).size(), 3u);
    EXPECT_EQ(campaign.level_button_id(id("2;1")).str(), "lake");
    EXPECT_EQ(campaign.chapters()[2].levels[1].levels_for_activation, std::vector<int>{0});
    EXPECT_EQ(campaign.chapter_index(id("2;0")), 2);
}

TEST(CampaignDescription, ScoreGroupsAreOrderedLowHigh)
{
    LogCapture log;
    const CampaignGraph campaign(fixture_table("graph_campaign.xml"));
    ASSERT_EQ(campaign.score_groups().size(), 3u);
    // Each pair is low, then high. Equal bounds such as 3 and 3 are a valid group, and a range may
    // begin below zero.
    const int expected[][2] = {{2, 5}, {3, 3}, {-4, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(campaign.score_groups()[i].low, expected[i][0]) << i;
        EXPECT_EQ(campaign.score_groups()[i].high, expected[i][1]) << i;
    }
    // The capture was in place before the campaign was built, so this also covers reports made
    // while reading the file.
    EXPECT_EQ(log.count("EXPECT:"), 0);
}

TEST(CampaignDescription, OutOfRangeIdsAreReportedAndGiveEmptyAnswers)
{
    const CampaignGraph graph(fixture_table("graph_campaign.xml"));
    const CampaignRandomLevel random(fixture_table("random_level_campaign.xml"));
    const char* graph_range = "chapter < chapters.size() && level < chapters[chapter].levels_num()";
    const char* random_range = "chapter < chapters.size() && level < chapters[chapter].levels.size()";
    // For the graph these are the first level past the end of chapter 0, the first chapter past
    // the end, a chapter without levels, and a negative chapter.
    for (const char* text : {"0;3", "3;0", "1;0", "-1;0"}) {
        SCOPED_TRACE(text);
        // A new capture for each id keeps the counts below from adding up over the loop.
        LogCapture log;
        EXPECT_TRUE(graph.level_actions(id(text)).empty());
        EXPECT_TRUE(graph.level_button_id(id(text)).empty());
        // One report from each of the two lookups above.
        EXPECT_EQ(log.expectations(graph_range), 2);
        EXPECT_TRUE(random.level_actions(id(text)).empty());
        EXPECT_TRUE(random.level_button_id(id(text)).empty());
        // The two range texts differ in their last part, so the graph's reports in the same log
        // are not counted here.
        EXPECT_EQ(log.expectations(random_range), 2);
    }
}

TEST(CampaignDescription, GraphGroupsFileGivesGroupsAndTheirLevels)
{
    LogCapture log;
    const CampaignGraphGroups campaign(fixture_table("graph_groups_campaign.xml"));
    EXPECT_EQ(campaign.type(), campaign_graph_groups);
    ASSERT_EQ(campaign.chapters().size(), 2u);
    // Group 2 is among these five but has no level in the id list below, so an empty group still
    // takes a number.
    EXPECT_EQ(campaign.chapters()[0].groups.size(), 5u);
    EXPECT_EQ(campaign.chapters()[0].start_level_auto().str(), "0;1");
    // level3 of the island has a "game" without fname: it ends the group's level list.
    EXPECT_EQ(campaign.chapters()[1].groups[0].button_descriptor.group_descriptor.levels.size(), 3u);
    EXPECT_EQ(log.expectations("data_loaded"), 1);
    EXPECT_EQ(texts(campaign.levels_ids()),
              (std::vector<std::string>{"0;0;0", "0;0;1", "0;1;0", "0;3;0", "0;4;0", "1;0;0", "1;0;1", "1;0;2"}));
    EXPECT_EQ(campaign.level_actions(id("0;0;1")).size(), 2u);
    // A group id is written with "; " between its numbers, a level id with ";" alone. The lookup
    // on the next line takes the spaced form as text.
    EXPECT_EQ(campaign.group_id(id("1;2;0")).str(), "1; 2");
    EXPECT_EQ(campaign.group_levels_ids(id("1; 0")).size(), 3u);
    EXPECT_EQ(texts(campaign.group_levels_ids(campaign.group_id(id("0;0;1")))),
              (std::vector<std::string>{"0;0;0", "0;0;1"}));
}

// Each lookup tests only the numbers it uses, so the same id can be good for one call and out of
// range for another.
TEST(CampaignDescription, GraphGroupsLookupsCheckOnlyThePartsTheyNeed)
{
    const CampaignGraphGroups campaign(fixture_table("graph_groups_campaign.xml"));
    const char* group_range = "chapter < m->chapters.size() && group < m->chapters[chapter].groups.size()";
    LogCapture log;
    // The level number is not looked at.
    EXPECT_EQ(campaign.level_button_id(id("0;1;9")).str(), "harbour");
    EXPECT_TRUE(campaign.level_button_id(id("0;5;0")).empty());
    EXPECT_TRUE(campaign.group_levels_ids(id("0; 7")).empty());
    // The two reports come from groups 5 and 7. The lookup with level 9 adds none, although group
    // 1 has a single level.
    EXPECT_EQ(log.expectations(group_range), 2);
    EXPECT_TRUE(campaign.level_actions(id("0;1;1")).empty());
    // This message begins with the same range text and goes on with a level test, so it is
    // searched for by its beginning.
    EXPECT_EQ(log.count("EXPECT: " + std::string(group_range) + " && level <"), 1);
    EXPECT_EQ(campaign.group_id(id("7;8;9")).str(), "7; 8");  // unchecked
}

TEST(CampaignDescription, FileWithoutChaptersAndWithoutFoulCount)
{
    corvel::XmlAttributesReader table;
    // The table says "graph" while a CampaignRandomLevel is built from it; the constructor is
    // expected to accept that without an exception.
    table["campaign/@type"] = corvel::ConfigAttribute("graph");
    table["campaign/chapter0/level0/@level_button_id"] = corvel::ConfigAttribute("b");  // no background
    LogCapture log;
    const CampaignRandomLevel campaign(table);
    // A chapter without a background ends the chapter list, so the level given for chapter0 is not
    // read either.
    EXPECT_TRUE(campaign.chapters().empty());
    EXPECT_TRUE(campaign.levels_ids().empty());
    EXPECT_EQ(campaign.num_fouls_for_level(), 0u);
    EXPECT_EQ(log.expectations("xml_reader.exists(num_fouls_key)"), 1);
}

TEST(CampaignDescription, BadNumbersAreReportedOrFatal)
{
    corvel::XmlAttributesReader table;
    table["campaign/@num_fouls_for_level"] = corvel::ConfigAttribute("1");
    // A score group normally has two numbers. With only "7" the text is reported, and the group
    // still comes out ordered, as 0 to 7.
    table["campaign/@score_group_0"] = corvel::ConfigAttribute("7");
    {
        LogCapture log;
        const CampaignGraph campaign(table);
        ASSERT_EQ(campaign.score_groups().size(), 1u);
        EXPECT_EQ(campaign.score_groups()[0].low, 0);
        EXPECT_EQ(campaign.score_groups()[0].high, 7);
        EXPECT_EQ(log.expectations("incorrect string for Vector2I: 7"), 1);
    }
    const struct {
        const char* key;
        const char* message;
    } fatal[] = {
        {"campaign/@num_fouls_for_level", "Cannot convert value to UInt"},
        {"campaign/chapter0/@start_level_auto", "Cannot convert value to Int"},
        {"campaign/chapter0/level0/@level_for_activation_0", "Cannot convert value to Int"},
        {"campaign/chapter0/level0/action0/@need_for_open_0", "Cannot convert value to UInt"},
    };
    for (const auto& f : fatal) {
        SCOPED_TRACE(f.key);
        // Each case starts from a small campaign that reads without an exception. The chapter,
        // level and action have to be there, or reading would stop before it reached the bad key.
        corvel::XmlAttributesReader bad;
        bad["campaign/chapter0/@background"] = corvel::ConfigAttribute("b");
        bad["campaign/chapter0/level0/@level_button_id"] = corvel::ConfigAttribute("l");
        bad["campaign/chapter0/level0/action0/@type"] = corvel::ConfigAttribute("dialog");
        bad["campaign/chapter0/level0/action0/@id"] = corvel::ConfigAttribute("d");
        // Set last, so that it is the only bad value. In the cases that leave out
        // num_fouls_for_level, its absence is merely reported and cannot cause the exception.
        bad[f.key] = corvel::ConfigAttribute("many");
        try {
            const CampaignGraph campaign(bad);
            ADD_FAILURE() << "no error";
        } catch (const std::domain_error& e) {
            // The whole message is compared, so a number read as the wrong kind, Int instead of
            // UInt, fails the case.
            EXPECT_STREQ(e.what(), f.message);
        }
    }
}

TEST(CampaignTypes, NamesMapExactlyAndUnknownOnesAreLogged)
{
    // The value 0 stands both for "empty" and for an unknown name, so the result alone cannot tell
    // them apart; the log does. "Graph" is unknown because case matters.
    const struct {
        const char* text;
        int campaign;
        int fouls;
    } cases[] = {
        {"empty", 0, 0},        {"graph", 1, 0},       {"random_level", 2, 0}, {"graph_groups", 3, 0},
        {"ghosts", 0, 1},       {"score", 0, 2},       {"cursor_hide", 0, 3},  {"blot", 0, 4},
        {"Graph", 0, 0},        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Every text goes through both functions, so a name known to one is usually unknown to the
        // other.
        EXPECT_EQ(campaign_type_from_str(c.text), c.campaign);
        EXPECT_EQ(fouls_type_from_str(c.text), c.fouls);
        const bool campaign_known = c.campaign != 0 || std::string(c.text) == "empty";
        const bool fouls_known = c.fouls != 0 || std::string(c.text) == "empty";
        EXPECT_EQ(log.count("Wrong fouls_type: " + std::string(c.text) + "\n"), fouls_known ? 0 : 1);
        // Counting line ends catches extra messages too: "empty" logs none, "graph" one, from the
        // fouls side, and "Graph" two.
        EXPECT_EQ(log.count("\n"), (campaign_known ? 0 : 1) + (fouls_known ? 0 : 1));
    }
}

TEST(CampaignFile, LanguageVariantWinsAndTheFileIsReadOnce)
{
    const platform::testing::TempDir folder;
    folder.write("levels/campaign.xml", "<k><campaign type=\"graph\"/></k>");
    folder.write("en/levels/campaign.xml", "<k><campaign type=\"random_level\"/></k>");
    const std::string levels = (folder / "levels").string();
    int asked = 0;
    CampaignFile file([&](const std::string& path) {
        ++asked;
        // The "?" spoils the file name if the callback is ever given an empty path. The variant
        // would then not be found and the type checks below would fail.
        return (folder / "en/levels/campaign.xml").string() + (path.empty() ? "?" : "");
    });
    EXPECT_EQ(file.table(levels).value("campaign/@type"), "random_level");
    EXPECT_EQ(file.table(levels).value("campaign/@type"), "random_level");
    // The second call is answered from the table already read, without asking for the language
    // path again.
    EXPECT_EQ(asked, 1);

    // The callback names a file that does not exist, so the plain file is used, and path() gives
    // the file that was really read.
    CampaignFile no_variant([&](const std::string&) { return (folder / "fr/levels/campaign.xml").string(); });
    EXPECT_EQ(no_variant.table(levels).value("campaign/@type"), "graph");
    EXPECT_EQ(no_variant.path(), levels + "/campaign.xml");
}

// The fatal message of a file that opens but does not parse is all a player sees: it names the
// file and where it broke.
TEST(CampaignFile, ADamagedFileIsNamedInTheFatalMessage)
{
    const platform::testing::TempDir folder;
    const std::string path = folder.write("campaign.xml", "<k><campaign type=\"graph\">\n<chapter0").string();
    CampaignFile file;
    try {
        (void)file.table(folder.path().string());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Damaged campaign file '" + path + "': line 2: Unexpected End of File");
    }
    // A failed parse must not leave the object looking loaded.
    EXPECT_FALSE(file.loaded());
}

TEST(CampaignFile, MissingFileIsFatalAndTriedAgainLater)
{
    const platform::testing::TempDir folder;
    CampaignFile file;
    try {
        (void)file.table(folder.path().string());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot open campaign file");
    }
    EXPECT_FALSE(file.loaded());
    folder.write("campaign.xml", "<k><campaign type=\"graph\"/></k>");
    // The same object is asked again, so this fails if the first miss is remembered.
    EXPECT_EQ(file.table(folder.path().string()).value("campaign/@type"), "graph");
}

}  // namespace
}  // namespace kovra::game::core
