/*
 * Converts text between Windows-1251, UTF-16 and UTF-8, with UTF-16 as the form in the middle. The
 * single-character functions share one table for the upper 128 bytes, and the string functions
 * apply them unit by unit. The two UTF-8 directions work on whole code points, joining or
 * splitting surrogate pairs. Bad input never stops a conversion: it leaves U+FFFD in Unicode
 * output and '?' in Windows-1251 output.
 */
#include "platform/text.h"

#include <array>

namespace platform {

namespace {
// Windows-1251 bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> k_upper_half = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

constexpr char16_t k_replacement = 0xFFFD;

// Expects a code point already checked by the caller. The lead byte carries the length and the top
// bits, and each later byte carries six more: U+0416 gives 0xC0 | 0x10 = D0, then 0x80 | 0x16 =
// 96.
void put_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Above U+FFFF the 20 bits left after subtracting 0x10000 are split in two halves: U+1F600 leaves
// 0xF600, which gives D83D and DE00.
void put_utf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}
}  // namespace

char16_t ansi_char_to_utf16(char c)
{
    // A plain char may be signed, so without the cast bytes from 0x80 up would be negative and
    // miss the table.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
        return byte;
    const char16_t u = k_upper_half[byte - 0x80];
    // Zero marks the unassigned byte in the table.
    return u ? u : k_replacement;
}

char utf16_char_to_ansi(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // A search for zero never gets here, since the test above returns it, so the table's empty
    // slot can't match.
    for (std::size_t i = 0; i < k_upper_half.size(); ++i)
        if (k_upper_half[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::u16string ansi_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += ansi_char_to_utf16(c);
    return out;
}

std::string utf16_to_ansi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out += utf16_char_to_ansi(c);
    return out;
}

std::string utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of i keeps
            // the low half from being read again as unpaired.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = k_replacement;
        }
        put_utf8(out, cp);
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes that follow the lead, told from its top bits; -1 for a byte that
        // can't start a character, such as a stray 0x82 or 0xFF.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out += k_replacement;
            ++i;
            continue;
        }
        // The mask keeps the lead's own data bits: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        // The last byte of the sequence must lie inside the text, or the loop below would read
        // past its end.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cont & 0x3F);
        }
        // Smallest code point that needs each length. C0 AF decodes to 0x2F, below 0x80, so it is
        // refused as overlong.
        const char32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < min_for_length[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out += k_replacement;
            // Skips the lead alone, so that a good character right after a broken sequence is
            // kept: E2 followed by 'A' gives U+FFFD and 'A'.
            ++i;
            continue;
        }
        put_utf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string ansi_to_utf8(std::string_view text)
{
    return utf16_to_utf8(ansi_to_utf16(text));
}

// A character above U+FFFF is a surrogate pair by the second step, so it comes out as two '?'.
std::string utf8_to_ansi(std::string_view text)
{
    return utf16_to_ansi(utf8_to_utf16(text));
}

}  // namespace platform
