#pragma once
// Builds pack files: entries are added in memory, then written in one go.

#include <cstdint>
#include <string>
#include <vector>

namespace Tulo {

class PakWriter {
public:
    // name: the entry's path inside the pack (either separator; stored as a pack key);
    // lastWrite: a FILETIME. False when the name is empty or longer than 255 bytes, the bytes
    // exceed 4 GB or the name is already taken.
    bool Add(const std::string& name, std::string bytes, std::uint64_t lastWrite);
    // The whole scrambled pack file.
    [[nodiscard]] std::string Build() const;
    // Adds every file below the folder, names relative to it. False when it cannot be read.
    bool AddFolder(const std::string& folder);

private:
    struct Entry {
        std::string name;
        std::string bytes;
        std::uint64_t lastWrite;
    };
    std::vector<Entry> m_entries;
};

}  // namespace Tulo
