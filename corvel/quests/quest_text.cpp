/*
 * Converts quest texts between byte strings and 16-bit text, with 16-bit text as the step between
 * ANSI and UTF-8.
 */
#include "corvel/quests/quest_text.h"

#include "base/text/code_page.h"

namespace kovra::corvel::quests {

std::u16string ansi_to_wide(std::string_view text)
{
    std::u16string wide;
    multibyte_to_wide(text.data(), text.size(), wide);
    return wide;
}

std::string wide_to_utf8(std::u16string_view text)
{
    std::string utf8;
    wide_to_multibyte(text.data(), text.size(), utf8, kUtf8CodePage);
    return utf8;
}

std::string ansi_to_utf8(std::string_view text)
{
    // The temporary wide string outlives the call, so the view of it stays valid.
    return wide_to_utf8(ansi_to_wide(text));
}

}  // namespace kovra::corvel::quests
