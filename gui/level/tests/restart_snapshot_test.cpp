/*
 * These tests check that restarting a level puts the player's record, the results and the level's
 * own save back as they were when it began. A typical test sets up state through the fixture,
 * calls write_restart_snapshot, changes that state as play would, then calls
 * restore_restart_snapshot and compares. Records and files are mostly compared byte by byte, so a
 * difference in any saved field shows. The snapshot lies in a folder inside the autosave folder,
 * and a restore uses it up.
 */
#include "gui/level/restart_snapshot.h"

#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_id.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "gui/level/tests/forest_home.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;
using testing::ForestHome;

// GoogleTest builds a new fixture for each test, so no snapshot or result carries over. The paths
// are asked from the session on every call rather than stored.
class RestartSnapshotTest : public ::testing::Test {
protected:
    [[nodiscard]] fs::path autosave() const
    {
        return platform::normalize_separators(home.session->player_autosave_path());
    }
    [[nodiscard]] fs::path results() const
    {
        return platform::normalize_separators(home.session->results_manager().path());
    }
    [[nodiscard]] fs::path snapshot() const { return autosave() / "restart_for_forest"; }
    void write_autosave(const std::string& name, const std::string& bytes) const
    {
        // The temporary folder's write takes a path relative to its root, so the autosave folder
        // has to lie beneath that root.
        home.dir.write(fs::relative(autosave() / name, home.dir.path()).string(), bytes);
    }
    // The player record as the snapshot file holds it.
    [[nodiscard]] std::string player_bytes() const
    {
        // The header goes in before the record; the comparison with the snapshot's player file
        // depends on this order.
        logic::testing::BytesOut out;
        out.stream().write_header();
        home.player().save(out.stream());
        return out.bytes();
    }
    void add_result(int score) const
    {
        // Name and level are the same for every result, so two of them differ only in score. Tests
        // read the results file straight after this call and so rely on it being on disk by then.
        home.session->results_manager().add_level_result(std::make_shared<core::ScoreLevelResult>(
            BasicStrDup<char>(std::string("Ann")), BasicStrDup<char>(std::string("forest")), score));
    }

    ForestHome home;
    const LevelFiles forest{"forest"};
};

TEST_F(RestartSnapshotTest, AFailedLevelLeavesNoTraceButOtherLevelsSavesStay)
{
    add_result(150);
    write_autosave("level_0;1", "river before");
    // Lesson 1 is shown before the snapshot and lesson 4 after it, so the restore has to join both
    // sets instead of taking either one.
    home.player().set_lesson_shown(1);
    const std::string player_before = player_bytes();
    const std::string results_before = TempDir::read(results());

    write_restart_snapshot(*home.session, forest);
    EXPECT_EQ(TempDir::read(snapshot() / kSnapshotPlayerFileName), player_before);
    EXPECT_EQ(TempDir::read(snapshot() / "results.bin"), results_before);
    EXPECT_EQ(TempDir::read(snapshot() / "level_0;1"), "river before");

    // The level is played: time and score, a better result, a lesson learned, saves of this and
    // of other levels written.
    home.player().progress()->add_time(42.0f);
    home.player().progress()->inc_score(300, 1);
    home.player().set_lesson_shown(4);
    add_result(900);
    write_autosave("level_0;1", "river after");
    write_autosave("level_0;2", "tower");
    write_autosave("level_forest", "this level");
    write_autosave("level_forest_foul_blot.png", "its blot");
    // Unless the play changed the record, the equality checked after the restore would prove
    // nothing.
    ASSERT_NE(player_bytes(), player_before);

    restore_restart_snapshot(*home.session, forest);
    // The lessons learned meanwhile stay; everything else of the player is as it was.
    EXPECT_TRUE(home.player().lesson_shown(4));
    EXPECT_TRUE(home.player().lesson_shown(1));
    // Lesson 4 rightly survives the restore but would spoil the byte comparison. The lessons are
    // therefore cleared and set to lesson 1 alone, as before the snapshot, which leaves the rest
    // of the record to be compared.
    home.player().set_tutor_lessons({});
    home.player().set_lesson_shown(1);
    EXPECT_EQ(player_bytes(), player_before);
    EXPECT_EQ(TempDir::read(results()), results_before);
    // The manager is asked as well as the file: of the scores 150 and 900, only 150 may be left.
    const auto scores = home.session->results_manager().level_results(BasicStrDup<char>(std::string("forest")), 10);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->score(), 150);
    // Other levels' saves are not taken back; this level's are gone as they were at its start.
    EXPECT_EQ(TempDir::read(autosave() / "level_0;1"), "river after");
    EXPECT_EQ(TempDir::read(autosave() / "level_0;2"), "tower");
    EXPECT_FALSE(fs::exists(autosave() / "level_forest"));
    EXPECT_FALSE(fs::exists(autosave() / "level_forest_foul_blot.png"));
    EXPECT_FALSE(fs::exists(snapshot()));
    for (const auto& entry : fs::directory_iterator(autosave()))
        EXPECT_EQ(entry.path().filename().string().find(".restoring"), std::string::npos);

    // A second restore finds no snapshot and changes nothing.
    home.player().progress()->add_time(5.0f);
    const std::string played_on = player_bytes();
    restore_restart_snapshot(*home.session, forest);
    EXPECT_EQ(player_bytes(), played_on);
}

// A level restarted from its level complete box: the play and its score go back, but the level
// stays won for the campaign, so leaving the new play does not hold back the next chapter.
TEST_F(RestartSnapshotTest, AFinishedLevelRestartedStaysFinished)
{
    core::CampaignProgressBase& progress = *home.player().progress();
    const core::CampaignBase* campaign = progress.campaign();
    ASSERT_TRUE(campaign);
    const core::LevelId river = core::make_level_id(0, 1);
    const auto last = static_cast<std::uint32_t>(campaign->level_actions(river).size());
    // Two actions are the least that work: with 2, the loop finishes action 0 before the snapshot
    // and action 1 is left to win the level after it.
    ASSERT_GE(last, 2u);
    progress.start_level(river);
    for (std::uint32_t n = 0; n + 1 < last; ++n)
        progress.finish_level_action(river, n);
    const std::int32_t score_before = progress.score(1);

    write_restart_snapshot(*home.session, forest);  // the game, the level's last action, starts
    progress.inc_score(120, 1);
    progress.finish_level_action(river, last - 1);  // won
    ASSERT_TRUE(progress.level_info(river).complete);

    restore_restart_snapshot(*home.session, forest);
    // The progress is fetched anew, so the checks do not rest on the reference taken before the
    // restore.
    core::CampaignProgressBase& after = *home.player().progress();
    EXPECT_TRUE(after.level_info(river).complete);
    // The index stands one past the final action: with 2 actions, numbered 0 and 1, it is 2.
    EXPECT_EQ(after.level_action_curr_index(river), last);
    EXPECT_EQ(after.score(1), score_before);
    EXPECT_EQ(after.level_id_curr(), river);
    const core::CompletedAction won{river, last - 1};
    // The win has to be carried into the restored progress exactly once, neither lost nor entered
    // twice.
    EXPECT_EQ(std::count(after.completed_actions().begin(), after.completed_actions().end(), won), 1);
}

TEST_F(RestartSnapshotTest, ANewSnapshotReplacesTheOldAndBringsBackThisLevelsSave)
{
    write_autosave("level_forest", "left at the start");
    write_restart_snapshot(*home.session, forest);
    write_autosave("stale", "old snapshot file");
    fs::copy_file(autosave() / "stale", snapshot() / "stale");
    // With the file gone from the autosave folder, the second snapshot cannot copy it again, so
    // finding it there would mean the old folder was kept.
    fs::remove(autosave() / "stale");
    write_restart_snapshot(*home.session, forest);
    EXPECT_FALSE(fs::exists(snapshot() / "stale"));  // the old folder went first

    write_autosave("level_forest", "overwritten");
    restore_restart_snapshot(*home.session, forest);
    // Here the level had a save when the snapshot was taken, so the restore brings it back; a save
    // first written during play is deleted instead.
    EXPECT_EQ(TempDir::read(autosave() / "level_forest"), "left at the start");
    EXPECT_FALSE(fs::exists(autosave() / "stale"));
}

// A damaged save kept aside is never read again and may be of any size: it stays out of the
// snapshot, and stays where it is.
TEST_F(RestartSnapshotTest, DamagedCopiesKeptAsideStayOutOfTheSnapshot)
{
    write_autosave("level_0;1", "river");
    for (const char* kept : {"level_forest.bad", "level_forest.3.bad"})
        write_autosave(kept, "damaged");
    fs::resize_file(autosave() / "level_forest.bad", std::uintmax_t{1} << 30);  // sparse: costs nothing until copied

    write_restart_snapshot(*home.session, forest);
    EXPECT_EQ(TempDir::read(snapshot() / "level_0;1"), "river");
    for (const auto& entry : fs::directory_iterator(snapshot()))
        EXPECT_NE(entry.path().extension(), ".bad") << entry.path();
    // A restore deletes this level's newer saves, yet these copies share the "level_forest"
    // beginning and still have to survive it.
    restore_restart_snapshot(*home.session, forest);
    EXPECT_EQ(fs::file_size(autosave() / "level_forest.bad"), std::uintmax_t{1} << 30);
    EXPECT_EQ(TempDir::read(autosave() / "level_forest.3.bad"), "damaged");
}

TEST_F(RestartSnapshotTest, ADamagedPlayerRecordLeavesThePlayerAsItIs)
{
    add_result(150);
    const std::string results_before = TempDir::read(results());
    write_restart_snapshot(*home.session, forest);
    // Only the player's part is damaged, and after the snapshot was taken. The results still go
    // back and the snapshot folder is still removed, while the player keeps the 42 seconds played.
    home.dir.write(fs::relative(snapshot() / kSnapshotPlayerFileName, home.dir.path()).string(), "garbage");
    home.player().progress()->add_time(42.0f);
    add_result(900);
    const std::string played = player_bytes();

    restore_restart_snapshot(*home.session, forest);
    EXPECT_EQ(player_bytes(), played);
    EXPECT_EQ(TempDir::read(results()), results_before);
    EXPECT_FALSE(fs::exists(snapshot()));
}

TEST_F(RestartSnapshotTest, NothingIsWrittenOrDeletedThroughALinkedPlayerFolder)
{
    const TempDir outside;
    outside.write("level_forest", "not the game's");
    // The real folder has to go first, since a link cannot be created where something already
    // exists.
    fs::remove_all(autosave());
    fs::create_directories(autosave().parent_path());
    fs::create_directory_symlink(outside.path(), autosave());
    write_restart_snapshot(*home.session, forest);
    // The outside file bears the name of this level's save, so a restore that followed the link
    // could delete it.
    restore_restart_snapshot(*home.session, forest);
    EXPECT_FALSE(fs::exists(outside / "restart_for_forest"));
    EXPECT_EQ(TempDir::read(outside / "level_forest"), "not the game's");
}

}  // namespace
}  // namespace kovra::game::gui
