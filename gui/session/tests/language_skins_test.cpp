// The demo data's language skins hold the same elements: a screen laid out only in the English
// skin stops the Russian game (its layout is read as it opens). Texts live in the language files;
// the skins differ only in values.

#include "base/xml_node.h"
#include "base/xml_node_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovra::game::gui {
namespace {

std::set<std::string> element_paths(const std::string& file)
{
    corvel::xml::XmlNodeReader reader;
    EXPECT_TRUE(reader.load(file)) << file;
    std::set<std::string> paths;
    const auto walk = [&paths](const auto& self, const corvel::xml::Node& node, const std::string& path) -> void {
        const std::string here = path + "/" + node.name();
        paths.insert(here);
        for (const auto& child : node.children())
            self(self, *child, here);
    };
    for (const auto& node : reader.nodes())
        walk(walk, *node, "");
    return paths;
}

TEST(LanguageSkins, EveryLanguageSkinHoldsTheElementsOfTheEnglishOne)
{
    const std::string data = KOVRA_GUI_SOURCE_DATA_DIR;
    const std::set<std::string> english = element_paths(data + "/skin_en.xml");
    ASSERT_FALSE(english.empty());
    for (const char* language : {"ru"}) {
        const std::set<std::string> other = element_paths(data + "/skin_" + language + ".xml");
        for (const std::string& path : english)
            EXPECT_TRUE(other.contains(path)) << "skin_" << language << ".xml lacks " << path;
    }
}

}  // namespace
}  // namespace kovra::game::gui
