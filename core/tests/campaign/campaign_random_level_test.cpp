#include "core/campaign/campaign_random_level.h"
#include "core/campaign/campaign_random_level_progress.h"

#include "core/tests/campaign_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

namespace kovra::game::core {
namespace {

using testing::RecordingPoster;
using testing::texts;
using CampaignRandomLevelIds = std::vector<std::string>;

LevelId campaign_random_level_id(const char* text)
{
    return LevelId(std::string(text));
}

class RandomLevelCampaignTest : public ::testing::Test {
protected:
    void SetUp() override { platform::srand(1); }

    const CampaignRandomLevel campaign{testing::fixture_table("random_level_campaign.xml")};
    RecordingPoster poster;
    std::unique_ptr<CampaignProgressBase> progress = testing::new_progress(campaign, &poster);
    CampaignRandomLevelProgress& random = dynamic_cast<CampaignRandomLevelProgress&>(*progress);

    // Asks for the level three times, then plays it; answers the level offered.
    std::string play_offered()
    {
        const auto offered = progress->available_levels();
        EXPECT_EQ(offered.size(), 1u);
        if (offered.size() != 1)
            return "";
        EXPECT_EQ(progress->available_levels(), offered);  // the choice sticks
        EXPECT_EQ(progress->available_levels(), offered);
        testing::play_level(*progress, campaign, offered[0]);
        return offered[0].str();
    }
};

TEST_F(RandomLevelCampaignTest, SeededDrawsGiveTheSameCampaignEveryRun)
{
    // The classic generator seeded with 1 draws 41, 18467, 6334, 26500, 19169: each taken
    // modulo the levels still open in the first chapter that has any; chapter 1 has none.
    CampaignRandomLevelIds played;
    for (int i = 0; i < 5; ++i)
        played.push_back(play_offered());
    EXPECT_EQ(played, (CampaignRandomLevelIds{"0;2", "0;1", "0;0", "2;0", "2;1"}));
    EXPECT_TRUE(progress->available_levels().empty());
    EXPECT_EQ(progress->current_chapter(), nullptr);
    EXPECT_EQ(std::count(poster.posted.begin(), poster.posted.end(), GameActionId::campaign_progress_moved), 1);
}

TEST_F(RandomLevelCampaignTest, TheChoiceHoldsUntilALevelIsCompleted)
{
    EXPECT_EQ(texts(progress->available_levels()), CampaignRandomLevelIds{"0;2"});
    // Partly played: still the same level.
    progress->start_level(campaign_random_level_id("0;2"));
    progress->finish_level_action(campaign_random_level_id("0;2"), 0);
    EXPECT_EQ(texts(progress->available_levels()), CampaignRandomLevelIds{"0;2"});
    // Completing another level clears the choice too; the next draw is among 0;0 and 0;2.
    progress->end_level(campaign_random_level_id("0;2"));
    testing::play_level(*progress, campaign, campaign_random_level_id("0;1"));
    EXPECT_TRUE(random.chosen_level_id().empty());
    EXPECT_EQ(texts(progress->available_levels()), CampaignRandomLevelIds{"0;2"});  // 18467 mod 2
}

TEST_F(RandomLevelCampaignTest, SavedProgressKeepsItsChoice)
{
    testing::play_level(*progress, campaign, campaign_random_level_id("0;0"));
    EXPECT_EQ(texts(progress->available_levels()), CampaignRandomLevelIds{"0;2"});  // 41 mod 2 of {0;1, 0;2}
    progress->reduce_fouls_left(0, 1);
    const auto loaded = testing::save_and_load(*progress);
    ASSERT_TRUE(loaded);
    testing::expect_same_base(*progress, *loaded);
    const auto& reloaded = dynamic_cast<const CampaignRandomLevelProgress&>(*loaded);
    EXPECT_EQ(reloaded.levels_table(), random.levels_table());
    EXPECT_EQ(reloaded.chosen_level_id().str(), "0;2");
    ASSERT_TRUE(loaded->bind_campaign(&campaign, &poster));
    EXPECT_EQ(texts(loaded->available_levels()), CampaignRandomLevelIds{"0;2"});

    // init keeps the choice and empties the table.
    loaded->init(&campaign);
    EXPECT_EQ(reloaded.chosen_level_id().str(), "0;2");
    EXPECT_TRUE(reloaded.levels_table().empty());
}

}  // namespace
}  // namespace kovra::game::core
