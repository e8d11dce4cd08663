/*
 * Proves an Ogg file whole by walking it page by page up to the first fault. A page's own header
 * and segment table give its length, and so the place where the next page must begin; the check
 * sum is then taken over the entire page. The source is rewound whether or not a fault was found.
 */
#include "framework/sound/ogg_pages.h"

#include "framework/image_files/byte_source.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tulo {

namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::size_t kCheckSumAt = 22;
constexpr std::uint8_t kEndOfStream = 0x04;

// The Ogg check sum: CRC-32 with the polynomial 0x04C11DB7, fed most significant bit first,
// starting from 0, without a final inversion.
std::uint32_t OggCheckSum(const std::uint8_t* bytes, std::size_t count)
{
    // Built once, on the first call: entry i is what a top byte of i leaves in the register after
    // eight shifts.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

}  // namespace

std::string CheckOggPages(ImageLib::ByteSource& in)
{
    const std::uint64_t size = in.Size();
    std::uint64_t at = 0;
    std::size_t page = 0;
    // Stays false for an empty source, which is therefore reported as cut short.
    bool ended = false;
    std::vector<std::uint8_t> bytes;
    std::string problem;
    while (at < size && problem.empty()) {
        ++page;
        const std::string named = "page " + std::to_string(page);
        bytes.resize(kPageHeaderBytes);
        // The loop condition keeps at below size, so the subtraction cannot wrap.
        if (size - at < kPageHeaderBytes || !in.Seek(at) || !in.ReadExact(bytes.data(), kPageHeaderBytes)) {
            problem = "it ends inside " + named;
            break;
        }
        if (std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes[4] != 0) {
            problem = page == 1 ? "it does not begin with an Ogg page" : named + " does not begin where the one before ends";
            break;
        }
        const std::size_t segments = bytes[kPageHeaderBytes - 1];
        bytes.resize(kPageHeaderBytes + segments);
        if (!in.ReadExact(bytes.data() + kPageHeaderBytes, segments)) {
            problem = "it ends inside " + named;
            break;
        }
        // The body is the sum of the segment lengths: 255, 255 and 10 make 520 bytes, and the page
        // 27 + 3 + 520 = 550.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[kPageHeaderBytes + i];
        const std::size_t whole = kPageHeaderBytes + segments + body;
        // A page can claim no more than 27 + 255 + 255 * 255 = 65307 bytes, so growing the buffer
        // before the length is checked stays cheap.
        bytes.resize(whole);
        if (size - at < whole || !in.ReadExact(bytes.data() + kPageHeaderBytes + segments, body)) {
            problem = "it ends inside " + named;
            break;
        }
        std::uint32_t stored = 0;
        for (std::size_t i = 0; i < 4; ++i)
            stored |= static_cast<std::uint32_t>(bytes[kCheckSumAt + i]) << (8 * i);
        // The sum was made with its own field at zero, so the stored value is taken out first.
        std::memset(bytes.data() + kCheckSumAt, 0, 4);
        if (OggCheckSum(bytes.data(), whole) != stored) {
            problem = named + " fails its check sum";
            break;
        }
        // Overwritten at each page, so only the last page's flag counts.
        ended = (bytes[5] & kEndOfStream) != 0;
        at += whole;
    }
    if (problem.empty() && !ended)
        problem = "its last page does not end the stream: the file is cut short";
    (void)in.Seek(0);
    return problem;
}

}  // namespace Tulo
