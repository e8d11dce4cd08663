#pragma once
// A settings table from XML text, for tests: written to a temporary file and loaded.

#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kovra::minigames::testing {

// The file is named after the running test and the call, so that tests run side by side (one
// process each) never read one another's tables.
inline corvel::XmlAttributesReader table_from(const std::string& xml)
{
    static int calls = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "table";
    const std::string path = ::testing::TempDir() + name + "." + std::to_string(++calls) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    corvel::XmlAttributesReader reader;
    EXPECT_TRUE(reader.load(path)) << xml;
    return reader;
}

}  // namespace kovra::minigames::testing
