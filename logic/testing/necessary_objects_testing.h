#pragma once
// Shared helpers of the task generator tests: an XML tree read from a string, and an object
// stream round trip of one or more shared generators written into one stream.

#include "base/io/mem_buf.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/ptr_ref_io.h"
#include "base/xml/xml_node_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

// The tree of an XML text, read the way level descriptions are read.
inline corvel::xml::XmlNodeReader xml_tree(const std::string& text)
{
    const platform::testing::TempDir dir;
    corvel::xml::XmlNodeReader reader;
    EXPECT_TRUE(reader.load(dir.write("level.xml", text).string()));
    return reader;
}

// Where a level description holds its generator's settings, and a description holding the given
// generator elements there.
inline constexpr const char* necessary_objects_path = "root/level/play_params/necessary_objects";

inline corvel::xml::XmlNodeReader level_with(const std::string& necessary_objects)
{
    return xml_tree("<root><level><play_params>" + necessary_objects + "</play_params></level></root>");
}

// Writes every pointer as a shared reference into one stream and reads them back in order.
template <class T>
std::vector<std::shared_ptr<T>> shared_round_trip(const std::vector<std::shared_ptr<T>>& written)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    for (const auto& object : written)
        io::write_shared(out, object);
    EXPECT_TRUE(out);
    io::IStream in(&buffer);
    EXPECT_TRUE(in.seekg(0));
    in.read_header();
    std::vector<std::shared_ptr<T>> read(written.size());
    for (auto& object : read)
        io::read_shared(in, object);
    EXPECT_TRUE(in);
    return read;
}

}  // namespace kovra::game::logic::testing
