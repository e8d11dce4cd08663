#pragma once
// A settings table from XML text, for tests: written to a temporary file and loaded.

#include "base/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kovra::minigames::testing {

inline corvel::XmlAttributesReader table_from(const std::string& xml, const std::string& name = "table.xml")
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    corvel::XmlAttributesReader reader;
    EXPECT_TRUE(reader.load(path)) << xml;
    return reader;
}

}  // namespace kovra::minigames::testing
