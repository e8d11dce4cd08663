#pragma once
// A settings table from XML text, for tests: written to a file of the test's own and loaded.

#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::minigames::testing {

// The file lives in a fresh folder removed once the table is read, so tests run side by side
// (from one checkout or several) never read one another's tables and leave nothing behind.
inline corvel::XmlAttributesReader table_from(const std::string& xml)
{
    const platform::testing::TempDir folder;
    const std::string path = folder.write("table.xml", xml).string();
    corvel::XmlAttributesReader reader;
    EXPECT_TRUE(reader.load(path)) << xml;
    return reader;
}

}  // namespace kovra::minigames::testing
