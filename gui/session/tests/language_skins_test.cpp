// The demo data's language skins hold the same elements: a screen laid out only in the English
// skin stops the Russian game (its layout is read as it opens). Texts live in the language files;
// the skins differ only in values.

#include "gui/testing/xml_element_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kovra::game::gui {
namespace {

TEST(LanguageSkins, EveryLanguageSkinHoldsTheElementsOfTheEnglishOne)
{
    const std::string data = KOVRA_GUI_SOURCE_DATA_DIR;
    const std::set<std::string> english = kovra::testing::xml_element_paths(data + "/skin_en.xml");
    ASSERT_FALSE(english.empty());
    for (const char* language : {"ru"}) {
        const std::set<std::string> other = kovra::testing::xml_element_paths(data + "/skin_" + language + ".xml");
        for (const std::string& path : english)
            EXPECT_TRUE(other.contains(path)) << "skin_" << language << ".xml lacks " << path;
    }
}

// The image fonts hold printable ASCII and the Cyrillic letters (see fontmaker); a text of the
// language files with any other character shows a gap where a player expects a letter (the
// Russian fisherman's note was written with guillemets the fonts do not have).
bool font_has(char32_t c)
{
    return (c >= 0x20 && c < 0x7F) || c == 0x0401 || (c >= 0x0410 && c <= 0x044F) || c == 0x0451 || c == '\n' ||
           c == '\r' || c == '\t';
}

TEST(LanguageSkins, EveryTextOfTheLanguageFilesIsInTheGamesFonts)
{
    const std::string data = KOVRA_GUI_SOURCE_DATA_DIR;
    for (const char* language : {"en", "ru"}) {
        std::ifstream file(data + "/" + language + ".xml", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << language << ".xml";
        int line = 1;
        for (std::size_t i = 0; i < text.size();) {
            // UTF-8 decoded by hand: one code point from its lead byte and continuation bytes.
            const auto lead = static_cast<unsigned char>(text[i]);
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? lead : lead & (0x7F >> length);
            for (int k = 1; k < length && i + k < text.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            EXPECT_TRUE(font_has(c)) << language << ".xml line " << line << ": U+" << std::hex
                                     << static_cast<unsigned>(c) << std::dec;
            line += c == '\n';
            i += length;
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
