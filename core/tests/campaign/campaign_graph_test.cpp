/*
 * Checks a campaign whose chapters hold levels directly, with ids of the form chapter;level.
 * Levels are played through the progress object, and the tests follow what it offers next, how its
 * table of level records grows, and what it reports for ids or campaigns it cannot use. A progress
 * reads its levels from the campaign it is bound to, so a loaded one is bound again before it is
 * asked for them.
 */
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_progress.h"
#include "core/campaign/campaign_random_level.h"

#include "core/tests/campaign_fixture.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::core {
namespace {

using kovra::testing::LogCapture;
using testing::RecordingPoster;
using testing::texts;
using CampaignGraphIds = std::vector<std::string>;

LevelId campaign_graph_id(const char* text)
{
    return LevelId(std::string(text));
}

class GraphCampaignTest : public ::testing::Test {
protected:
    const CampaignGraph campaign{testing::fixture_table("graph_campaign.xml")};
    RecordingPoster poster;
    std::unique_ptr<CampaignProgressBase> progress = testing::new_progress(campaign, &poster);

    // A finished campaign has no current chapter; "none" lets the step table below express that as
    // a plain string.
    std::string current_background() { return progress->current_chapter() ? progress->current_chapter()->background : "none"; }
};

TEST_F(GraphCampaignTest, LevelsOpenAlongTheirActivationLists)
{
    // Each step plays one level; then the levels offered and the chapter still being played.
    const struct {
        // The steps share one progress, so their order is part of the test; a null entry looks at
        // the state before anything is played.
        const char* play;
        CampaignGraphIds available;
        const char* chapter;
    } steps[] = {
        {nullptr, {"0;0"}, "chapters/0.jpg"},
        {"0;0", {"0;1"}, "chapters/0.jpg"},
        {"0;1", {"0;2"}, "chapters/0.jpg"},
        // Chapter 1 has no levels: chapter 2 follows.
        {"0;2", {"2;0"}, "chapters/2.jpg"},
        {"2;0", {"2;1"}, "chapters/2.jpg"},
        {"2;1", {}, "none"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.play ? step.play : "start");
        if (step.play)
            testing::play_level(*progress, campaign, campaign_graph_id(step.play));
        EXPECT_EQ(texts(progress->available_levels()), step.available);
        EXPECT_EQ(current_background(), step.chapter);
    }
    // Five levels are played, each posting one score change, while the completion is posted for
    // the last one alone.
    EXPECT_EQ(std::count(poster.posted.begin(), poster.posted.end(), GameActionId::score_changed), 5);
    EXPECT_EQ(std::count(poster.posted.begin(), poster.posted.end(), GameActionId::campaign_progress_moved), 1);
}

TEST_F(GraphCampaignTest, ALevelIsCompleteOnlyAfterItsLastAction)
{
    const LevelId level = campaign_graph_id("0;1");
    testing::play_level(*progress, campaign, campaign_graph_id("0;0"));
    progress->start_level(level);
    // Level 0;1 has three actions. It is still offered before each of them is finished, and 0;2
    // takes its place after the third.
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts(progress->available_levels()), CampaignGraphIds{"0;1"}) << i;
        progress->begin_level_action(level, i);
        progress->finish_level_action(level, i);
    }
    EXPECT_EQ(texts(progress->available_levels()), CampaignGraphIds{"0;2"});
}

TEST_F(GraphCampaignTest, RecordsGrowOnDemandAndSaveAsTheyStand)
{
    auto& graph = dynamic_cast<CampaignGraphProgress&>(*progress);
    // Index 5 in chapter 2 needs 3 chapters and 6 records; the records made on the way hold
    // default values.
    graph.level_info(campaign_graph_id("2;5"));
    ASSERT_EQ(graph.levels_table().size(), 3u);
    EXPECT_TRUE(graph.levels_table()[0].empty());
    EXPECT_TRUE(graph.levels_table()[1].empty());
    EXPECT_EQ(graph.levels_table()[2].size(), 6u);
    EXPECT_EQ(graph.levels_table()[2][5], LevelInfo());

    testing::play_level(*progress, campaign, campaign_graph_id("0;0"));
    progress->start_level(campaign_graph_id("0;1"));
    // With action 0 finished the next index is 1, which the loaded progress must give back at the
    // end.
    progress->finish_level_action(campaign_graph_id("0;1"), 0);
    progress->add_time(3.0f);
    const auto loaded = testing::save_and_load(*progress);
    ASSERT_TRUE(loaded);
    testing::expect_same_base(*progress, *loaded);
    const auto& reloaded = dynamic_cast<const CampaignGraphProgress&>(*loaded);
    EXPECT_EQ(reloaded.levels_table(), graph.levels_table());
    ASSERT_TRUE(loaded->bind_campaign(&campaign, &poster));
    EXPECT_EQ(texts(loaded->available_levels()), CampaignGraphIds{"0;1"});
    EXPECT_EQ(loaded->level_action_curr_index(campaign_graph_id("0;1")), 1u);
}

TEST_F(GraphCampaignTest, IdsNoTableMayHoldGiveAFreshRecordEachTime)
{
    auto& graph = dynamic_cast<CampaignGraphProgress&>(*progress);
    // Negative and oversized indices are tried in both the chapter and the level place.
    for (const char* text : {"-1;0", "0;-3", "0;10000", "99999;0"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        LevelInfo& info = graph.level_info(campaign_graph_id(text));
        // The caller gets a usable record, but it belongs to no table: what is written here is
        // gone at the next call.
        info.complete = true;
        EXPECT_FALSE(graph.level_info(campaign_graph_id(text)).complete);
        // One report for each of the two level_info calls.
        EXPECT_EQ(log.count("EXPECT:"), 2);
    }
    EXPECT_TRUE(graph.levels_table().empty());
}

TEST(GraphCampaignBinding, OnlyAGraphCampaignMatches)
{
    const CampaignGraph graph(testing::fixture_table("graph_campaign.xml"));
    const CampaignRandomLevel random(testing::fixture_table("random_level_campaign.xml"));
    CampaignGraphProgress progress;
    EXPECT_TRUE(progress.bind_campaign(&graph, nullptr));
    // A campaign of another kind is refused in the answer yet becomes the bound one, which is why
    // both queries below fail their cast instead of using the earlier graph.
    EXPECT_FALSE(progress.bind_campaign(&random, nullptr));
    LogCapture log;
    EXPECT_TRUE(progress.available_levels().empty());
    EXPECT_EQ(progress.current_chapter(), nullptr);
    EXPECT_EQ(log.expectations("dynamic_cast<const CampaignGraph*>(&campaign())"), 2);
    EXPECT_FALSE(progress.bind_campaign(nullptr, nullptr));
    EXPECT_EQ(log.expectations("m_campaign"), 1);
}

}  // namespace
}  // namespace kovra::game::core
