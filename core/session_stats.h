#pragma once
// The statistics the session keeps for the whole game (one record and a table of records
// named by text) and the statistics file they are kept in, read at start-up and written at
// exit.

#include "core/stats_record.h"

#include <string>

namespace kovra::game::core {

// The statistics file below the user's data folder.
inline constexpr char kStatsFileName[] = "saves\\stats.dat";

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
    explicit StatsFile(std::string path) : m_path(std::move(path)) {}

    [[nodiscard]] const std::string& path() const { return m_path; }
    // Reads the file into the statistics; true when it was read whole. A missing file leaves
    // them as they are; a file that cannot be read leaves them empty and is kept aside.
    bool load(SessionStats& stats);
    // Writes the file; false, logged, when that failed. Empty statistics are not written over
    // a file that could not be read (it has been kept aside; nothing new is lost).
    [[nodiscard]] bool save(const SessionStats& stats);

private:
    std::string m_path;
    bool m_unreadable = false;
};

}  // namespace kovra::game::core
