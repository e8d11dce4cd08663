/*
 * Checks how paths are split, joined and searched, and what the process reports about its own
 * program and folders. The path functions work on text alone and accept both slash and backslash,
 * so they are tested with tables of cases. The process checks depend on the running test program
 * and its environment.
 */
#include "base/process_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessPaths, SplitPath)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\Games\\x\\game.exe", "C:\\Games\\x", "game", ".exe"},
        {"readme", "", "readme", ""},
        {"a.b\\c", "a.b", "c", ""},
        {"/usr/bin/game", "/usr/bin", "game", ""},
        {"data/level.tar.gz", "data", "level.tar", ".gz"},
        {"saves/.hidden", "saves", "", ".hidden"},
        {"folder/", "folder", "", ""},
        {"/x", "", "x", ""},
        {"", "", "", ""},
    };
    // The folder ends before the last separator of either kind, and the extension starts at the
    // last dot after it. So the dot in "a.b\\c" belongs to the folder, and ".hidden" is all
    // extension with an empty name. "/x" gives an empty folder, so the leading slash is not kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const kovra::PathParts parts = kovra::split_path(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

TEST(ProcessPaths, JoinPathKeepsAGivenSeparator)
{
    const struct {
        const char* folder;
        const char* name;
        const char* extension;
        const char* path;
    } cases[] = {
        {"data", "a", ".xml", "data/a.xml"},
        {"data\\", "a", ".xml", "data\\a.xml"},
        {"data/", "a", "", "data/a"},
        {"", "a", ".xml", "a.xml"},
        {"/", "etc", "", "/etc"},
    };
    // A slash is added only when the folder is not empty and does not end in a separator already.
    for (const auto& c : cases)
        EXPECT_EQ(kovra::join_path(c.folder, c.name, c.extension), c.path) << c.folder;
}

TEST(ProcessPaths, FindLastOf)
{
    EXPECT_EQ(kovra::find_last_of("a/b\\c", "\\/"), 3);
    // The third argument is an end that is itself excluded: the backslash at 3 no longer counts,
    // so the slash at 1 is found.
    EXPECT_EQ(kovra::find_last_of("a/b\\c", "\\/", 3), 1);
    EXPECT_EQ(kovra::find_last_of("abc", "/"), -1);
    EXPECT_EQ(kovra::find_last_of("", "/"), -1);
}

TEST(ProcessPaths, ProgramBaseFileName)
{
    const std::string program = kovra::module_file_path();
    ASSERT_FALSE(program.empty());
    // Ties the test to the name of the executable: renaming the test program means changing this
    // test.
    EXPECT_EQ(kovra::split_path(program).name, "base_tests");
    // The test program has no extension: the base name is its whole file name.
    EXPECT_EQ(kovra::program_base_file_name(".log"), "base_tests.log");
    EXPECT_EQ(kovra::program_base_file_name(""), "base_tests");
}

TEST(ProcessPaths, FoldersOfTheProcess)
{
    EXPECT_FALSE(kovra::current_directory().empty());
    // The trailing slash lets callers append a file name directly.
    EXPECT_EQ(kovra::temp_folder().back(), '/');
    // The UTF-16 path comes back as UTF-8, so each Cyrillic letter turns into two bytes, such as
    // U+0438 into D0 B8.
    EXPECT_EQ(kovra::short_path(u"/home/\u0438\u0433\u0440\u0430"), "/home/\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0");
}

}  // namespace
