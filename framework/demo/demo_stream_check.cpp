#include "framework/demo/demo_stream_check.h"

#include "framework/demo/demo_records.h"
#include "framework/util/buffer.h"

#include <cstdint>
#include <string>

namespace Tulo {

namespace {

// Reads bits as playback does, but knows where the stream ends.
class DemoBitReader {
public:
    explicit DemoBitReader(const Buffer& buffer) : m_buffer(buffer), m_end(buffer.DataBitSize()) {}

    [[nodiscard]] std::int64_t Left() const { return m_end - m_pos; }
    // False when fewer than n bits are left; the position then stays.
    bool Skip(std::int64_t n)
    {
        if (n < 0 || n > Left())
            return false;
        m_pos += n;
        return true;
    }
    bool Take(int n, std::uint32_t& value)
    {
        if (n > Left())
            return false;
        value = 0;
        for (int i = 0; i < n; ++i, ++m_pos)
            if (Bit(m_pos))
                value |= 1u << i;
        return true;
    }
    // Every bit from here to the end is 0.
    [[nodiscard]] bool RestIsZero() const
    {
        for (std::int64_t p = m_pos; p < m_end; ++p)
            if (Bit(p))
                return false;
        return true;
    }

private:
    [[nodiscard]] bool Bit(std::int64_t position) const
    {
        return (m_buffer.Data()[position / 8] >> (position % 8)) & 1;
    }

    const Buffer& m_buffer;
    std::int64_t m_end = 0;
    std::int64_t m_pos = 0;
};

// The payload bits of a record a recording writes; -1 for a kind no recording writes, -2 when
// the payload runs past the end. Payloads with a length read it and skip the bytes.
std::int64_t SkipDemoPayload(DemoBitReader& in, bool isShort, std::uint32_t id)
{
    const auto fixed = [&](std::int64_t bits) { return in.Skip(bits) ? bits : -2; };
    const auto counted = [&](int countBits, std::int64_t before) -> std::int64_t {
        std::uint32_t count = 0;
        if (!in.Skip(before) || !in.Take(countBits, count) || !in.Skip(std::int64_t{count} * 8))
            return -2;
        return 0;
    };
    if (isShort)
        return fixed(id == kDemoMouseMoveBy ? 12 : 4);
    std::uint32_t bit = 0;
    switch (id) {
    case kDemoMouseMoveTo: return fixed(24);
    case kDemoActivation: return fixed(1);
    case kDemoMinimized: return fixed(8);
    case kDemoKeyDown:
    case kDemoKeyUp: return fixed(8);
    case kDemoCharacter:
        if (!in.Take(1, bit))
            return -2;
        return fixed(bit ? 16 : 8);
    case kDemoClose:
    case kDemoMouseEntered:
    case kDemoMouseLeft:
    case kDemoLoadingDone:
    case kDemoFiller: return 0;
    case kDemoRegistryRead:
        if (!in.Take(1, bit))
            return -2;
        return bit ? counted(32, 32) : 0;  // the value's type, then its length and bytes
    case kDemoRegistryWrite: return fixed(1);
    case kDemoFileRead:
        if (!in.Take(1, bit))
            return -2;
        return bit ? counted(32, 0) : 0;
    case kDemoHttpResult: return counted(16, 32 + 8);  // the transfer, the result, then a text
    case kDemoSyncData: return counted(32, 0);
    case kDemoMouseWheel: return fixed(8);
    case kDemoDisplayMode: return fixed(16);
    default: return -1;
    }
}

}  // namespace

std::string CheckDemoRecords(const Buffer& records, std::int32_t length)
{
    DemoBitReader in(records);
    std::int64_t update = 0;
    std::int64_t count = 0;
    // What is left after the last record is the padding of the last byte: fewer than 8 bits, all 0.
    while (in.Left() >= 8 || !in.RestIsZero()) {
        std::uint32_t delta = 0, kind = 0, id = 0;
        const bool isShort = in.Take(4, delta) && in.Take(1, kind) && kind == 1;
        if (!in.Take(isShort ? 1 : 5, id))
            return "its records end inside record " + std::to_string(count + 1);
        update += delta;
        const std::int64_t payload = SkipDemoPayload(in, isShort, id);
        if (payload == -1)
            return "record " + std::to_string(count + 1) + " is of no kind a recording writes (" + std::to_string(id) + ")";
        if (payload == -2)
            return "its records end inside record " + std::to_string(count + 1);
        ++count;
    }
    // The recording's close-down writes its last record at the update count it ended at.
    if (update != length)
        return "its records end at update " + std::to_string(update) + ", its recording at " + std::to_string(length);
    return {};
}

}  // namespace Tulo
