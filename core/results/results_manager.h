#pragma once
// The game's records: best-results tables, where each finished game enters with the player's
// name and result and only the best rows stay, and the level results, every score a player
// made in each level. Both live in memory and in one results file, rewritten after every
// change (once for rows added together, never when nothing changed); a damaged file is kept
// aside as "<file>.bad", and one that could be neither read nor kept aside is never written over.

#include "base/text/str_dup.h"
#include "core/results/level_result_base.h"
#include "core/player/player_file.h"
#include "core/results/result_entry.h"
#include "core/results/score_level_result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::core {

// The results file below the user's data folder.
inline constexpr char kResultsFileName[] = "saves/results.bin";
// The table under which the session keeps the best results of whole games.
inline constexpr char kBestResultsTableKey[] = "A7CCE641-3829-4cbb-B7FA-0FEA98260907";

class ResultsManager {
public:
    static constexpr std::uint32_t kNotRanked = 0xFFFFFFFF;

    // Holds back the file's writes while it lives (batches may nest): the changes made meanwhile
    // are written once when the outermost batch ends, and nothing is written when none of them
    // changed the records. For changes that belong together, such as clearing the best results
    // and filling them with their defaults.
    class [[nodiscard]] SaveBatch {
    public:
        explicit SaveBatch(ResultsManager& manager);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        ResultsManager& m_manager;
    };

    // Table order, best first: a before b when b's result is worse than a's. Rows of different
    // kinds of result (only a damaged or foreign file mixes them) are kept apart by kind.
    struct RanksAbove {
        bool operator()(const ResultEntry& a, const ResultEntry& b) const;
    };
    using Table = std::multiset<ResultEntry, RanksAbove>;
    using LevelResults = std::vector<std::shared_ptr<LevelResultBase>>;
    // Level ids in the byte-wise order of their texts.
    struct ByText {
        bool operator()(BasicStrDup<char> a, BasicStrDup<char> b) const;
    };

    // Makes the missing folders of the path, then reads the file (a missing or damaged file
    // leaves the records empty).
    ResultsManager(std::string path, std::uint32_t limit);
    virtual ~ResultsManager() = default;
    ResultsManager(const ResultsManager&) = delete;
    ResultsManager& operator=(const ResultsManager&) = delete;

    [[nodiscard]] const std::string& path() const { return m_file.path(); }
    // What the last load found wrong with the file, naming it; empty when it was fine.
    [[nodiscard]] const std::string& load_problem() const { return m_file.problem(); }

    // Enters the row in the key's table after the rows that rank equal to it, keeps the best
    // `limit` rows and saves when the row stayed. Answers the 1-based place of the first row
    // that ranks equal to the new one, or 0 when the new row did not stay in the table.
    std::uint32_t add_game_result(const std::string& key, const ResultEntry& entry);
    // Enters the rows in turn as add_game_result does, and saves once when any of them stayed.
    void add_game_results(const std::string& key, const std::vector<ResultEntry>& entries);
    // Copies of the first `count` rows of the key's table, best first; empty without table.
    [[nodiscard]] std::vector<ResultEntry> game_results(const std::string& key, std::uint32_t count) const;
    // Empties both records and saves.
    void clear();

    // Appends the result to the list of its level and saves; a null result is refused.
    void add_level_result(const std::shared_ptr<LevelResultBase>& result);
    // Appends the results in turn and saves once when any was taken; null ones are refused.
    void add_level_results(const LevelResults& results);
    // The level's scores, highest first (equal scores in the order they were added), at most
    // `count` of them; results of other kinds are left out.
    [[nodiscard]] std::vector<std::shared_ptr<ScoreLevelResult>> level_results(BasicStrDup<char> level_id,
                                                                             std::uint32_t count) const;
    // The 0-based place of that very result in its level's scores, or kNotRanked.
    [[nodiscard]] std::uint32_t level_result_rank(const std::shared_ptr<LevelResultBase>& result) const;

    // Writes the file (through a temporary file beside it); false, logged, when that failed or
    // was refused (see player_file.h).
    bool save();
    // Reads the file; true when it was read whole. A missing file changes nothing; a file that
    // cannot be read empties the records and is kept aside as "<file>.bad".
    bool load();

private:
    // add_game_result without the save.
    std::uint32_t enter_game_result(const std::string& key, const ResultEntry& entry);
    // Saves the records after a change, or leaves the save to the end of the open batch.
    void save_change();

    PlayerFile m_file;
    std::uint32_t m_limit = 0;
    std::map<std::string, Table> m_tables;
    std::map<BasicStrDup<char>, LevelResults, ByText> m_level_results;
    int m_open_batches = 0;
    bool m_change_held = false;
};

}  // namespace kovra::game::core
