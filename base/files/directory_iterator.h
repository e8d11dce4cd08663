#pragma once
// A folder listing by wildcard pattern ("data/levels/*.xml"): entries whose names match
// ("*" and "?", letter case ignored), folders and/or other entries as the filter asks,
// sorted by name. "." and ".." are folders and appear when folders are accepted.
//   for (const kovra::DirectoryEntry& e : kovra::DirectoryIterator("saves/*.dat", 2)) ...

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra {

struct DirectoryEntry {
    // 0x1 file, 0x2 hidden (name starts with "."), 0x4 read-only (no write permission), 0x8 folder.
    std::uint32_t attributes = 0;
    std::string folder;     // the pattern's folder part
    std::string file_name;
    [[nodiscard]] std::string full_path() const;
};

class DirectoryIterator {
public:
    static constexpr std::uint32_t accept_folders = 0x1;
    static constexpr std::uint32_t accept_files = 0x2;  // everything that is not a folder

    class Position {
    public:
        Position& operator++();
        [[nodiscard]] DirectoryEntry operator*() const;
        // Positions differ only in whether they stand on an entry: the end stands on none.
        bool operator!=(const Position& other) const { return m_accepted != other.m_accepted; }
        bool operator==(const Position& other) const { return m_accepted == other.m_accepted; }

    private:
        friend class DirectoryIterator;
        struct Listing;
        void skip_rejected();

        std::shared_ptr<const Listing> m_listing;
        std::size_t m_index = 0;
        bool m_accepted = false;
    };

    // An unreadable folder or no match gives begin() == end().
    DirectoryIterator(std::string pattern, std::uint32_t filter);
    [[nodiscard]] Position begin() const;
    [[nodiscard]] Position end() const { return {}; }

private:
    std::string m_pattern;
    std::uint32_t m_filter = 0;
    std::shared_ptr<const Position::Listing> m_listing;  // null when the look-up did not start
};

}  // namespace kovra
