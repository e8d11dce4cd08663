/*
 * Lists real folders through DirectoryIterator and checks which entries a pattern and a filter let
 * through, in what order, and what each entry carries. In the filter, bit 0x1 admits folders and
 * 0x2 files.
 */
#include "base/files/directory_iterator.h"

#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

using kovra::DirectoryIterator;
using platform::testing::TempDir;

// The result is left unsorted on purpose of the comparison: the expected lists also fix the order,
// in which "Two.XML" comes before "one.xml" because capitals sort first.
std::vector<std::string> names(const std::string& pattern, std::uint32_t filter)
{
    std::vector<std::string> found;
    const DirectoryIterator listing(pattern, filter);
    for (auto position = listing.begin(); position != listing.end(); ++position)
        found.push_back((*position).file_name);
    return found;
}

TEST(DirectoryIterator, FiltersFoldersAndFiles)
{
    const TempDir dir;
    dir.write("one.xml", "1");
    dir.write("Two.XML", "2");
    dir.write("three.txt", "3");
    std::filesystem::create_directories(dir / "sub");
    const std::string folder = dir.path().string();
    // Patterns ignore case, and the folder may end in either slash. "." and ".." count as folders.
    // A missing folder gives an empty list, just like a pattern without matches or a filter
    // without bits.
    const struct {
        const char* pattern;
        std::uint32_t filter;
        std::vector<std::string> expect;
    } cases[] = {
        {"/*.xml", 0x2, {"Two.XML", "one.xml"}},
        {"\\*.*", 0x2, {"Two.XML", "one.xml", "three.txt"}},
        {"/*", 0x1, {".", "..", "sub"}},
        {"/*", 0x3, {".", "..", "Two.XML", "one.xml", "sub", "three.txt"}},
        {"/*.dat", 0x3, {}},
        {"/missing/*", 0x3, {}},
        {"/*", 0x0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(names(folder + c.pattern, c.filter), c.expect);
    }
}

TEST(DirectoryIterator, EntriesCarryFolderAndAttributes)
{
    const TempDir dir;
    dir.write("levels/a.xml", "1");
    dir.write("levels/.b.xml", "2");
    const std::string pattern = (dir / "LEVELS").string() + "\\*.xml";
    std::vector<kovra::DirectoryEntry> entries;
    // The loop keeps the temporary iterator alive until it ends; the entries are copied because
    // they are examined afterwards.
    for (const kovra::DirectoryEntry& entry : DirectoryIterator(pattern, 0x2))
        entries.push_back(entry);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].file_name, ".b.xml");
    // Attribute bits are not filter bits: both entries are files and carry 0x1, and the leading
    // dot adds 0x2.
    EXPECT_EQ(entries[0].attributes, 0x3u);
    EXPECT_EQ(entries[1].attributes, 0x1u);
    // The folder is given back as the caller spelled it, not as it is on disk, and the full path
    // is joined with "/" although the pattern used a backslash.
    EXPECT_EQ(entries[1].folder, (dir / "LEVELS").string());
    EXPECT_EQ(entries[1].full_path(), (dir / "LEVELS").string() + "/a.xml");

    bool root_has_tmp = false;
    // In the root folder the joined path must not begin with two slashes.
    for (const kovra::DirectoryEntry& entry : DirectoryIterator("/*", 0x1))
        root_has_tmp = root_has_tmp || entry.full_path() == "/tmp";
    EXPECT_TRUE(root_has_tmp);

    const DirectoryIterator nothing((dir / "levels/*.png").string(), 0x2);
    EXPECT_FALSE(nothing.begin() != nothing.end());
}

}  // namespace
