/*
 * Converts, trims, searches and decodes text without asking the C locale. The functions keep no
 * state and return new values, so callers may use them in any order. Case mapping goes character
 * by character and never changes the length. Entity decoding is a single pass that tries a table
 * of names and then a numeric parser, and writes UTF-16.
 */
#include "framework/util/text_utils.h"

#include "platform/text.h"
#include "platform/ascii_case.h"

#include <cstring>
#include <string_view>

namespace Tulo {

namespace {
// Tab to carriage return are the adjacent codes 9 to 13. Unlike std::isspace, this takes bytes
// above 127 without undefined behaviour where char is signed.
bool is_c_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Each range lies at a fixed distance from its capitals: U+044F minus 20 hex is U+042F, U+0451
// minus 50 hex is U+0401. U+00FF stays, because its capital lies outside Latin-1.
char16_t upper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= 0x430 && c <= 0x44F)  // а..я
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)  // ѐ..џ
        return static_cast<char16_t>(c - 0x50);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)  // Latin-1 à..þ except ÷
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// The character of a numeric reference ("#65", "#x41"), or 0 when it names none.
char32_t numeric_reference(std::u16string_view name)
{
    if (name.size() < 2 || name[0] != u'#')
        return 0;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const std::u16string_view digits = name.substr(hex ? 2 : 1);
    // Eight hex digits reach at most FFFFFFFF, so the sum below cannot wrap in 32 bits. Leading
    // zeros count towards the eight.
    if (digits.empty() || digits.size() > 8)
        return 0;
    char32_t value = 0;
    for (char16_t c : digits) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return 0;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    // Surrogate halves are no characters by themselves, and letting one through would put broken
    // UTF-16 into the result.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}
}  // namespace

std::u16string UpperCase(const std::u16string& text)
{
    std::u16string out = text;
    for (char16_t& c : out)
        c = upper(c);
    return out;
}

std::string LowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = platform::ascii_lower(c);
    return out;
}

std::string UpperCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = platform::ascii_upper(c);
    return out;
}

std::u16string Widen(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    // Without the cast a signed char E9 would be sign-extended to FFE9 instead of 00E9.
    for (char c : text)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

std::string Narrow(const std::u16string& text)
{
    return platform::utf16_to_ansi(text);
}

std::string TrimSpaces(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_c_space(text[begin]))
        ++begin;
    // For text of spaces alone begin has already reached end, so this loop does not run and the
    // result is empty.
    while (end > begin && is_c_space(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::u16string DecodeXmlEntities(const std::u16string& text)
{
    static constexpr struct { std::u16string_view name; char16_t c; } kNamed[] = {
        {u"lt", u'<'}, {u"amp", u'&'}, {u"gt", u'>'}, {u"quot", u'"'},
        {u"apos", u'\''}, {u"nbsp", u' '}, {u"cr", u'\n'},
    };
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Searching starts after the "&", and decoded characters are not read again: "&amp;lt;"
        // gives "&lt;", not "<".
        const std::size_t semicolon = text[i] == u'&' ? text.find(u';', i + 1) : std::u16string::npos;
        if (semicolon == std::u16string::npos) {
            out.push_back(text[i++]);
            continue;
        }
        const std::u16string_view name(text.data() + i + 1, semicolon - i - 1);
        i = semicolon + 1;
        // Stays "&" when neither the table nor the number parser knows the name. Names are
        // compared with case, so "LT" is unknown.
        char32_t decoded = u'&';
        for (const auto& entity : kNamed)
            if (entity.name == name)
                decoded = entity.c;
        // Zero means no number was found, so "&#0;" also ends as "&".
        if (const char32_t numeric = numeric_reference(name))
            decoded = numeric;
        // Above FFFF two units are needed. For 1F600 the remainder is F600: its upper bits 3D give
        // D83D, its lower ten bits 200 give DE00.
        if (decoded > 0xFFFF) {
            decoded -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (decoded >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (decoded & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(decoded));
        }
    }
    return out;
}

int FindIgnoringCase(const char* text, const char* pattern)
{
    if (!text || !pattern || !*text)
        return -1;
    const std::size_t text_length = std::strlen(text);
    const std::size_t pattern_length = std::strlen(pattern);
    // Written as a sum because text_length - pattern_length would wrap round for a pattern longer
    // than the text.
    for (std::size_t at = 0; at + pattern_length <= text_length; ++at) {
        std::size_t k = 0;
        while (k < pattern_length && platform::ascii_lower(text[at + k]) == platform::ascii_lower(pattern[k]))
            ++k;
        if (k == pattern_length)
            return static_cast<int>(at);
    }
    return -1;
}

}  // namespace Tulo
