/*
 * Turns the bytes of a file into 16-bit units through one chunk buffer. Open reads far enough to
 * see a byte-order mark and picks the decoder from it; Next then pulls bytes through NextByte,
 * which refills the buffer when it runs dry. A character that needs two units leaves the second in
 * m_pending, and Next hands that out before it decodes anything more.
 */
#include "base/xml_char_reader.h"

#include "base/pak_interface.h"

namespace Tulo {

namespace {
constexpr std::size_t k_chunk = 64 * 1024;

bool is_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

bool XMLCharReader::Open(const std::string& name)
{
    Close();
    kovra::PakInterfaceBase& layer = kovra::pak_interface();
    m_file = layer.open(name.c_str(), "rb");
    if (!m_file)
        return false;
    // Set only once the open has succeeded, because Close must give the file back to the layer
    // that opened it.
    m_layer = &layer;
    m_buffer.resize(k_chunk);
    m_pos = m_end = 0;
    m_first_char = true;
    m_swap_bytes = false;
    m_ended = false;
    m_has_pending = false;

    // Peek at the first bytes: they stay in the buffer and are read again by the decoder.
    while (m_end < 3 && Fill()) {
    }
    const unsigned char* b = m_buffer.data();
    if (m_end >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        m_encoding = XMLEncoding::Utf16;
    else if (m_end >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        m_encoding = XMLEncoding::Utf8;
    else
        m_encoding = XMLEncoding::EightBit;
    return true;
}

void XMLCharReader::Close()
{
    if (m_file)
        m_layer->close(m_file);
    m_file = nullptr;
    m_layer = nullptr;
    m_pos = m_end = 0;
    m_has_pending = false;
}

// Appends the next chunk after what is still unread; false when nothing more came.
bool XMLCharReader::Fill()
{
    if (!m_file)
        return false;
    // With no unread bytes the next read starts at the front; otherwise, as in Open, it goes
    // behind them.
    if (m_pos == m_end)
        m_pos = m_end = 0;
    if (m_end == m_buffer.size())
        return false;
    const std::size_t got = m_layer->read(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
    m_end += got;
    return got > 0;
}

// Gives one unit, or splits a code above U+FFFF: U+1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D give 0xD83D now and whose low ten bits 0x200 give 0xDE00 for the next call.
void XMLCharReader::Deliver(char32_t code_point, char16_t& c)
{
    if (code_point <= 0xFFFF) {
        c = static_cast<char16_t>(code_point);
    } else if (code_point <= 0x10FFFF) {
        code_point -= 0x10000;
        c = static_cast<char16_t>(0xD800 + (code_point >> 10));
        m_pending = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
        m_has_pending = true;
    } else {
        c = 0xFFFD;  // a 5-byte form beyond Unicode: no 16-bit form exists
    }
}

XMLCharReader::Result XMLCharReader::NextUtf8(char16_t& c)
{
    for (;;) {
        const int lead = NextByte();
        if (lead < 0)
            return Result::End;
        if (lead < 0x80) {
            c = static_cast<char16_t>(lead);
            return Result::Char;
        }
        if (lead < 0xC0 || lead >= 0xFC)
            return Result::Illegal;
        // Counts the bytes that follow the lead. For E2 82 AC count is 2, the mask leaves 2 of the
        // lead, and the loop builds 0x82 and then 0x20AC.
        const int count = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : 4;
        char32_t code = static_cast<char32_t>(lead & (0x3F >> count));
        int second = 0;
        for (int i = 0; i < count; ++i) {
            const int next = NextByte();
            if (next < 0 || (next & 0xC0) != 0x80)
                return Result::Illegal;
            if (i == 0)
                second = next;
            code = (code << 6) | static_cast<char32_t>(next & 0x3F);
        }
        // A code written with more bytes than it needs is refused; C0 AF would otherwise pass as
        // "/".
        const bool overlong = (count == 1 && (lead & 0x3E) == 0)
            || (count == 2 && (lead & 0x1F) == 0 && (second & 0x20) == 0)
            || (count == 3 && (lead & 0x0F) == 0 && (second & 0x30) == 0)
            || (count == 4 && (lead & 0x07) == 0 && (second & 0x38) == 0);
        if (overlong || is_surrogate(code) || code == 0xFFFE || code == 0xFFFF)
            return Result::Illegal;
        if (m_first_char && code == 0xFEFF) {
            m_first_char = false;  // the mark itself
            continue;
        }
        Deliver(code, c);
        return Result::Char;
    }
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

XMLCharReader::Result XMLCharReader::NextUtf16(char16_t& c)
{
    if (m_ended || !ReadUnit(c))
        return Result::End;
    if (m_first_char) {
        m_first_char = false;
        // The mark is read low byte first, as m_swap_bytes is still false: FE FF shows up as
        // 0xFFFE, which means that the later units need swapping.
        if (c == 0xFEFF || c == 0xFFFE) {
            m_swap_bytes = c == 0xFFFE;
            if (!ReadUnit(c))
                return Result::End;
        }
    }
    if (is_surrogate(c)) {
        // Both halves are read before the first is handed out, so a broken pair yields neither.
        if (!ReadUnit(m_pending) || !is_low_surrogate(m_pending)) {
            m_ended = true;
            return Result::End;
        }
        m_has_pending = true;
    }
    return Result::Char;
}

}  // namespace Tulo
