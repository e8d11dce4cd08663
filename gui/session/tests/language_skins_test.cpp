// The demo data's language skins hold the same elements: a screen laid out only in the English
// skin stops the Russian game (its layout is read as it opens). Texts live in the language files;
// the skins differ only in values.

#include "gui/testing/xml_element_paths.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kovra::game::gui
