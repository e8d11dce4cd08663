#pragma once
// A player's statistics: twelve rows, each a value with a three-number stamp and a text, and
// a running reading that the play desktop feeds while a level is played (its total is row
// 11). Records are stored inside object streams in a fixed layout, without object frame.

#include "base/base_fwd.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace kovra::game::core {

template <class Value>
struct StatsRow {
    Value value = 0;
    std::array<std::uint32_t, 3> stamp{};
    std::string text;

    friend bool operator==(const StatsRow&, const StatsRow&) = default;
};

class StatsRecord {
public:
    static constexpr int kIntRows = 11;

    // Every row to zero and empty; extra count, level value and last reading to 0; untouched.
    void reset() { *this = StatsRecord(); }
    void set_level_value(std::uint32_t value) { m_level_value = value; }
    void set_last_reading(float reading) { m_last_reading = reading; }
    // Adds the change since the last reading to row 11's total and keeps the reading.
    void accumulate(float reading);

    // The stored form; a read that fails leaves the fields read so far.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    [[nodiscard]] bool touched() const { return m_touched; }
    [[nodiscard]] const StatsRow<std::int32_t>& row(int index) const { return m_rows.at(index); }
    [[nodiscard]] StatsRow<std::int32_t>& row(int index) { return m_rows.at(index); }
    [[nodiscard]] const StatsRow<float>& total_row() const { return m_total; }
    void set_extra_count(std::uint32_t count) { m_extra_count = count; }
    [[nodiscard]] std::uint32_t level_value() const { return m_level_value; }
    [[nodiscard]] float last_reading() const { return m_last_reading; }

    friend bool operator==(const StatsRecord&, const StatsRecord&) = default;

private:
    bool m_touched = false;
    std::array<StatsRow<std::int32_t>, kIntRows> m_rows{};
    StatsRow<float> m_total{};
    std::uint32_t m_extra_count = 0;
    std::uint32_t m_level_value = 0;
    float m_last_reading = 0.0f;
};

// Records named by text, in byte-wise order of the names.
using StatsTable = std::map<std::string, StatsRecord>;

// u32 count, then each name and record in name order.
void write_stats_table(io::OStream& out, const StatsTable& table);
// Empties the table first; stops at the first name or record that fails the stream (that
// entry is not kept).
void read_stats_table(io::IStream& in, StatsTable& table);

}  // namespace kovra::game::core
