#pragma once
// The nested tables of level records that the campaign kinds keep (per chapter, per group,
// per level), with their stored form: at each depth a u32 count, then the entries; records
// as LevelInfo writes them. Reading replaces the table and keeps what was read when the
// stream fails part-way.

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "core/campaign/level_info.h"

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace kovra::game::core {

inline void write_level_table(io::OStream& out, const LevelInfo& info)
{
    info.write(out);
}

template <class Entry>
void write_level_table(io::OStream& out, const std::vector<Entry>& table)
{
    out.write_count(table.size());
    for (const Entry& entry : table) {
        if (!out)
            return;
        write_level_table(out, entry);
    }
}

inline void read_level_table(io::IStream& in, LevelInfo& info)
{
    info.read(in);
}

template <class Entry>
void read_level_table(io::IStream& in, std::vector<Entry>& table)
{
    // A record takes 14 bytes, a nested table at least its count word.
    constexpr std::size_t min_entry_size = std::is_same_v<Entry, LevelInfo> ? level_info_stored_size : 4;
    table.clear();
    std::uint32_t count = 0;
    if (!in.read_count(count, min_entry_size))
        return;
    for (std::uint32_t i = 0; i < count && in; ++i) {
        Entry entry;
        read_level_table(in, entry);
        if (!in && std::is_same_v<Entry, LevelInfo>)
            break;  // a record read part-way is not kept
        table.push_back(std::move(entry));
    }
}

// Makes table[index] exist (new entries default) and answers it.
template <class Entry>
Entry& grow_to(std::vector<Entry>& table, int index)
{
    if (table.size() <= static_cast<std::size_t>(index))
        table.resize(static_cast<std::size_t>(index) + 1);
    return table[static_cast<std::size_t>(index)];
}

// Whether every index may address a table (0..max_level_index); reports when not.
bool level_indices_in_range(std::initializer_list<int> indices);

}  // namespace kovra::game::core
