// The progress classes are found by the names saved profiles carry, and their factories copy
// a progress whole: the base part, the levels table, the chosen level, the same campaign and
// the same poster.
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_groups.h"
#include "core/campaign/campaign_graph_groups_progress.h"
#include "core/campaign/campaign_graph_progress.h"
#include "core/campaign/campaign_random_level.h"
#include "core/campaign/campaign_random_level_progress.h"

#include "base/objects/abstract_factory.h"
#include "core/tests/campaign_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace kovra::game::core {
namespace {

using testing::RecordingPoster;
using testing::texts;

// Copy-constructs the progress through the factory registered under the name.
std::unique_ptr<CampaignProgressBase> factory_copy(const char* name, const CampaignProgressBase& source)
{
    AbstractFactory* factory = AbstractFactory::find(name);
    EXPECT_NE(factory, nullptr) << name;
    // EXPECT_NE records the failure but lets the function run on, so the null case has to leave
    // here. The caller's ASSERT_TRUE on the copy then ends the test.
    if (!factory)
        return nullptr;
    // The order is fixed: allocate gives storage with no object in it, uninitialized_copy
    // constructs the copy there from the source, and only then may as_object's pointer be treated
    // as a progress. From the return on, the unique_ptr owns the object.
    void* storage = factory->allocate();
    factory->uninitialized_copy(storage, &source);
    return std::unique_ptr<CampaignProgressBase>(static_cast<CampaignProgressBase*>(factory->as_object(storage)));
}

TEST(CampaignProgressFactories, EachKindIsFoundByItsSavedNameAndCopiesWhole)
{
    platform::srand(1);
    const CampaignGraph graph(testing::fixture_table("graph_campaign.xml"));
    const CampaignGraphGroups groups(testing::fixture_table("graph_groups_campaign.xml"));
    const CampaignRandomLevel random(testing::fixture_table("random_level_campaign.xml"));
    // The rows hold references, so the campaigns above must outlive the table. The levels tables
    // are read through the derived classes, hence one comparison per row; its reference casts
    // throw std::bad_cast if the copy came out as another class.
    const struct {
        const char* name;
        const CampaignBase& campaign;
        const char* played;
        std::function<bool(const CampaignProgressBase&, const CampaignProgressBase&)> same_table;
    } kinds[] = {
        {"class kovra::game::core::CampaignGraphProgress", graph, "0;0",
         [](const auto& a, const auto& b) {
             return dynamic_cast<const CampaignGraphProgress&>(a).levels_table() ==
                    dynamic_cast<const CampaignGraphProgress&>(b).levels_table();
         }},
        {"class kovra::game::core::CampaignGraphGroupsProgress", groups, "0;0;0",
         [](const auto& a, const auto& b) {
             return dynamic_cast<const CampaignGraphGroupsProgress&>(a).levels_table() ==
                    dynamic_cast<const CampaignGraphGroupsProgress&>(b).levels_table();
         }},
        {"class kovra::game::core::CampaignRandomLevelProgress", random, "0;1",
         [](const auto& a, const auto& b) {
             const auto& x = dynamic_cast<const CampaignRandomLevelProgress&>(a);
             const auto& y = dynamic_cast<const CampaignRandomLevelProgress&>(b);
             // The random kind has state beyond its table: the level already drawn. Comparing the
             // tables alone would miss a copy that lost it.
             return x.levels_table() == y.levels_table() && x.chosen_level_id() == y.chosen_level_id();
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        RecordingPoster poster;
        auto progress = testing::new_progress(kind.campaign, &poster);
        const auto made = kind.campaign.create_progress();
        const CampaignProgressBase& made_ref = *made;
        // Applied to a reference to a polymorphic object, typeid gives the class create_progress
        // really made, not CampaignProgressBase. This checks the class-to-name direction, while
        // factory_copy uses name-to-class.
        const std::string* registered = AbstractFactory::registered_name(typeid(made_ref));
        EXPECT_EQ(registered ? *registered : std::string(), kind.name);

        // The progress is changed before it is copied, because a copy that dropped its state could
        // pass for a fresh progress.
        testing::play_level(*progress, kind.campaign, LevelId(std::string(kind.played)));
        (void)progress->available_levels();  // the random kind draws its level here
        progress->add_item(0, LevelId(std::string("key")));
        progress->inc_score(7, 4);
        const auto copy = factory_copy(kind.name, *progress);
        ASSERT_TRUE(copy);
        testing::expect_same_base(*progress, *copy);
        EXPECT_TRUE(kind.same_table(*progress, *copy));
        EXPECT_EQ(copy->campaign(), &kind.campaign);
        // For the random kind this shows that the copy offers the level already drawn rather than
        // drawing again.
        EXPECT_EQ(texts(copy->available_levels()), texts(progress->available_levels()));

        // The copy posts through the same registry.
        const std::size_t posted = poster.posted.size();
        // The original and the copy share one poster, so the copy's action lands in the same list.
        // Starting and ending a level that was already played must add exactly one entry.
        copy->start_level(LevelId(std::string(kind.played)));
        copy->end_level(LevelId(std::string(kind.played)));
        EXPECT_EQ(poster.posted.size(), posted + 1);
    }
}

}  // namespace
}  // namespace kovra::game::core
