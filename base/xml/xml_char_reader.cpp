/*
 * Turns a file's bytes into 16-bit units, a block per Read call. Open fills the buffer, picks a
 * decoder from the first bytes and leaves them there; Read hands over to that decoder, which gets
 * more bytes through Fill whenever m_pos reaches m_end. Those two positions are shared by all the
 * decoders, so a character may straddle two chunks. Without a successful Open, Read just reports
 * End.
 */
#include "base/xml/xml_char_reader.h"

#include "base/files/pak_interface.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace Tulo {

namespace {
constexpr std::size_t k_chunk = 16 * 1024;
constexpr std::size_t k_least_chunk = 4;  // room for a byte-order mark and a pair of units

bool is_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

// An earlier file is closed first, so one reader can serve several files in turn. An empty file
// opens successfully: the peek finds nothing, the encoding falls to EightBit and the first Read
// reports End.
bool XMLCharReader::Open(const std::string& name)
{
    Close();
    kovra::PakInterfaceBase& layer = kovra::pak_interface();
    m_file = layer.open(name.c_str(), "rb");
    if (!m_file)
        return false;
    // Set before the seeks, since Close needs the layer to release m_file when rewinding fails.
    m_layer = &layer;
    // A small file (most are) gets a buffer of its own size; the size is only a hint.
    std::size_t capacity = k_chunk;
    if (layer.seek(m_file, 0, 2) == 0) {
        const std::int64_t size = layer.tell(m_file);
        if (size >= 0 && static_cast<std::uint64_t>(size) < k_chunk)
            capacity = std::max<std::size_t>(static_cast<std::size_t>(size), k_least_chunk);
        if (layer.seek(m_file, 0, 0) != 0) {
            Close();
            return false;
        }
    }
    if (!m_buffer || m_capacity != capacity)
        m_buffer = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    m_capacity = capacity;
    m_pos = m_end = 0;
    m_first_char = true;
    m_swap_bytes = false;
    m_ended = false;

    // Peek at the first bytes: they stay in the buffer and are read again by the decoder.
    while (m_end < 3 && Fill()) {
    }
    const unsigned char* b = m_buffer.get();
    // m_end is tested first because a shorter file leaves these bytes of the buffer unset.
    if (m_end >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        m_encoding = XMLEncoding::Utf16;
    else if (m_end >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        m_encoding = XMLEncoding::Utf8;
    else
        m_encoding = XMLEncoding::EightBit;
    return true;
}

// A repeated call does nothing more, so Open and the destructor need not check. The buffer stays
// for the next file.
void XMLCharReader::Close()
{
    if (m_file)
        m_layer->close(m_file);
    m_file = nullptr;
    m_layer = nullptr;
    m_pos = m_end = 0;
}

// Appends the next chunk after what is still unread; false when nothing more came.
bool XMLCharReader::Fill()
{
    if (!m_file)
        return false;
    // Restarts at the front only when nothing is unread; during the peek each call therefore adds
    // after the bytes already there.
    if (m_pos == m_end)
        m_pos = m_end = 0;
    if (m_end == m_capacity)
        return false;
    const std::size_t got = m_layer->read(m_buffer.get() + m_end, 1, m_capacity - m_end, m_file);
    m_end += got;
    return got > 0;
}

std::size_t XMLCharReader::Read(char16_t* out, std::size_t capacity, Result& stop)
{
    assert(capacity >= 2);  // room for a surrogate pair
    switch (m_encoding) {
    case XMLEncoding::EightBit: return ReadEightBit(out, capacity, stop);
    case XMLEncoding::Utf8: return ReadUtf8(out, capacity, stop);
    case XMLEncoding::Utf16: return ReadUtf16(out, capacity, stop);
    }
    stop = Result::End;
    return 0;
}

// Fills all the room, one unit per byte: 0xE0 becomes U+00E0, not a code-page letter. Data ending
// exactly at the capacity still gives Char; the next call returns 0 with End.
std::size_t XMLCharReader::ReadEightBit(char16_t* out, std::size_t capacity, Result& stop)
{
    std::size_t n = 0;
    while (n < capacity) {
        if (m_pos == m_end && !Fill()) {
            stop = Result::End;
            return n;
        }
        const std::size_t count = std::min(capacity - n, m_end - m_pos);
        const unsigned char* bytes = m_buffer.get() + m_pos;
        for (std::size_t i = 0; i < count; ++i)
            out[n + i] = bytes[i];
        n += count;
        m_pos += count;
    }
    stop = Result::Char;
    return n;
}

std::size_t XMLCharReader::ReadUtf8(char16_t* out, std::size_t capacity, Result& stop)
{
    std::size_t n = 0;
    while (n + 2 <= capacity) {
        if (m_pos == m_end && !Fill()) {
            stop = Result::End;
            return n;
        }
        // Plain ASCII needs no decoding: copy the run as it stands.
        const unsigned char* bytes = m_buffer.get();
        // Bounds the run by both the bytes at hand and the room left, as each ASCII byte makes one
        // unit.
        const std::size_t limit = std::min(m_end, m_pos + (capacity - n));
        std::size_t pos = m_pos;
        for (std::uint64_t word = 0; pos + 8 <= limit; pos += 8, n += 8) {
            std::memcpy(&word, bytes + pos, 8);
            if (word & 0x8080808080808080u)
                break;  // a byte of a longer sequence among these eight
            for (std::size_t i = 0; i < 8; ++i)
                out[n + i] = bytes[pos + i];
        }
        while (pos < limit && bytes[pos] < 0x80)
            out[n++] = bytes[pos++];
        // Stored before decoding, because NextByte goes on from m_pos and may refill the buffer.
        m_pos = pos;
        if (pos == limit)
            continue;
        if (n + 2 > capacity)
            break;  // the next character might need two units
        std::size_t count = 0;
        if (DecodeUtf8Sequence(bytes[m_pos++], out + n, count) == Result::Illegal) {
            stop = Result::Illegal;
            return n;
        }
        n += count;
    }
    stop = Result::Char;
    return n;
}

// Each continuation byte adds six bits below those gathered so far: for E2 82 AC the code goes
// from 2 to 0x82 to 0x20AC. A byte that breaks the sequence is already consumed.
XMLCharReader::Result XMLCharReader::DecodeUtf8Sequence(int lead, char16_t* out, std::size_t& count)
{
    count = 0;
    if (lead < 0xC0 || lead >= 0xFC)
        return Result::Illegal;
    const int extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : 4;
    char32_t code = static_cast<char32_t>(lead & (0x3F >> extra));
    int second = 0;
    for (int i = 0; i < extra; ++i) {
        const int next = NextByte();
        if (next < 0 || (next & 0xC0) != 0x80)
            return Result::Illegal;
        if (i == 0)
            second = next;
        code = (code << 6) | static_cast<char32_t>(next & 0x3F);
    }
    // The highest payload bits are all zero, so a shorter form would hold the code: E0 80 AF
    // spells U+002F in three bytes.
    const bool overlong = (extra == 1 && (lead & 0x3E) == 0)
        || (extra == 2 && (lead & 0x1F) == 0 && (second & 0x20) == 0)
        || (extra == 3 && (lead & 0x0F) == 0 && (second & 0x30) == 0)
        || (extra == 4 && (lead & 0x07) == 0 && (second & 0x38) == 0);
    if (overlong || is_surrogate(code) || code == 0xFFFE || code == 0xFFFF)
        return Result::Illegal;
    // Once the flag is cleared, a later U+FEFF is kept as a character.
    if (m_first_char && code == 0xFEFF) {
        m_first_char = false;  // the mark itself
        return Result::Char;
    }
    if (code <= 0xFFFF) {
        out[count++] = static_cast<char16_t>(code);
    } else if (code <= 0x10FFFF) {
        // U+1F600 becomes 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
        code -= 0x10000;
        out[count++] = static_cast<char16_t>(0xD800 + (code >> 10));
        out[count++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        out[count++] = 0xFFFD;  // a 5-byte form beyond Unicode: no 16-bit form exists
    }
    return Result::Char;
}

bool XMLCharReader::ReadUnit(char16_t& unit)
{
    const int low = NextByte();
    if (low < 0)
        return false;
    const int high = NextByte();
    if (high < 0)
        return false;
    unit = m_swap_bytes ? static_cast<char16_t>((low << 8) | high) : static_cast<char16_t>((high << 8) | low);
    return true;
}

std::size_t XMLCharReader::ReadUtf16(char16_t* out, std::size_t capacity, Result& stop)
{
    std::size_t n = 0;
    stop = Result::End;
    while (n + 2 <= capacity) {
        char16_t c = 0;
        if (m_ended || !ReadUnit(c))
            return n;
        if (m_first_char) {
            m_first_char = false;
            if (c == 0xFEFF || c == 0xFFFE) {
                // The bytes FE FF, taken low byte first, come out as 0xFFFE, which shows that
                // later units need swapping. The next unit then takes the mark's place.
                m_swap_bytes = c == 0xFFFE;
                if (!ReadUnit(c))
                    return n;
            }
        }
        if (is_surrogate(c)) {
            char16_t low = 0;
            if (!ReadUnit(low) || !is_low_surrogate(low)) {
                // Without the flag the next call would resume with the bytes that follow.
                m_ended = true;
                return n;
            }
            out[n++] = c;
            c = low;
        }
        out[n++] = c;
    }
    stop = Result::Char;
    return n;
}

}  // namespace Tulo
