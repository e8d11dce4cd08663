/*
 * Drives a campaign of chapters, groups and levels through its progress object and checks which
 * levels are offered after each one played. Ids read chapter;group;level. The fixture gives each
 * test a fresh progress bound to the campaign and a poster that records game actions, so state
 * builds up inside one test and not between tests.
 */
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_graph_groups_progress.h"

#include "core/tests/campaign_fixture.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::game::core {
namespace {

using kovra::testing::LogCapture;
using testing::RecordingPoster;
using testing::texts;
using Ids = std::vector<std::string>;

LevelId campaign_graph_groups_id(const char* text)
{
    return LevelId(std::string(text));
}

// Holds the failed condition as the log prints it, so rewording the bounds check means rewording
// this text too.
const char* group_range = "chapter_index < campaign_().chapters().size() && "
                          "group_index < campaign_().chapters()[chapter_index].groups.size()";

class GraphGroupsCampaignTest : public ::testing::Test {
protected:
    // Declaration order matters: progress is built from campaign and poster, and being declared
    // after them it is destroyed before them.
    const CampaignGraphGroups campaign{testing::fixture_table("graph_groups_campaign.xml")};
    RecordingPoster poster;
    std::unique_ptr<CampaignProgressBase> progress = testing::new_progress(campaign, &poster);
    CampaignGraphGroupsProgress& groups = dynamic_cast<CampaignGraphGroupsProgress&>(*progress);
};

TEST_F(GraphGroupsCampaignTest, GroupsOpenWhenTheGroupsTheyListAreComplete)
{
    const struct {
        const char* play;
        Ids available;
    } steps[] = {
        // Group 2 has no levels: complete at once, it opens group 3.
        {nullptr, {"0;0;0", "0;0;1", "0;3;0"}},
        {"0;0;0", {"0;0;1", "0;3;0"}},
        // Group 0 is complete: it offers nothing but opens group 1.
        {"0;0;1", {"0;1;0", "0;3;0"}},
        {"0;3;0", {"0;1;0"}},
        // Groups 1 and 3 are complete: group 4 opens.
        {"0;1;0", {"0;4;0"}},
        // Every group of chapter 0 is complete: chapter 1 is offered.
        {"0;4;0", {"1;0;0", "1;0;1", "1;0;2"}},
        {"1;0;1", {"1;0;0", "1;0;2"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.play ? step.play : "start");
        if (step.play)
            testing::play_level(*progress, campaign, campaign_graph_groups_id(step.play));
        // Capturing starts after the level is played, so the empty log speaks for available_levels
        // alone.
        LogCapture log;
        EXPECT_EQ(texts(progress->available_levels()), step.available);
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(GraphGroupsCampaignTest, GroupTestsOfMissingGroupsAreReportedAndFalse)
{
    EXPECT_TRUE(groups.group_complete(0, 2));  // no levels
    EXPECT_TRUE(groups.group_open(0, 0));
    EXPECT_FALSE(groups.group_open(0, 1));
    LogCapture log;
    EXPECT_FALSE(groups.group_complete(0, 5));
    EXPECT_FALSE(groups.group_open(2, 0));
    // The comparison with size() is unsigned, so -1 turns into a huge index and fails the same
    // upper bound as 5 does.
    EXPECT_FALSE(groups.group_complete(0, -1));
    EXPECT_EQ(log.expectations(group_range), 3);
}

TEST_F(GraphGroupsCampaignTest, FinishingEveryLevelPostsCampaignComplete)
{
    for (LevelId level : campaign.levels_ids())
        testing::play_level(*progress, campaign, level);
    EXPECT_EQ(progress->current_chapter(), nullptr);
    EXPECT_TRUE(progress->available_levels().empty());
    // Completion is posted once, and the score change of the last level still follows it.
    EXPECT_EQ(std::count(poster.posted.begin(), poster.posted.end(), GameActionId::campaign_progress_moved), 1);
    EXPECT_EQ(poster.posted.back(), GameActionId::score_changed);
}

TEST_F(GraphGroupsCampaignTest, RecordsGrowOnDemandAndSaveAsTheyStand)
{
    // Asking for 1;2;3 makes each table one longer than its index: 2 chapters, 3 groups in chapter
    // 1, 4 levels in group 2. Chapter 0 is passed over and stays empty.
    groups.level_info(campaign_graph_groups_id("1;2;3"));
    ASSERT_EQ(groups.levels_table().size(), 2u);
    EXPECT_TRUE(groups.levels_table()[0].empty());
    ASSERT_EQ(groups.levels_table()[1].size(), 3u);
    EXPECT_EQ(groups.levels_table()[1][2].size(), 4u);

    testing::play_level(*progress, campaign, campaign_graph_groups_id("0;0;0"));
    progress->start_level(campaign_graph_groups_id("0;0;1"));
    // One finished action leaves 0;0;1 incomplete, so it must still be offered after loading.
    progress->finish_level_action(campaign_graph_groups_id("0;0;1"), 0);
    progress->inc_score(25, 3);
    const auto loaded = testing::save_and_load(*progress);
    ASSERT_TRUE(loaded);
    testing::expect_same_base(*progress, *loaded);
    const auto& reloaded = dynamic_cast<const CampaignGraphGroupsProgress&>(*loaded);
    EXPECT_EQ(reloaded.levels_table(), groups.levels_table());
    ASSERT_TRUE(loaded->bind_campaign(&campaign, &poster));
    EXPECT_EQ(texts(loaded->available_levels()), (Ids{"0;0;1", "0;3;0"}));
    EXPECT_EQ(loaded->score(0), 25);
}

}  // namespace
}  // namespace kovra::game::core
