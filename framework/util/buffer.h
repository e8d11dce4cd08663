#pragma once
// A growable byte array with bit-granular read and write cursors. Bytes, little-endian
// integers, length-prefixed texts and bit fields mix freely without alignment; bits are
// stored least significant first. Demos, their markers and recorded query results use it.

#include <cstdint>
#include <string>
#include <vector>

namespace Tulo {

class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void PutByte(std::uint8_t value);
    // The n low bits of value, least significant first (n at most 32).
    void PutBits(std::uint32_t value, int n);
    void PutFlag(bool value) { PutByte(value ? 1 : 0); }  // a flag takes a whole byte
    void PutInt16(std::uint16_t value);
    void PutInt32(std::uint32_t value);
    // A 16-bit length, then the bytes (texts longer than 65535 bytes are cut there).
    void PutText(const std::string& text);
    void PutBytes(const void* bytes, std::size_t count);

    // 0 at the end (a byte needs all its 8 bits stored).
    [[nodiscard]] std::uint8_t TakeByte();
    // n bits (at most 32); stops at the end with the bits read so far. is_signed sign-extends
    // from the last bit read.
    [[nodiscard]] std::int32_t TakeBits(int n, bool is_signed);
    [[nodiscard]] bool TakeFlag() { return TakeByte() != 0; }
    [[nodiscard]] std::int16_t TakeInt16();
    [[nodiscard]] std::int32_t TakeInt32();
    // A 16-bit length and that many bytes; a negative length gives the empty text.
    [[nodiscard]] std::string TakeText();

    // The first stored byte, or null when the buffer holds none.
    [[nodiscard]] const std::uint8_t* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
    [[nodiscard]] std::int32_t ByteLength() const { return (m_dataBitSize + 7) / 8; }
    [[nodiscard]] bool IsExhausted() const { return m_readBitPos >= m_dataBitSize; }
    void RewindRead() { m_readBitPos = 0; }
    void Reset();
    // Replaces the bytes by a copy; the cursors stay where they are (Reset first for a fresh read).
    void Assign(const void* bytes, std::size_t count);

    [[nodiscard]] std::int32_t DataBitSize() const { return m_dataBitSize; }
    [[nodiscard]] std::int32_t ReadBitPos() const { return m_readBitPos; }
    [[nodiscard]] std::int32_t WriteBitPos() const { return m_writeBitPos; }

private:
    void GrowTo(std::int32_t bitPos);

    std::vector<std::uint8_t> m_data;
    std::int32_t m_dataBitSize = 0;
    std::int32_t m_readBitPos = 0;
    std::int32_t m_writeBitPos = 0;
};

}  // namespace Tulo
