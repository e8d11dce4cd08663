// GIF: the first image of the file, decoded by our own LZW decoder. Pixels the data does not
// reach, indices outside the colour table and the transparent index all come out transparent
// black. Delays, loop counts and later frames are not read.

#include "framework/image_files/reader_support.h"

#include <array>
#include <cstring>

namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
// A GIF code of at least 3 bits gives at most 4096 pixels; real files stay far below this.
constexpr std::uint64_t kGifPixelsPerByte = 4096;

// Reads a chain of data sub-blocks up to its zero-length terminator. Each block overwrites
// `last` (when given), so that it ends holding the last non-empty one.
void ReadSubBlocks(ByteSource& source, std::array<std::uint8_t, 256>* last)
{
    std::array<std::uint8_t, 256> block{};
    for (;;) {
        const int length = source.ReadByte();
        if (length <= 0 || !source.ReadExact(block.data(), static_cast<std::size_t>(length)))
            return;
        if (last)
            *last = block;
    }
}

// Codes least significant bit first, from data sub-blocks read as they are needed.
class CodeReader {
public:
    explicit CodeReader(ByteSource& source) : m_source(source) {}

    // False when the data ends (a zero-length or unreadable sub-block).
    bool Next(int size, int& code)
    {
        while (m_bitCount < size) {
            if (m_position == m_length) {
                const int length = m_source.ReadByte();
                if (length <= 0 || !m_source.ReadExact(m_block.data(), static_cast<std::size_t>(length)))
                    return false;
                m_length = length;
                m_position = 0;
            }
            m_bits |= static_cast<std::uint32_t>(m_block[m_position++]) << m_bitCount;
            m_bitCount += 8;
        }
        code = static_cast<int>(m_bits & ((1u << size) - 1));
        m_bits >>= size;
        m_bitCount -= size;
        return true;
    }

private:
    ByteSource& m_source;
    std::array<std::uint8_t, 256> m_block{};
    int m_length = 0;
    int m_position = 0;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
};

// Hands out the rows in the order the data fills them: top down, or in the four passes of an
// interlaced image.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : m_height(height), m_interlaced(interlaced) { Settle(); }
    [[nodiscard]] bool Done() const { return m_pass >= (m_interlaced ? 4 : 1); }
    [[nodiscard]] int Row() const { return m_row; }
    void Advance()
    {
        m_row += m_interlaced ? kStep[m_pass] : 1;
        Settle();
    }

private:
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    // Moves on to the next pass while the row lies below the image.
    void Settle()
    {
        while (!Done() && m_row >= m_height) {
            ++m_pass;
            if (!Done())
                m_row = kStart[m_pass];
        }
    }
    int m_height;
    bool m_interlaced;
    int m_pass = 0;
    int m_row = 0;
};

// The LZW data of one image into its pixels, as far as the data goes.
void DecodePixels(ByteSource& source, int minCodeSize, const std::array<std::uint32_t, 256>& colors, int colorCount,
                  int transparent, Image& image, bool interlaced)
{
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes + 1> stack{};
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);
    int codeSize = minCodeSize + 1;
    int mask = (1 << codeSize) - 1;
    int nextFree = clear + 2;
    int previous = -1;
    int first = 0;

    CodeReader codes(source);
    RowOrder rows(image.height, interlaced);
    int x = 0;
    auto emit = [&](int top) {
        while (top > 0 && !rows.Done()) {
            const int index = stack[--top];
            image.Row(rows.Row())[x] = (index == transparent || index >= colorCount) ? 0 : colors[index];
            if (++x == image.width) {
                x = 0;
                rows.Advance();
            }
        }
    };

    int code = 0;
    while (!rows.Done() && codes.Next(codeSize, code)) {
        if (code > nextFree || code == end)
            return;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            mask = (1 << codeSize) - 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear)
                return;  // the first code after a reset must be a root
            stack[0] = suffix[code];
            first = code;
            previous = code;
            emit(1);
            continue;
        }
        const int incoming = code;
        int top = 0;
        if (code == nextFree) {
            stack[top++] = static_cast<std::uint8_t>(first);
            code = previous;
        }
        while (code >= clear) {
            stack[top++] = suffix[code];
            code = prefix[code];
        }
        first = suffix[code];
        stack[top++] = static_cast<std::uint8_t>(first);
        // A full table takes no more entries; the encoder is expected to clear it, but some
        // keep going with 12-bit codes, which stay readable.
        if (nextFree < kMaxCodes) {
            prefix[nextFree] = static_cast<std::uint16_t>(previous);
            suffix[nextFree] = static_cast<std::uint8_t>(first);
            ++nextFree;
            if ((nextFree & mask) == 0 && nextFree < kMaxCodes) {
                ++codeSize;
                mask = (1 << codeSize) - 1;
            }
        }
        previous = incoming;
        emit(top);
    }
}

}  // namespace

std::unique_ptr<Image> DecodeGifFrom(ByteSource& source, std::string& reason)
{
    std::uint8_t header[13];
    if (!source.ReadExact(header, 6) || (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0)) {
        reason = "not a GIF file";
        return nullptr;
    }
    if (!source.ReadExact(header + 6, 7)) {
        reason = "the GIF header is cut short";
        return nullptr;
    }
    std::array<std::uint8_t, 768> globalTable{};
    int globalCount = 0;
    if (header[10] & 0x80) {
        globalCount = 1 << ((header[10] & 7) + 1);
        if (!source.ReadExact(globalTable.data(), static_cast<std::size_t>(globalCount) * 3)) {
            reason = "the GIF colour table is cut short";
            return nullptr;
        }
    }

    int transparent = -1;
    for (;;) {
        const int introducer = source.ReadByte();
        if (introducer < 0) {
            reason = "the GIF file ends before its first image";
            return nullptr;
        }
        if (introducer == ';') {
            reason = "the GIF file holds no image";
            return nullptr;
        }
        if (introducer == ',')
            break;
        if (introducer != '!')
            continue;
        const int label = source.ReadByte();
        if (label == 0xF9) {
            std::array<std::uint8_t, 256> control{};
            ReadSubBlocks(source, &control);
            transparent = (control[0] & 1) ? control[3] : -1;
        } else {
            ReadSubBlocks(source, nullptr);
        }
    }

    std::uint8_t descriptor[9];
    if (!source.ReadExact(descriptor, 9)) {
        reason = "the GIF image descriptor is cut short";
        return nullptr;
    }
    const int width = ReadU16LE(descriptor + 4);
    const int height = ReadU16LE(descriptor + 6);
    const std::uint8_t packed = descriptor[8];
    std::array<std::uint8_t, 768> localTable{};
    int colorCount = globalCount;
    const std::uint8_t* table = globalTable.data();
    if (packed & 0x80) {
        colorCount = 1 << ((packed & 7) + 1);
        if (!source.ReadExact(localTable.data(), static_cast<std::size_t>(colorCount) * 3)) {
            reason = "the GIF colour table is cut short";
            return nullptr;
        }
        table = localTable.data();
    }
    std::array<std::uint32_t, 256> colors{};
    for (int i = 0; i < colorCount; ++i)
        colors[i] = 0xFF000000u | (std::uint32_t{table[i * 3]} << 16) | (std::uint32_t{table[i * 3 + 1]} << 8) |
                    table[i * 3 + 2];

    if (!CheckClaimedSize(width, height, source.Remaining(), kGifPixelsPerByte, reason))
        return nullptr;
    const int minCodeSize = source.ReadByte();
    if (minCodeSize < 1 || minCodeSize > 8) {
        reason = "bad GIF code size " + std::to_string(minCodeSize);
        return nullptr;
    }
    auto image = std::make_unique<Image>(width, height);
    DecodePixels(source, minCodeSize, colors, colorCount, transparent, *image, (packed & 0x40) != 0);
    return image;
}

}  // namespace ImageLib
