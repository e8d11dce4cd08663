/*
 * Checks the part of campaign progress that holds items, counters, scores, times, completed
 * actions and the level being played, using a small graph campaign built in code. A level is
 * started, its actions are finished in order, and it is then ended; steps out of order are
 * reported in the log and mostly still carried out. The later tests write the stored body by hand,
 * load it, compare it with a save and damage it. graph_body and the expected values in those tests
 * belong together.
 */
#include "core/campaign/campaign_config.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_graph_progress.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "base/io/stream_values.h"
#include "core/tests/campaign_fixture.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace kovra::game::core {
namespace {

using kovra::testing::LogCapture;
using testing::RecordingPoster;

LevelId campaign_progress_base_id(const char* text)
{
    return LevelId(std::string(text));
}

// A graph campaign of one chapter: level 0;0 with three actions, level 0;1 with one.
corvel::XmlAttributesReader small_table()
{
    corvel::XmlAttributesReader table;
    // The fouls tests count down from this 4.
    table["campaign/@num_fouls_for_level"] = corvel::ConfigAttribute("4");
    table["campaign/chapter0/@background"] = corvel::ConfigAttribute("c0");
    // Three actions on one level and one on the other let a test tell a finished action from a
    // finished level.
    for (const char* key : {"campaign/chapter0/level0/action0", "campaign/chapter0/level0/action1",
                            "campaign/chapter0/level0/action2", "campaign/chapter0/level1/action0"}) {
        table[std::string(key) + "/@type"] = corvel::ConfigAttribute("animation_a3d");
        table[std::string(key) + "/@id"] = corvel::ConfigAttribute("a");
    }
    table["campaign/chapter0/level0/@level_button_id"] = corvel::ConfigAttribute("b0");
    table["campaign/chapter0/level1/@level_button_id"] = corvel::ConfigAttribute("b1");
    return table;
}

class ProgressBaseTest : public ::testing::Test {
protected:
    const CampaignGraph campaign{small_table()};
    RecordingPoster poster;
    std::unique_ptr<CampaignProgressBase> progress = testing::new_progress(campaign, &poster);
};

// Sets a configuration value of the application store for the test's duration.
class ConfigScope {
public:
    ConfigScope(const char* key, const char* value) : m_key(key)
    {
        corvel::application_config().set(m_key, value);
        // set is followed by load_values here and in the destructor, so the two changes take the
        // same path.
        corvel::application_config().load_values();
    }
    ~ConfigScope()
    {
        // The destructor writes "false" instead of the earlier value, so the class suits switches
        // that are off outside the test.
        corvel::application_config().set(m_key, "false");
        corvel::application_config().load_values();
    }

private:
    std::string m_key;
};

TEST_F(ProgressBaseTest, ItemsCountUpAndGoAtZero)
{
    progress->add_item(0, campaign_progress_base_id("key"));
    progress->add_item(0, campaign_progress_base_id("coin"));
    // The first argument does not separate the items: "key" added under 0 and under 7 becomes one
    // entry with a count of 2.
    progress->add_item(7, campaign_progress_base_id("key"));
    ASSERT_EQ(progress->items(0).size(), 2u);
    EXPECT_EQ(progress->items(0)[0].count, 2u);
    EXPECT_TRUE(progress->remove_item(0, campaign_progress_base_id("coin")));
    // The only coin is already gone, entry included, so a second removal fails just as it does for
    // a rope that was never added.
    EXPECT_FALSE(progress->remove_item(0, campaign_progress_base_id("coin")));
    EXPECT_FALSE(progress->remove_item(0, campaign_progress_base_id("rope")));
    EXPECT_TRUE(progress->remove_item(0, campaign_progress_base_id("key")));
    ASSERT_EQ(progress->items(0).size(), 1u);
    EXPECT_EQ(progress->items(0)[0].count, 1u);
}

TEST_F(ProgressBaseTest, CountersStopAtZeroInsteadOfWrapping)
{
    EXPECT_EQ(progress->fouls_left(0), 4u);
    // The answer is the 3 asked for, not the 1 foul that is left.
    EXPECT_EQ(progress->reduce_fouls_left(0, 3), 3u);
    EXPECT_EQ(progress->fouls_left(0), 1u);
    // Taking 2 from 1 must stop at 0; an unsigned wrap would leave over four billion fouls. The
    // counter below does the same when 9 is taken from 5.
    progress->reduce_fouls_left(0, 2);
    EXPECT_EQ(progress->fouls_left(0), 0u);  // the mission can still end by fouls
    progress->add_fouls_left(0, 2);
    EXPECT_EQ(progress->fouls_left(0), 2u);
    EXPECT_EQ(progress->add_counter(0, 5), 5u);
    progress->reduce_counter(0, 9);
    EXPECT_EQ(progress->counter(0), 0u);
}

TEST_F(ProgressBaseTest, ScoreEventsChangeTheFieldsOfTheirKind)
{
    // Kinds 0 and 4 raise all three scores, and 5 and 6 lower them. Kind 7 lowers the middle score
    // alone, and 8 and 9 change nothing. A kind sent through the wrong call is reported and
    // changes nothing either.
    const struct {
        bool inc;
        std::uint32_t kind;
        int level, score, total;
        const char* report;
    } cases[] = {
        {true, 0, 10, 10, 10, nullptr},  {true, 4, 10, 10, 10, nullptr},
        {false, 5, -10, -10, -10, nullptr}, {false, 6, -10, -10, -10, nullptr},
        {false, 7, 0, -10, 0, nullptr},   {true, 9, 0, 0, 0, nullptr},  {false, 8, 0, 0, 0, nullptr},
        {true, 6, 0, 0, 0, "inc_score for dec_score event"}, {true, 7, 0, 0, 0, "inc_score for dec_score event"},
        {false, 2, 0, 0, 0, "dec_score for inc_score event"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.inc ? "inc " : "dec ") << c.kind);
        // A fresh progress for each row keeps the amounts from adding up, and the started level
        // gives score(0) something to refer to.
        auto p = testing::new_progress(campaign, &poster);
        p->start_level(campaign_progress_base_id("0;1"));
        LogCapture log;
        if (c.inc)
            p->inc_score(10, c.kind);
        else
            p->dec_score(10, c.kind);
        EXPECT_EQ(p->score(0), c.level);
        EXPECT_EQ(p->score(1), c.score);
        EXPECT_EQ(p->score(2), c.total);
        EXPECT_EQ(p->score(3), 0);
        // Counting all reports, not just the expected one, also catches an extra message.
        EXPECT_EQ(log.count("EXPECT:"), c.report ? 1 : 0);
        if (c.report) {
            EXPECT_EQ(log.expectations(c.report), 1);
        }
    }
}

TEST_F(ProgressBaseTest, WithoutALevelOnlyTheLevelScoreIsLeftOut)
{
    LogCapture log;
    progress->inc_score(10, 4);
    EXPECT_EQ(progress->score(1), 10);
    EXPECT_EQ(progress->score(2), 10);
    EXPECT_EQ(progress->score(0), 0);
    EXPECT_EQ(log.expectations("!m_level_id_curr.empty()"), 2);
    // Kind 7 touches the middle score alone: 10 - 30 gives -20, with no stop at zero as the
    // counters have.
    progress->dec_score(30, 7);  // spending more than there is leaves it negative
    EXPECT_EQ(progress->score(1), -20);
}

TEST_F(ProgressBaseTest, ActionsFinishInOrderAndASecondFinishIsReported)
{
    const LevelId level = campaign_progress_base_id("0;0");
    progress->start_level(level);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The level is still incomplete before each of its three actions. After the last one the
        // index equals the number of actions, 3.
        EXPECT_FALSE(progress->level_info(level).complete);
        progress->finish_level_action(level, i);
    }
    EXPECT_EQ(progress->level_info(level).action_index_, 3u);
    EXPECT_TRUE(progress->level_info(level).complete);

    auto second = testing::new_progress(campaign, &poster);
    second->start_level(level);
    second->finish_level_action(level, 0);
    second->finish_level_action(level, 1);
    LogCapture log;
    // Action 1 is finished again while the level waits for action 2. Two checks report it, and the
    // index stays at 2 instead of moving on.
    second->finish_level_action(level, 1);
    EXPECT_EQ(second->level_action_curr_index(level), 2u);
    EXPECT_EQ(log.expectations("level_action_curr_index(level_id_base) == action_index"), 1);
    EXPECT_EQ(log.expectations("action_index == action_index_"), 1);
    EXPECT_EQ(second->completed_actions().size(), 2u);  // the pair stands once
    second->finish_level_action(campaign_progress_base_id("0;1"), 0);  // not the level being played: reported, still done
    EXPECT_EQ(log.expectations("level_id_curr() == level_id_base"), 1);
    EXPECT_TRUE(second->level_info(campaign_progress_base_id("0;1")).complete);
}

TEST_F(ProgressBaseTest, LastLevelPostsCampaignCompleteOnEveryLaterFinish)
{
    testing::play_level(*progress, campaign, campaign_progress_base_id("0;1"));
    // One of two levels is complete, so there is no completion post yet.
    EXPECT_EQ(poster.posted, (std::vector<GameActionId>{GameActionId::score_changed}));
    testing::play_level(*progress, campaign, campaign_progress_base_id("0;0"));
    // The completion is posted while the last level is being finished, ahead of that level's own
    // score change.
    EXPECT_EQ(poster.posted, (std::vector<GameActionId>{GameActionId::score_changed, GameActionId::campaign_progress_moved,
                                                        GameActionId::score_changed}));
    EXPECT_EQ(progress->current_chapter(), nullptr);
    LogCapture log;
    progress->start_level(campaign_progress_base_id("0;0"));
    // Finishing the first action is enough here, since both levels already count as complete. It
    // adds one post to the three before it, which makes four.
    progress->finish_level_action(campaign_progress_base_id("0;0"), 0);  // replayed: reported, and posted once more
    EXPECT_EQ(log.expectations("!level_info_.complete"), 1);
    EXPECT_EQ(poster.posted.back(), GameActionId::campaign_progress_moved);
    EXPECT_EQ(poster.posted.size(), 4u);
}

TEST_F(ProgressBaseTest, EndingALevelWithoutRegistryStillClearsIt)
{
    progress->bind_campaign(&campaign, nullptr);
    progress->start_level(campaign_progress_base_id("0;1"));
    LogCapture log;
    // Two things are wrong at once: there is no registry, and the id is not that of the level
    // being played. Both are reported, and the current level is cleared anyway.
    progress->end_level(campaign_progress_base_id("0;0"));
    EXPECT_EQ(log.expectations("m_packets_sender"), 1);
    EXPECT_EQ(log.expectations("level_id_curr() == level_id"), 1);
    EXPECT_TRUE(progress->level_id_curr().empty());
}

TEST_F(ProgressBaseTest, TimeGoesToTheCampaignAndTheLevelBeingPlayed)
{
    // No level is started yet, so this time goes to the campaign total alone: 1.5 + 2.0 = 3.5,
    // with 2.0 for level 0;1. These values are exact in a float, so they can be compared for
    // equality.
    progress->add_time(1.5f);
    progress->start_level(campaign_progress_base_id("0;1"));
    progress->add_time(2.0f);
    EXPECT_EQ(progress->total_time(), 3.5f);
    EXPECT_EQ(progress->level_info(campaign_progress_base_id("0;1")).time, 2.0f);
    EXPECT_EQ(progress->level_info(campaign_progress_base_id("0;0")).time, 0.0f);
}

TEST_F(ProgressBaseTest, InitTakesFoulsFromTheCampaignAndScoreFromTheSkin)
{
    testing::FakeSkin skin;
    skin.score_initial = 250;
    const testing::SkinScope installed(skin);
    // Score and item are changed first so that init has something to undo; a score of 255 would
    // mean that the 5 survived.
    progress->inc_score(5, 1);
    progress->add_item(0, campaign_progress_base_id("key"));
    progress->init(&campaign);
    EXPECT_EQ(progress->score(1), 250);
    EXPECT_EQ(progress->score(2), 0);
    EXPECT_EQ(progress->fouls_left(0), 4u);
    EXPECT_TRUE(progress->items(0).empty());
    {
        const ConfigScope infinity("debug/@score_initial_infinity", "true");
        progress->init(&campaign);
        EXPECT_EQ(progress->score(1), 1000000000);
        // While the switch is on, a level record made after init also starts with the huge score,
        // not just the campaign.
        EXPECT_EQ(progress->level_info(campaign_progress_base_id("0;0")).score, 1000000000);
    }
    // The scope has ended, so a new record starts from 0 again.
    EXPECT_EQ(LevelInfo().score, 0);
}

TEST_F(ProgressBaseTest, SavedProgressLoadsEqual)
{
    progress->add_item(0, campaign_progress_base_id("key"));
    progress->add_item(0, campaign_progress_base_id("key"));
    progress->add_counter(0, 3);
    progress->reduce_fouls_left(0, 1);
    // One level is completed and the other stopped after its first action, so the saved table
    // holds both a finished and a half-finished record.
    testing::play_level(*progress, campaign, campaign_progress_base_id("0;1"));
    progress->start_level(campaign_progress_base_id("0;0"));
    progress->finish_level_action(campaign_progress_base_id("0;0"), 0);
    progress->inc_score(40, 0);
    progress->add_time(12.25f);
    const auto loaded = testing::save_and_load(*progress);
    ASSERT_TRUE(loaded);
    testing::expect_same_base(*progress, *loaded);
    EXPECT_EQ(dynamic_cast<CampaignGraphProgress&>(*loaded).levels_table(),
              dynamic_cast<CampaignGraphProgress&>(*progress).levels_table());
    EXPECT_TRUE(loaded->bind_campaign(&campaign, &poster));
    EXPECT_EQ(loaded->level_action_curr_index(campaign_progress_base_id("0;0")), 1u);
}

// The body of a graph progress, written by hand: version, base part with the given format
// flag and current level, empty levels table.
std::string graph_body(std::uint8_t format, const std::string& level_id, bool with_actions)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, format);
    out.write_string(level_id.data(), level_id.size());
    io::write_pod<4>(out, 2.5f);
    io::write_u32(out, 1);  // one item
    io::write_progress_item(out, "key", 2);
    // Counter, fouls left, score and total score, in this order; the loading test below reads them
    // back as 7, 3, 100 and 150.
    for (std::uint32_t v : {7u, 3u, 100u, 150u})
        io::write_u32(out, v);
    // The list of completed actions belongs to format 1. With format 0 the caller passes false, or
    // the reader would take these words for the levels table.
    if (with_actions) {
        // This word says that the real count, 1, comes in the next one.
        io::write_u32(out, 0xFFFFFFFE);  // the long count form
        io::write_u32(out, 1);
        out.write_string("0;1", 3);
        io::write_u32(out, 2);
    }
    io::write_u32(out, 0);  // levels table
    return std::string(buffer.data(), buffer.size());
}

void load_body(CampaignProgressBase& progress, const std::string& bytes)
{
    std::stringbuf buffer(bytes, std::ios_base::in);
    // Unlike the player tests, stream exceptions are left as they are, so damage arrives as a
    // thrown io::Failure.
    io::IStream in(&buffer);
    progress.load(in);
}

TEST(ProgressBaseStoredForm, FormatFlagZeroHasNoCompletedActions)
{
    CampaignGraphProgress progress;
    load_body(progress, graph_body(1, "0;4", true));
    EXPECT_EQ(progress.level_id_curr().str(), "0;4");
    EXPECT_EQ(progress.total_time(), 2.5f);
    ASSERT_EQ(progress.items(0).size(), 1u);
    EXPECT_EQ(progress.items(0)[0].count, 2u);
    EXPECT_EQ(progress.counter(0), 7u);
    EXPECT_EQ(progress.fouls_left(0), 3u);
    EXPECT_EQ(progress.score(1), 100);
    EXPECT_EQ(progress.score(2), 150);
    ASSERT_EQ(progress.completed_actions().size(), 1u);
    EXPECT_EQ(progress.completed_actions()[0], (CompletedAction{campaign_progress_base_id("0;1"), 2}));

    // The same object is loaded a second time, so an empty id and an empty list show that old
    // values are replaced and not kept.
    load_body(progress, graph_body(0, "", false));
    EXPECT_TRUE(progress.level_id_curr().empty());
    EXPECT_TRUE(progress.completed_actions().empty());
}

TEST(ProgressBaseStoredForm, SavedBytesFollowTheFormat)
{
    CampaignGraphProgress progress;
    load_body(progress, graph_body(1, "0;4", true));
    io::MemBuf buffer;
    io::OStream out(&buffer);
    progress.save(out);
    std::string expected = graph_body(1, "0;4", true);
    // The long count form is written back in the short one.
    const std::string long_count = std::string("\xFE\xFF\xFF\xFF\x01\x00\x00\x00", 8);
    // Eight bytes shrink to four: the escape word goes and the count 1 stays. The lengths are
    // given because the zero bytes would otherwise end the strings early.
    expected.replace(expected.find(long_count), long_count.size(), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected);
}

TEST(ProgressBaseStoredForm, DamagedBodiesFailTheStreamWithoutAllocating)
{
    std::string huge_items = graph_body(1, "0;4", true);
    // The offset skips version, format, the length and the three characters of "0;4", and the
    // time: 1 + 1 + 4 + 3 + 4 = 13. The item count there becomes 0x7FFFFFF0, lowest byte first.
    huge_items.replace(1 + 1 + 4 + 3 + 4, 4, std::string("\xF0\xFF\xFF\x7F", 4));
    const struct {
        const char* what;
        // The last case keeps 20 bytes: 13 up to the item count, 4 for the count and 3 of the
        // first item, so the cut falls inside that item.
        std::string bytes;
    } cases[] = {
        {"level id with a path", graph_body(1, "../../x", true)},
        {"level id with blanks", graph_body(1, "0; 4", true)},
        {"huge index", graph_body(1, "0;99999999", true)},
        {"item count beyond the bytes", huge_items},
        {"cut short", graph_body(1, "0;4", true).substr(0, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CampaignGraphProgress progress;
        EXPECT_THROW(load_body(progress, c.bytes), io::Failure);
        // Damage behind the id may leave the good "0;4" in place, but a damaged id must not be
        // taken over.
        EXPECT_TRUE(progress.level_id_curr().empty() || progress.level_id_curr().str() == "0;4");
    }
}

}  // namespace
}  // namespace kovra::game::core
