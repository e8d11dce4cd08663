#pragma once
// The element paths of an XML file as the game's reader sees them ("/menu/objs/t_fish", ...),
// for tests that hold data files to the elements other files or the code expect.

#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovra::testing {

inline std::set<std::string> xml_element_paths(const std::string& file)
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

}  // namespace kovra::testing
