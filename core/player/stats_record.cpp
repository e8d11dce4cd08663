/*
 * Turns statistics records into a fixed run of stream values and back, and keeps the running
 * total. Writing and reading mirror each other field by field: the stream names no fields, so a
 * change of order or width on one side alone would shift everything after it.
 */
#include "core/player/stats_record.h"

#include "base/io/stream_values.h"

namespace kovra::game::core {

namespace {
template <class Value>
void write_row(io::OStream& out, const StatsRow<Value>& row)
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, row.value);
    for (const std::uint32_t part : row.stamp)
        io::write_u32(out, part);
    io::write_string(out, row.text);
}

template <class Value>
void read_row(io::IStream& in, StatsRow<Value>& row)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, row.value);
    for (std::uint32_t& part : row.stamp)
        io::read_u32(in, part);
    io::read_string(in, row.text);
}
}  // namespace

void StatsRecord::accumulate(float reading)
{
    m_touched = true;
    // The reading is a running figure, so only its growth is added: with a total of 50 and a last
    // reading of 10, a reading of 12.5 gives 52.5. The old reading must still be in place here,
    // hence the order of these two lines.
    m_total.value += reading - m_last_reading;
    m_last_reading = reading;
}

void StatsRecord::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<1>(out, m_touched);
    for (const auto& row : m_rows)
        write_row(out, row);
    write_row(out, m_total);
    io::write_u32(out, m_extra_count);
    io::write_u32(out, m_level_value);
    io::write_pod<4>(out, m_last_reading);
}

void StatsRecord::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<1>(in, m_touched);
    for (auto& row : m_rows)
        read_row(in, row);
    read_row(in, m_total);
    io::read_u32(in, m_extra_count);
    io::read_u32(in, m_level_value);
    io::read_pod<4>(in, m_last_reading);
}

void write_stats_table(io::OStream& out, const StatsTable& table)
{
    io::write_u32(out, static_cast<std::uint32_t>(table.size()));
    for (const auto& [name, record] : table) {
        if (!out)
            break;
        io::write_string(out, name);
        record.write(out);
    }
}

void read_stats_table(io::IStream& in, StatsTable& table)
{
    table.clear();
    std::uint32_t count = 0;
    io::read_u32(in, count);
    // The count is not trusted: each entry is read only while the stream holds one.
    for (std::uint32_t i = 0; i < count && in; ++i) {
        std::string name;
        io::read_string(in, name);
        StatsRecord record;
        record.read(in);
        // Tested before the record is stored, so a half-read one never enters the table.
        if (!in)
            break;
        // A name that occurs twice keeps its later record, so the table can end up smaller than
        // the count.
        table[name] = std::move(record);
    }
}

}  // namespace kovra::game::core
