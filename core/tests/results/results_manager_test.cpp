// The results manager: ranking rules of the best-results tables, level results, the results
// file's layout and round trip, and what a damaged file leaves behind.
#include "core/results/results_manager.h"

#include "core/results/game_score_result.h"
#include "core/tests/bytes.h"
#include "core/tests/damage.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kovra::game::core {
namespace {

using platform::testing::TempDir;
using testing::Bytes;

constexpr char kKey[] = "best";

// Each call makes a new result object, so rows with equal scores do not share one. The file layout
// test shares a result on purpose and builds its entries directly.
ResultEntry row(const std::string& name, std::int32_t score)
{
    return ResultEntry(name, std::make_shared<GameScoreResult>(score));
}

std::shared_ptr<ScoreLevelResult> level_score(const char* player, const char* level, std::int32_t score)
{
    return std::make_shared<ScoreLevelResult>(BasicStrDup<char>(player), BasicStrDup<char>(level), score);
}

// "name:score" of every row, best first.
std::vector<std::string> rows_of(const ResultsManager& manager, const std::string& key)
{
    std::vector<std::string> rows;
    // The limit of 100 is above the table sizes used here, so the whole table is answered. The
    // cast below is unchecked and holds only because these tests put nothing but GameScoreResult
    // into their tables.
    for (const ResultEntry& entry : manager.game_results(key, 100))
        rows.push_back(entry.name() + ":" +
                       std::to_string(static_cast<const GameScoreResult&>(*entry.result()).score()));
    return rows;
}

// Gives each test a fresh folder and a path whose saves folder does not exist yet. The tests make
// their managers themselves, because a manager reads the file when it is constructed and the file
// often has to be prepared first.
class ResultsManagerTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::string m_path = (m_dir / "saves" / "results.bin").string();
};

TEST_F(ResultsManagerTest, RanksNewGameResults)
{
    // Rows named by their order of entry (a, b, ...) so that the order among equals shows.
    const struct {
        const char* what;
        std::vector<std::int32_t> before;
        std::int32_t score;
        // The place counted from 1, or 0 when the row does not stay. Among equals it is the place
        // of the first of them: a new 400 in 500, 400, 400, 300 stands fourth but is answered with
        // 2. In a full table of ten equal rows the new one would come eleventh, so it is dropped
        // and the answer is 0, not 1.
        std::uint32_t answer;
        std::vector<std::string> after;
    } cases[] = {
        {"a new table", {}, 50, 1, {"new:50"}},
        {"better than all of a full table", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 200, 1,
         {"new:200", "a:100", "b:90", "c:80", "d:70", "e:60", "f:50", "g:40", "h:30", "i:20"}},
        {"worse than all of a full table", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 5, 0,
         {"a:100", "b:90", "c:80", "d:70", "e:60", "f:50", "g:40", "h:30", "i:20", "j:10"}},
        {"equal to the last of a full table", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 10, 0,
         {"a:100", "b:90", "c:80", "d:70", "e:60", "f:50", "g:40", "h:30", "i:20", "j:10"}},
        {"after its equals, answering the first one's place", {500, 400, 400, 300}, 400, 2,
         {"a:500", "b:400", "c:400", "new:400", "d:300"}},
        {"equal to every row of a full table", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, 100, 0,
         {"a:100", "b:100", "c:100", "d:100", "e:100", "f:100", "g:100", "h:100", "i:100", "j:100"}},
        {"last place kept among equals", {100, 100, 100, 100, 100, 100, 100, 100, 100, 50}, 100, 1,
         {"a:100", "b:100", "c:100", "d:100", "e:100", "f:100", "g:100", "h:100", "i:100", "new:100"}},
        {"in the middle of a table not yet full", {90, 70, 50}, 60, 3, {"a:90", "b:70", "new:60", "c:50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the manager would load the table left by the case before.
        std::filesystem::remove(m_path);
        ResultsManager manager(m_path, 10);
        char name = 'a';
        for (const std::int32_t score : c.before)
            manager.add_game_result(kKey, row(std::string(1, name++), score));
        EXPECT_EQ(manager.add_game_result(kKey, row("new", c.score)), c.answer);
        EXPECT_EQ(rows_of(manager, kKey), c.after);
    }
}

TEST_F(ResultsManagerTest, AnswersTheFirstRowsOfATable)
{
    ResultsManager manager(m_path, 10);
    // Added out of order, so the first row answered shows that the table is ranked and not kept as
    // entered.
    for (const std::int32_t score : {30, 10, 20})
        manager.add_game_result(kKey, row("p" + std::to_string(score), score));
    EXPECT_EQ(manager.game_results(kKey, 2).size(), 2u);
    EXPECT_EQ(manager.game_results(kKey, 2)[0].name(), "p30");
    // Asking for more rows than there are gives those that exist, with no padding. An unknown
    // table gives none.
    EXPECT_EQ(manager.game_results(kKey, 99).size(), 3u);
    EXPECT_TRUE(manager.game_results("other", 5).empty());
    EXPECT_EQ(manager.game_results(kKey, 0).size(), 0u);
}

TEST_F(ResultsManagerTest, LevelResultsHighestFirstInStableOrder)
{
    ResultsManager manager(m_path, 10);
    const auto first20 = level_score("a", "0;1", 20);
    const auto second20 = level_score("b", "0;1", 20);
    // Has the level and score of two ranked results, so matching those two values is not enough to
    // be given a rank.
    const auto never_added = level_score("c", "0;1", 20);
    // The 99 belongs to another level. It would head the list below if levels were mixed.
    for (const auto& result : {level_score("x", "0;1", 10), level_score("y", "0;1", 30), first20,
                               level_score("z", "0;2", 99), second20})
        manager.add_level_result(result);

    std::vector<std::string> names;
    for (const auto& result : manager.level_results(BasicStrDup<char>("0;1"), 10))
        names.push_back(result->player_name().str() + ":" + std::to_string(result->score()));
    // Equal scores keep the order in which they were added, so a stays before b.
    EXPECT_EQ(names, (std::vector<std::string>{"y:30", "a:20", "b:20", "x:10"}));
    EXPECT_EQ(manager.level_results(BasicStrDup<char>("0;1"), 2).size(), 2u);
    EXPECT_TRUE(manager.level_results(BasicStrDup<char>("9;9"), 10).empty());

    // This rank counts from 0: y is 0, a is 1 and b is 2. The answer of add_game_result counts
    // from 1.
    EXPECT_EQ(manager.level_result_rank(first20), 1u);
    EXPECT_EQ(manager.level_result_rank(second20), 2u);
    EXPECT_EQ(manager.level_result_rank(never_added), ResultsManager::kNotRanked);
    EXPECT_EQ(manager.level_result_rank(nullptr), ResultsManager::kNotRanked);
    manager.add_level_result(nullptr);  // refused
    // The four earlier results are still there, so the null pointer neither adds a row nor
    // disturbs the list.
    EXPECT_EQ(manager.level_results(BasicStrDup<char>("0;1"), 10).size(), 4u);
}

TEST_F(ResultsManagerTest, FileLayoutAndRoundTrip)
{
    const auto shared = std::make_shared<GameScoreResult>(70);
    {
        ResultsManager manager(m_path, 10);
        manager.add_game_result(kKey, ResultEntry("ann", shared));
        // The same pointer goes into both rows, so the file has to show one stored result and one
        // reference to it.
        manager.add_game_result(kKey, ResultEntry("bob", shared));  // one result, two rows
        manager.add_level_result(level_score("ann", "0;1", 5));
    }
    const std::string score_name = "class kovra::game::core::GameScoreResult";
    const std::string level_name = "class kovra::game::core::ScoreLevelResult";
    Bytes expect;
    expect.header().u32(0);
    expect.u32(1).text(kKey).u32(2);                                                   // one table of two rows
    expect.u32(0).text("ann").u32(2).new_name(score_name).u32(8).u32(0).i32(70)       // row 1, its result
        .new_block(3, Bytes().new_name("long"));
    expect.u32(0).text("bob").u32(2).u32(3);                                           // row 2 shares it
    expect.u32(1).text("0;1").u32(1);                                                  // one level, one result
    // Object ids run on through the whole file: the score took 2 and 3, so the level result takes
    // 4 and its block 5. The length 26 is 4 for the base version, 4 + 3 for each of the two texts,
    // 4 for the own version and 4 for the score.
    expect.u32(4).new_name(level_name).u32(26).u32(0).text("ann").text("0;1").u32(0).i32(5)
        .new_block(5, Bytes().u32(2));                                                 // "long" by its id
    const std::string written = TempDir::read(m_path);
    EXPECT_EQ(written, expect.data);

    ResultsManager read(m_path, 10);
    const auto rows = read.game_results(kKey, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name(), "ann");
    // Compares pointers: after reading, both rows hold one object again and not two equal ones.
    EXPECT_EQ(rows[0].result(), rows[1].result());
    const auto levels = read.level_results(BasicStrDup<char>("0;1"), 10);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->score(), 5);
    ASSERT_TRUE(read.save());
    // A second manager, holding objects it has just read, writes the same bytes.
    EXPECT_EQ(TempDir::read(m_path), written);
}

TEST_F(ResultsManagerTest, ReadsRowsInRankOrderWhateverTheFilesOrder)
{
    const std::string score_name = "class kovra::game::core::GameScoreResult";
    Bytes file;
    // Built by hand with the lower score first, since rows added through a manager would be ranked
    // before they were stored.
    file.header().u32(0).u32(1).text(kKey).u32(2);
    file.u32(0).text("low").u32(2).new_name(score_name).u32(8).u32(0).i32(1).new_block(3, Bytes().new_name("long"));
    // Names and objects are numbered apart. This result is object 4, but its class is given by
    // name id 1 and "long" by name id 2, both introduced in the row above.
    file.u32(0).text("high").u32(4).u32(1).u32(8).u32(0).i32(9).new_block(5, Bytes().u32(2));
    // No levels follow the tables.
    file.u32(0);
    testing::write_file((m_dir / "results.bin").string(), file.data);
    ResultsManager manager((m_dir / "results.bin").string(), 10);
    EXPECT_EQ(rows_of(manager, kKey), (std::vector<std::string>{"high:9", "low:1"}));
}

TEST_F(ResultsManagerTest, DamagedFileIsKeptAsideUntilSomethingChanges)
{
    {
        ResultsManager manager(m_path, 10);
        manager.add_game_result(kKey, row("ann", 70));
        manager.add_game_result(kKey, row("bob", 60));
        manager.add_level_result(level_score("ann", "0;1", 5));
    }
    const std::string whole = TempDir::read(m_path);
    // Lives outside the two functions of the probe, because the first one replaces the manager and
    // the second one looks at it.
    std::unique_ptr<ResultsManager> manager;
    const testing::DamageProbe probe{[&] {
                                         // The manager reads at construction; what it could
                                         // not read it has moved aside.
                                         manager = std::make_unique<ResultsManager>(m_path, 10);
                                         // A file still at its path means that the manager
                                         // accepted it. Calling load here would not tell, as the
                                         // constructor has already dealt with the file.
                                         return std::filesystem::exists(m_path);
                                     },
                                     [&] {
                                         // Both kinds of records are looked at, so results left
                                         // over in either one count as not empty.
                                         return manager->game_results(kKey, 10).empty() &&
                                                manager->level_results(BasicStrDup<char>("0;1"), 10).empty();
                                     }};
    testing::expect_truncations_reported(m_path, whole, probe);
    testing::expect_flips_survived(m_path, whole, probe);

    // Nothing is written over the kept file until a change; then a new file starts.
    testing::write_damaged(m_path, whole.substr(0, 30));
    manager = std::make_unique<ResultsManager>(m_path, 10);
    // The constructor has already moved the damaged file away, so this second reading finds
    // nothing at the path.
    EXPECT_FALSE(manager->load());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // Place 1, because nothing of the damaged table was kept.
    EXPECT_EQ(manager->add_game_result(kKey, row("cid", 1)), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_path));
    // The new file has not touched the one set aside, which still holds the 30 bytes it was cut
    // to.
    EXPECT_EQ(TempDir::read(damaged_file_name(m_path)), whole.substr(0, 30));
}

// The file is written when the records changed, and once for rows added together; a change
// that changes nothing (a row that does not stay in a full table) writes nothing. A marker put in
// the file's place shows whether it was written.
TEST_F(ResultsManagerTest, WritesOnlyWhatChangedAndRowsAddedTogetherAtOnce)
{
    // Exactly fills the tables of three rows used below, so a further row either pushes one out or
    // does not stay.
    const std::vector<ResultEntry> full{row("a", 100), row("b", 90), row("c", 80)};
    const struct {
        const char* what;
        std::function<void(ResultsManager&)> change;
        bool written;
        std::size_t level_rows;
        std::vector<std::string> rows;
    } cases[] = {
        {"a row below a full table", [](ResultsManager& m) { EXPECT_EQ(m.add_game_result(kKey, row("low", 5)), 0u); },
         false, 0, {"a:100", "b:90", "c:80"}},
        {"rows below a full table", [](ResultsManager& m) { m.add_game_results(kKey, {row("x", 5), row("y", 6)}); },
         false, 0, {"a:100", "b:90", "c:80"}},
        {"no rows", [](ResultsManager& m) { m.add_game_results(kKey, {}); }, false, 0, {"a:100", "b:90", "c:80"}},
        {"no level results", [](ResultsManager& m) { m.add_level_results({}); }, false, 0, {"a:100", "b:90", "c:80"}},
        {"rows of which one stays", [](ResultsManager& m) { m.add_game_results(kKey, {row("x", 5), row("top", 200)}); },
         true, 0, {"top:200", "a:100", "b:90"}},
        {"ten level results",
         [](ResultsManager& m) {
             // Ten results stay although the manager is made for three rows: that limit does not
             // cut the results of a level.
             ResultsManager::LevelResults ten;
             for (int k = 1; k <= 10; ++k)
                 ten.push_back(level_score("p", "forest", k));
             m.add_level_results(ten);
         },
         true, 10, {"a:100", "b:90", "c:80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_path);
        {
            ResultsManager manager(m_path, 3);
            // This manager is gone before the tested one is made, so the tested one starts from
            // records read from the file, with no change pending.
            manager.add_game_results(kKey, full);
        }
        ResultsManager manager(m_path, 3);
        ASSERT_EQ(rows_of(manager, kKey), (std::vector<std::string>{"a:100", "b:90", "c:80"}));
        // Kept so that it can be put back. The manager already has its records in memory, so the
        // marker does not reach them.
        const std::string saved = TempDir::read(m_path);
        testing::write_file(m_path, "marker");
        c.change(manager);
        EXPECT_EQ(TempDir::read(m_path) != "marker", c.written);
        // When nothing was written the marker still stands there, and the manager below could not
        // read it. When something was written, the new file itself must hold the old rows as well
        // as the change.
        if (!c.written)
            testing::write_file(m_path, saved);
        const ResultsManager reread(m_path, 3);
        EXPECT_EQ(rows_of(reread, kKey), c.rows);
        EXPECT_EQ(reread.level_results(BasicStrDup<char>("forest"), 20).size(), c.level_rows);
    }
}

// Changes made in a batch reach the file once, when the outermost batch ends, and not at all
// when none changed the records: clearing the table and filling its defaults is one write.
TEST_F(ResultsManagerTest, ABatchWritesItsChangesOnceAtItsEnd)
{
    const struct {
        const char* what;
        std::function<void(ResultsManager&)> change;
        bool written;
        std::vector<std::string> rows;
    } cases[] = {
        {"cleared and refilled",
         [](ResultsManager& m) {
             // Empties the table and also drops the level results, which the check of the forest
             // level below relies on.
             m.clear();
             // This inner batch ends when the function returns, while the one in the loop is still
             // open. Its end must not write the file, or the marker would be gone too early.
             const ResultsManager::SaveBatch inner(m);
             m.add_game_results(kKey, {row("d1", 30), row("d2", 20)});
         },
         true, {"d1:30", "d2:20"}},
        {"cleared", [](ResultsManager& m) { m.clear(); }, true, {}},
        {"a row below a full table", [](ResultsManager& m) { EXPECT_EQ(m.add_game_result(kKey, row("low", 5)), 0u); },
         false, {"a:100", "b:90", "c:80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_path);
        ResultsManager manager(m_path, 3);
        manager.add_game_results(kKey, {row("a", 100), row("b", 90), row("c", 80)});
        // Gives clear something to remove besides the table, and lets the case without a write
        // show that level results are left alone.
        manager.add_level_result(level_score("p", "forest", 7));
        const std::string saved = TempDir::read(m_path);
        testing::write_file(m_path, "marker");
        {
            // It has to be a named object. A temporary would end at once, and the changes after it
            // would be written one by one.
            const ResultsManager::SaveBatch batch(manager);
            c.change(manager);
            EXPECT_EQ(TempDir::read(m_path), "marker") << "written before the batch ended";
        }
        // The batch ended at the brace above, so a write has happened by now if the records
        // changed.
        EXPECT_EQ(TempDir::read(m_path) != "marker", c.written);
        if (!c.written)
            testing::write_file(m_path, saved);
        const ResultsManager reread(m_path, 3);
        EXPECT_EQ(rows_of(reread, kKey), c.rows);
        // Both cases that write begin with clear, so no level result is left. The third changes
        // nothing and keeps the one added before.
        EXPECT_EQ(reread.level_results(BasicStrDup<char>("forest"), 20).size(), c.written ? 0u : 1u);
        // The batch is over: the next change is written at once.
        testing::write_file(m_path, "marker");
        // 500 is above each score left by the cases, so the row takes first place whether the
        // table is full, refilled or empty.
        EXPECT_EQ(manager.add_game_result(kKey, row("top", 500)), 1u);
        EXPECT_NE(TempDir::read(m_path), "marker");
    }
}

TEST_F(ResultsManagerTest, AFailedSaveAnswersFalseAndLeavesThePathAlone)
{
    // A plain file stands where the file's folder should be; a folder stands at the path.
    testing::write_file((m_dir / "blocked").string(), "x");
    // The inner folder gives the path something to lose; its survival is checked at the end.
    std::filesystem::create_directories(m_dir / "taken" / "inner");
    // The first path cannot be created, because its parent is a plain file. The second exists but
    // is a folder.
    for (const std::string& path : {(m_dir / "blocked" / "results.bin").string(), (m_dir / "taken").string()}) {
        SCOPED_TRACE(path);
        ResultsManager manager(path, 10);
        // Adding writes at once, so a save has already been tried here. Its failure does not show
        // as an exception; the explicit save below reports it.
        manager.add_game_result(kKey, row("ann", 70));
        EXPECT_FALSE(manager.save());
    }
    EXPECT_EQ(TempDir::read(m_dir / "blocked"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "taken" / "inner"));
}

}  // namespace
}  // namespace kovra::game::core
