/*
 * Converts between 16-bit and 8-bit text by choosing the platform routine for the code page, then
 * reports the result's length as an int. The zero-terminated form only measures its text and
 * passes it on.
 */
#include "base/text/code_page.h"

#include "platform/text.h"

#include <limits>

namespace kovra {

namespace {
int length_of(std::size_t size)
{
    // A length beyond int also gives -1, but by then the result has been filled.
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(size);
}
}  // namespace

int wide_to_multibyte(const char16_t* text, std::size_t count, std::string& result, unsigned code_page)
{
    // A null text counts as empty whatever the count says.
    const std::u16string_view wide = text ? std::u16string_view(text, count) : std::u16string_view();
    if (code_page == kAnsiCodePage || code_page == 1251)
        result = platform::utf16_to_ansi(wide);
    else if (code_page == kUtf8CodePage)
        result = platform::utf16_to_utf8(wide);
    else
        return -1;
    // Counts bytes, not characters: U+0416 gives 1 in Windows-1251 and 2 in UTF-8.
    return length_of(result.size());
}

int wide_to_multibyte(const char16_t* text, std::string& result, unsigned code_page)
{
    const std::size_t count = text ? std::char_traits<char16_t>::length(text) : 0;
    return wide_to_multibyte(text, count, result, code_page);
}

int multibyte_to_wide(const char* text, std::size_t count, std::u16string& result)
{
    result = platform::ansi_to_utf16(text ? std::string_view(text, count) : std::string_view());
    return length_of(result.size());
}

}  // namespace kovra
