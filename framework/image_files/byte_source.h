#pragma once
// Where the readers take their bytes from: a file opened through the pack layer or a block in
// memory. Both know their size, so a reader can weigh what a header claims against the bytes
// that are really there before it allocates anything.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kovra {
class PakInterfaceBase;
struct PakFile;
}

namespace ImageLib {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes copied into buffer; fewer than count only at the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Absolute position; false past the end.
    virtual bool Seek(std::uint64_t offset) = 0;
    [[nodiscard]] virtual std::uint64_t Tell() const = 0;
    [[nodiscard]] virtual std::uint64_t Size() const = 0;

    [[nodiscard]] std::uint64_t Remaining() const { return Size() - Tell(); }
    // Reads exactly count bytes; false (position unspecified) when the source ends first.
    [[nodiscard]] bool ReadExact(void* buffer, std::size_t count) { return Read(buffer, count) == count; }
    // The next byte, or -1 at the end.
    [[nodiscard]] int ReadByte();
    // Skips count bytes; false when fewer remain.
    [[nodiscard]] bool Skip(std::uint64_t count);
};

class MemorySource final : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    bool Seek(std::uint64_t offset) override;
    [[nodiscard]] std::uint64_t Tell() const override { return m_position; }
    [[nodiscard]] std::uint64_t Size() const override { return m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

class PakSource final : public ByteSource {
public:
    // Null when the pack layer cannot open the name for reading.
    [[nodiscard]] static std::unique_ptr<PakSource> Open(const std::string& name);
    ~PakSource() override;
    PakSource(const PakSource&) = delete;
    PakSource& operator=(const PakSource&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Seek(std::uint64_t offset) override;
    [[nodiscard]] std::uint64_t Tell() const override { return m_position; }
    [[nodiscard]] std::uint64_t Size() const override { return m_size; }

private:
    PakSource(kovra::PakInterfaceBase* pak, kovra::PakFile* file, std::uint64_t size)
        : m_pak(pak), m_file(file), m_size(size)
    {
    }
    kovra::PakInterfaceBase* m_pak;  // the layer that opened the file closes it
    kovra::PakFile* m_file;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
};

}  // namespace ImageLib
