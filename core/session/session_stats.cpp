/*
 * Stores the session's statistics and guards their file against loss: load notes in m_unreadable
 * that the file was bad and the next save consults it, so both must go through the same StatsFile.
 */
#include "core/session/session_stats.h"

#include "base/io/stream_values.h"
#include "core/player/player_file.h"

namespace kovra::game::core {

void SessionStats::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    record.write(out);
    write_stats_table(out, table);
}

void SessionStats::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    record.read(in);
    read_stats_table(in, table);
}

bool StatsFile::load(SessionStats& stats)
{
    // Filled aside, so that a file breaking off midway never leaves half its values in the
    // caller's statistics.
    SessionStats read;
    const PlayerFileLoad outcome = m_file.read([&](io::IStream& in) {
        std::uint8_t version = 0;
        io::read_pod<1>(in, version);
        if (version != 0)
            throw_damaged("statistics file of version " + std::to_string(version));
        read.read(in);
    });
    if (outcome == PlayerFileLoad::missing)
        return false;
    m_unreadable = outcome != PlayerFileLoad::loaded;
    stats = m_unreadable ? SessionStats() : std::move(read);
    return !m_unreadable;
}

bool StatsFile::save(const SessionStats& stats)
{
    if (m_unreadable && !m_file.write_refused() && stats == SessionStats())
        return true;  // nothing to write: the unreadable file is kept aside
    const bool saved = m_file.write([&](io::OStream& out) {
        // The file's version, which load checks; SessionStats::write puts its own zero after it,
        // so the file begins with two such bytes.
        io::write_pod<1>(out, std::uint8_t{0});
        stats.write(out);
    });
    if (saved)
        m_unreadable = false;
    return saved;
}

}  // namespace kovra::game::core
