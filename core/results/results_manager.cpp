/*
 * Keeps the best results of games in ranked tables and the results of levels in lists, and writes
 * both to one file after a change. Additions and clearing change the maps in memory and then call
 * save_change, which saves at once or, while a SaveBatch is open, leaves the save to the end of
 * the last batch. Tables are kept in rank order as rows enter, whereas level results stay in order
 * of arrival and are sorted when asked for. The constructor loads the file, so queries work from
 * the start.
 */
#include "core/results/results_manager.h"

#include "base/files/directories.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/player/player_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace kovra::game::core {

namespace {
// Least bytes a stored item takes: a table (key length, row count), a row (version, name
// length, two reference words), a level (id length, count), a result handle (two words).
constexpr std::size_t kMinTableSize = 8;
constexpr std::size_t kMinEntrySize = 16;
constexpr std::size_t kMinLevelSize = 8;
constexpr std::size_t kMinHandleSize = 8;

void write_text(io::OStream& out, BasicStrDup<char> text)
{
    out.write_string(text.c_str(), std::strlen(text.c_str()));
}
}  // namespace

bool ResultsManager::RanksAbove::operator()(const ResultEntry& a, const ResultEntry& b) const
{
    // Rows of different classes are grouped by class, because worse_than answers false both ways
    // between them and they would otherwise pass for equals. Within a class the arguments are
    // swapped: a goes first when b is the worse one, which puts the best row at the front.
    const PlayResultI* ra = a.result().get();
    const PlayResultI* rb = b.result().get();
    if (!ra || !rb)
        return rb != nullptr && ra == nullptr;  // rows without result (never stored) go first
    if (typeid(*ra) != typeid(*rb))
        return typeid(*ra).before(typeid(*rb));
    return rb->worse_than(*ra);
}

bool ResultsManager::ByText::operator()(BasicStrDup<char> a, BasicStrDup<char> b) const
{
    // Compares the characters, so the order of levels follows their text and not where the strings
    // are stored.
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

ResultsManager::ResultsManager(std::string path, std::uint32_t limit) : m_file(std::move(path)), m_limit(limit)
{
    create_directories(m_file.path());
    load();
}

std::uint32_t ResultsManager::add_game_result(const std::string& key, const ResultEntry& entry)
{
    const std::uint32_t place = enter_game_result(key, entry);
    // Place 0 means that the row did not stay, so there is nothing new to write.
    if (place != 0)
        save_change();
    return place;
}

void ResultsManager::add_game_results(const std::string& key, const std::vector<ResultEntry>& entries)
{
    bool changed = false;
    // The call stands left of the "||" so that it runs for each entry; the other way round, the
    // first success would skip the rest.
    for (const ResultEntry& entry : entries)
        changed = enter_game_result(key, entry) != 0 || changed;
    if (changed)
        save_change();
}

std::uint32_t ResultsManager::enter_game_result(const std::string& key, const ResultEntry& entry)
{
    if (!KOVRA_EXPECT(entry.result()))
        return 0;
    bool kept = true;
    const auto found = m_tables.find(key);
    if (found != m_tables.end()) {
        Table& table = found->second;
        const auto inserted = table.insert(entry);  // after the rows that rank equal to it
        if (table.size() > m_limit) {
            // With a limit of 10 and a full table, a new worst row lands at distance 10, which is
            // not below 10, so it is not kept. This has to be worked out before the erase, which
            // may remove the very row that the iterator points to.
            kept = static_cast<std::size_t>(std::distance(table.begin(), inserted)) < m_limit;
            table.erase(std::next(table.begin(), m_limit), table.end());
        }
    } else {
        m_tables.emplace(key, Table{entry});  // a new table is not trimmed
    }

    // A row that tied with earlier rows shares the place of the first of them; a row that did
    // not stay has no place, even when a row of equal rank is still there.
    if (!kept)
        return 0;
    // Places count from 1. When a second 700 joins 900 and 700, the walk passes 900 at place 1 and
    // stops at the first 700, so the answer is 2.
    std::uint32_t place = 1;
    for (const ResultEntry& row : m_tables[key]) {
        if (row.ranks_equal(entry))
            return place;
        ++place;
    }
    return 0;
}

std::vector<ResultEntry> ResultsManager::game_results(const std::string& key, std::uint32_t count) const
{
    std::vector<ResultEntry> rows;
    const auto found = m_tables.find(key);
    if (found == m_tables.end())
        return rows;
    for (const ResultEntry& row : found->second) {
        if (rows.size() >= count)
            break;
        rows.push_back(row);
    }
    return rows;
}

void ResultsManager::clear()
{
    m_tables.clear();
    m_level_results.clear();
    // Goes through save_change like the additions, so clearing inside an open batch is written
    // when the batch ends.
    save_change();
}

void ResultsManager::add_level_result(const std::shared_ptr<LevelResultBase>& result)
{
    add_level_results({result});
}

void ResultsManager::add_level_results(const LevelResults& results)
{
    bool changed = false;
    for (const auto& result : results) {
        // A null result is passed over and the others are still added; without this check the next
        // line would dereference it.
        if (!KOVRA_EXPECT(result))
            continue;
        m_level_results[result->level_id()].push_back(result);
        changed = true;
    }
    if (changed)
        save_change();
}

std::vector<std::shared_ptr<ScoreLevelResult>> ResultsManager::level_results(BasicStrDup<char> level_id,
                                                                             std::uint32_t count) const
{
    std::vector<std::shared_ptr<ScoreLevelResult>> scores;
    const auto found = m_level_results.find(level_id);
    if (found == m_level_results.end())
        return scores;
    // Level results of other classes stay stored, but they are left out here because they have no
    // score to sort by.
    for (const auto& result : found->second)
        if (auto score = std::dynamic_pointer_cast<ScoreLevelResult>(result))
            scores.push_back(std::move(score));
    // The stable sort leaves equal scores in order of arrival, so the earlier result ranks first.
    // Cutting to the count must wait until after the sort, or a high score that arrived late could
    // be lost.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a->score() > b->score(); });
    if (scores.size() > count)
        scores.resize(count);
    return scores;
}

std::uint32_t ResultsManager::level_result_rank(const std::shared_ptr<LevelResultBase>& result) const
{
    if (!result)
        return kNotRanked;
    const auto scores = level_results(result->level_id(), kNotRanked);
    // Looks for the very same object, not an equal score: for 500, 300, 300 the second 300 has
    // rank 2. Unlike the places of game results, ranks count from 0.
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].get() == result.get())
            return static_cast<std::uint32_t>(i);
    return kNotRanked;
}

// The batch holds a reference, so the manager must outlive it.
ResultsManager::SaveBatch::SaveBatch(ResultsManager& manager) : m_manager(manager)
{
    ++m_manager.m_open_batches;
}

ResultsManager::SaveBatch::~SaveBatch()
{
    // Batches may nest: an inner one only lowers the counter, and the "&&" then leaves the held
    // change for the outer one. The exchange reads the flag and resets it in one step, so three
    // changes within two nested batches lead to one save.
    if (--m_manager.m_open_batches == 0 && std::exchange(m_manager.m_change_held, false))
        m_manager.save();  // a failure is logged by the save
}

void ResultsManager::save_change()
{
    if (m_open_batches > 0)
        m_change_held = true;
    else
        save();
}

bool ResultsManager::save()
{
    // Layout: version 0, the tables with their rows, then the levels with their results. load
    // reads the same order, so the two must change together.
    return m_file.write([this](io::OStream& out) {
        io::write_u32(out, 0);
        out.write_count(m_tables.size());
        for (const auto& [key, table] : m_tables) {
            io::write_string(out, key);
            out.write_count(table.size());
            for (const ResultEntry& row : table)
                write_result_entry(out, row);
        }
        out.write_count(m_level_results.size());
        for (const auto& [level_id, results] : m_level_results) {
            write_text(out, level_id);
            out.write_count(results.size());
            for (const auto& result : results)
                io::write_shared(out, result);
        }
    });
}

bool ResultsManager::load()
{
    // Reading fills these local maps, and the members are replaced only after the whole file was
    // accepted, so a file that breaks off midway leaves no partial data behind.
    std::map<std::string, Table> tables;
    std::map<BasicStrDup<char>, LevelResults, ByText> level_results;
    const PlayerFileLoad outcome = m_file.read([&](io::IStream& in) {
        std::uint32_t version = 0;
        io::read_u32(in, version);
        // Checked before anything else is read, since the layout below holds for version 0 only.
        if (version != 0)
            throw_damaged("results file of version " + std::to_string(version));
        std::uint32_t table_count = 0;
        in.read_count(table_count, kMinTableSize);
        for (std::uint32_t t = 0; t < table_count; ++t) {
            std::string key;
            io::read_string(in, key);
            std::uint32_t row_count = 0;
            in.read_count(row_count, kMinEntrySize);
            Table table;
            for (std::uint32_t r = 0; r < row_count; ++r) {
                ResultEntry row;
                read_result_entry(in, row);
                if (!row.result())
                    throw_damaged("a best result of table \"" + key + "\" is missing");
                table.insert(std::move(row));  // in rank order, whatever the file's order
            }
            // A key that occurs twice keeps its later table. Rows beyond m_limit are not cut here;
            // that happens when the next row enters the table.
            tables[key] = std::move(table);
        }
        std::uint32_t level_count = 0;
        in.read_count(level_count, kMinLevelSize);
        for (std::uint32_t l = 0; l < level_count; ++l) {
            BasicStrDup<char> level_id;
            io::read_pooled_string(in, level_id);
            std::uint32_t result_count = 0;
            in.read_count(result_count, kMinHandleSize);
            LevelResults results;
            for (std::uint32_t r = 0; r < result_count; ++r) {
                std::shared_ptr<LevelResultBase> result;
                io::read_shared(in, result);
                if (!result)
                    throw_damaged("a result of level \"" + level_id.str() + "\" is missing");
                results.push_back(std::move(result));
            }
            level_results[level_id] = std::move(results);
        }
    });
    // A missing file leaves the maps in memory as they are, whereas a damaged one empties them
    // below.
    if (outcome == PlayerFileLoad::missing)
        return false;
    if (outcome != PlayerFileLoad::loaded) {
        m_tables.clear();
        m_level_results.clear();
        return false;
    }
    m_tables = std::move(tables);
    m_level_results = std::move(level_results);
    return true;
}

}  // namespace kovra::game::core
