#pragma once
// A whole file mapped read-only into memory, as pack files are read. The mapping stays valid
// while the object lives, even when the file is replaced on disk.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file at this native path. False (keeping errno as the last error) when it
    // cannot be opened or mapped; an empty file maps as zero bytes.
    [[nodiscard]] bool open(const std::string& native_path);
    void close();

    [[nodiscard]] const std::uint8_t* data() const { return m_data; }
    [[nodiscard]] std::size_t size() const { return m_size; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

}  // namespace platform
