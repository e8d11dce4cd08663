/*
 * Writes and reads values as a stream of bits. Every writer ends in PutBits, directly or through
 * PutByte, while whole-byte reads take their own path beside TakeBits. The two cursors move
 * independently over m_data, and m_dataBitSize marks the end of what the readers may reach.
 */
#include "framework/util/buffer.h"

#include "base/exception.h"

#include <algorithm>
#include <limits>

namespace Tulo {

namespace {
// The margin of 64 leaves room for rounding a position up to whole bytes without overflowing 32
// bits.
constexpr std::int32_t kMaxBits = std::numeric_limits<std::int32_t>::max() - 64;
}

void Buffer::GrowTo(std::int32_t bitPos)
{
    // Rounds up to whole bytes: 16 bits need 2 bytes, 17 need 3.
    const auto bytes = static_cast<std::size_t>(bitPos / 8 + (bitPos % 8 != 0));
    if (m_data.size() < bytes)
        m_data.resize(bytes, 0);
}

void Buffer::PutByte(std::uint8_t value)
{
    PutBits(value, 8);
}

// Bits go to the write cursor, least significant first. At the end of the data this is the
// append of the stream format; a cursor inside the data overwrites in place.
void Buffer::PutBits(std::uint32_t value, int n)
{
    n = std::clamp(n, 0, 32);
    // The limit is lowered instead of the position raised, so the test itself cannot overflow.
    if (m_writeBitPos > kMaxBits - n)
        throw kovra::Exception("Tulo::Buffer: more than 256 MB of data");
    GrowTo(m_writeBitPos + n);
    for (int i = 0; i < n; ++i, ++m_writeBitPos) {
        std::uint8_t& byte = m_data[static_cast<std::size_t>(m_writeBitPos / 8)];
        const auto mask = static_cast<std::uint8_t>(1u << (m_writeBitPos % 8));
        // Zero bits are written too, because the cursor may stand on older data.
        if (value & (1u << i))
            byte |= mask;
        else
            byte &= static_cast<std::uint8_t>(~mask);
    }
    // Overwriting inside the data must not shorten it.
    m_dataBitSize = std::max(m_dataBitSize, m_writeBitPos);
}

void Buffer::PutInt16(std::uint16_t value)
{
    PutByte(static_cast<std::uint8_t>(value));
    PutByte(static_cast<std::uint8_t>(value >> 8));
}

void Buffer::PutInt32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        PutByte(static_cast<std::uint8_t>(value >> shift));
}

void Buffer::PutText(const std::string& text)
{
    const auto length = std::min<std::size_t>(text.size(), 0xFFFF);
    PutInt16(static_cast<std::uint16_t>(length));
    PutBytes(text.data(), length);
}

void Buffer::PutBytes(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        PutByte(p[i]);
}

std::uint8_t Buffer::TakeByte()
{
    // Tests the last byte the read touches: from bit 3 that is byte (3 + 7) / 8 = 1. A refused
    // read leaves the cursor in place.
    if ((m_readBitPos + 7) / 8 >= ByteLength())
        return 0;
    const auto k = static_cast<std::size_t>(m_readBitPos / 8);
    const int b = m_readBitPos % 8;
    std::uint8_t result = m_data[k];
    // With b = 3, the upper 5 bits of byte k become the low bits and the lower 3 bits of the next
    // byte go on top.
    if (b != 0)
        result = static_cast<std::uint8_t>((m_data[k] >> b) | (m_data[k + 1] << (8 - b)));
    m_readBitPos += 8;
    return result;
}

std::int32_t Buffer::TakeBits(int n, bool is_signed)
{
    n = std::clamp(n, 0, 32);
    std::uint32_t result = 0;
    bool last = false;
    for (int i = 0; i < n; ++i) {
        if (m_readBitPos / 8 >= ByteLength())
            break;
        last = (m_data[static_cast<std::size_t>(m_readBitPos / 8)] >> (m_readBitPos % 8)) & 1;
        if (last)
            result |= 1u << i;
        ++m_readBitPos;
    }
    // The bits 101 read with n = 3 give 5, and filling the bits above gives -3. At n = 32 nothing
    // is left to fill, and a shift by 32 would be undefined.
    if (is_signed && last && n < 32)
        result |= ~((1u << n) - 1);
    return static_cast<std::int32_t>(result);
}

std::int16_t Buffer::TakeInt16()
{
    const std::uint16_t low = TakeByte();
    const std::uint16_t high = TakeByte();
    return static_cast<std::int16_t>(low | (high << 8));
}

std::int32_t Buffer::TakeInt32()
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= std::uint32_t{TakeByte()} << shift;
    return static_cast<std::int32_t>(value);
}

std::string Buffer::TakeText()
{
    const std::int16_t length = TakeInt16();
    std::string text;
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char>(TakeByte()));
    return text;
}

void Buffer::Reset()
{
    m_data.clear();
    m_dataBitSize = m_readBitPos = m_writeBitPos = 0;
}

void Buffer::Assign(const void* bytes, std::size_t count)
{
    // Checked before anything changes, so a throw leaves the old content; it also keeps count * 8
    // within 32 bits.
    if (count > static_cast<std::size_t>(kMaxBits / 8))
        throw kovra::Exception("Tulo::Buffer: more than 256 MB of data");
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    m_data.assign(p, p + count);
    m_dataBitSize = static_cast<std::int32_t>(count * 8);
}

}  // namespace Tulo
