/*
 * Checks the path helpers against fixed inputs and expected texts. The first test joins relative
 * and absolute paths to a folder with either kind of slash, the second takes names and folders
 * apart and adds or strips the last separator. The last test reads the process's current folder,
 * so its expected path is built at run time.
 */
#include "framework/util/path_utils.h"

#include <gtest/gtest.h>

TEST(ResolvePath, Table)
{
    // For "../../a" in "/usr/share/game" each ".." drops one folder, game and then share, which
    // leaves "/usr/a". In "up" just one can be dropped, so the second ".." stays in the result,
    // while at the root "/" it vanishes.
    const struct { const char* path; const char* folder; const char* expect; } cases[] = {
        {"..\\data\\a.png", "C:\\game\\bin", "C:\\game\\data\\a.png"},
        {"./x/y", "root", "root/x/y"},
        {"D:\\x", "C:\\game", "D:\\x"},
        {"a.png", "root/", "root/a.png"},
        {"../../a", "/usr/share/game", "/usr/a"},
        {"/etc/x", "/home/me", "/etc/x"},
        {"\\x\\y", "C:\\game", "C:\\x\\y"},
        {"../a", "", "../a"},
        {"../a", "/", "/a"},
        {"../../a", "up", "../a"},
        {"x/../y", "r", "r/x/../y"},  // only leading components are applied
        {"file", "C:\\dir", "C:\\dir\\file"},
        {"a/b", "c:\\mixed", "c:\\mixed\\a\\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(Tulo::ResolvePath(c.path, c.folder), c.expect);
    }
}

TEST(PathParts, Table)
{
    EXPECT_EQ(Tulo::PathFileName("dir/file.tar.gz", true), "file.tar");
    EXPECT_EQ(Tulo::PathFileName("dir/file.tar.gz", false), "file.tar.gz");
    EXPECT_EQ(Tulo::PathFileName("file", true), "file");
    // The dot belongs to the folder and must not be taken for the start of an extension.
    EXPECT_EQ(Tulo::PathFileName("a.b\\c", true), "c");
    EXPECT_EQ(Tulo::PathFileName("a/b\\c.x", false), "c.x");
    EXPECT_EQ(Tulo::PathFolder("a\\b\\c", true), "a\\b\\");
    EXPECT_EQ(Tulo::PathFolder("a\\b/c", false), "a\\b");
    EXPECT_EQ(Tulo::PathFolder("c", true), "");
    EXPECT_EQ(Tulo::StripTrailingSeparator("a/"), "a");
    EXPECT_EQ(Tulo::StripTrailingSeparator("a\\b"), "a\\b");
    EXPECT_EQ(Tulo::StripTrailingSeparator(""), "");
    // Empty stays empty, since a lone separator would turn "no folder" into the root.
    EXPECT_EQ(Tulo::EnsureTrailingSeparator("", true), "");
    EXPECT_EQ(Tulo::EnsureTrailingSeparator("a", true), "a\\");
    EXPECT_EQ(Tulo::EnsureTrailingSeparator("a", false), "a/");
    EXPECT_EQ(Tulo::EnsureTrailingSeparator("a/", true), "a/");
}

TEST(CurrentFolder, IsAbsolute)
{
    const std::string folder = Tulo::CurrentFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_EQ(Tulo::MakeAbsolutePath("x"), folder + "/x");
}
