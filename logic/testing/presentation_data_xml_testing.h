#pragma once
// Test helpers for the object-file records: an attribute reader over XML text, and a written
// node tree read back through a real file, as the game would read it.

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace kovra::game::logic::testing {

// Keys of the reader leave out the document element: "<doc><a x='1'/></doc>" gives "a/@x".
inline corvel::XmlAttributesReader reader_of(std::string_view xml_text)
{
    const platform::testing::TempDir dir;
    corvel::XmlAttributesReader reader;
    EXPECT_TRUE(reader.load(dir.write("objects.xml", xml_text).string()));
    return reader;
}

// A document element to write records into, and reading it back from a file.
struct WrittenDocument {
    std::shared_ptr<corvel::xml::Node> root = std::make_shared<corvel::xml::Node>("doc");

    [[nodiscard]] std::string text() const
    {
        const platform::testing::TempDir dir;
        corvel::xml::XmlNodeReader writer;
        writer.nodes().push_back(root);
        const auto file = dir / "written.xml";
        EXPECT_TRUE(writer.write_document(file.string()));
        return platform::testing::TempDir::read(file);
    }
    [[nodiscard]] corvel::XmlAttributesReader reread() const { return reader_of(text()); }
};

}  // namespace kovra::game::logic::testing
