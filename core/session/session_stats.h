#pragma once
// The statistics the session keeps for the whole game (one record and a table of records
// named by text) and the statistics file they are kept in, read at start-up and written at
// exit.

#include "core/player/player_file.h"
#include "core/player/stats_record.h"

#include <string>

namespace kovra::game::core {

// The statistics file below the user's data folder.
inline constexpr char kStatsFileName[] = "saves/stats.dat";

struct SessionStats {
    StatsRecord record;
    StatsTable table;

    // u8 0, the record, the table.
    void write(io::OStream& out) const;
    // Reads a u8 (ignored), the record, the table.
    void read(io::IStream& in);

    friend bool operator==(const SessionStats&, const SessionStats&) = default;
};

class StatsFile {
public:
    explicit StatsFile(std::string path) : m_file(std::move(path)) {}

    [[nodiscard]] const std::string& path() const { return m_file.path(); }
    // Reads the file into the statistics; true when it was read whole. A missing file leaves
    // them as they are; a file that cannot be read leaves them empty and is kept aside.
    bool load(SessionStats& stats);
    // Writes the file; false, logged, when that failed or was refused (a file that could be
    // neither read nor kept aside is never written over). Empty statistics are not written
    // over a file that was kept aside (nothing new is lost).
    [[nodiscard]] bool save(const SessionStats& stats);
    // What the last load found wrong with the file, naming it; empty when it was fine.
    [[nodiscard]] const std::string& load_problem() const { return m_file.problem(); }

private:
    PlayerFile m_file;
    bool m_unreadable = false;
};

}  // namespace kovra::game::core
