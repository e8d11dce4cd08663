/*
 * Converts parser output to 8-bit text and replaces characters that have a meaning in markup by
 * entities, with one template serving both character widths.
 */
#include "base/xml/xml_text.h"

#include "platform/text.h"

namespace kovra::corvel::xml {

namespace {
// Works one character at a time, so "a<b" gives "a&lt;b" and an "&" already in the text becomes
// "&amp;". The entity names are plain ASCII, which makes the cast valid for either width.
template <class Char>
std::basic_string<Char> escape_any(std::basic_string_view<Char> text)
{
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (const Char c : text) {
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '"': entity = "&quot;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '\'': entity = "&apos;"; break;
        case '\n': entity = "&cr;"; break;
        default: break;
        }
        if (!entity) {
            out += c;
            continue;
        }
        for (; *entity; ++entity)
            out += static_cast<Char>(*entity);
    }
    return out;
}
}  // namespace

std::string to_ansi(std::u16string_view text, Tulo::XMLEncoding source)
{
    if (source != Tulo::XMLEncoding::EightBit)
        return platform::utf16_to_ansi(text);
    std::string out;
    out.reserve(text.size());
    // Code 0xE0 goes back to byte 0xE0 without a table; only codes above 0xFF need converting.
    for (const char16_t c : text)
        out += c <= 0xFF ? static_cast<char>(c) : platform::utf16_char_to_ansi(c);
    return out;
}

std::u16string escape(std::u16string_view text)
{
    return escape_any(text);
}

std::string escape(std::string_view text)
{
    return escape_any(text);
}

}  // namespace kovra::corvel::xml
