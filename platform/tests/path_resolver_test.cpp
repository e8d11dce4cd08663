/*
 * Checks the lookup of paths written with backslashes, doubled separators or the wrong letter case
 * against a case-sensitive folder tree. Two calls are compared: resolve gives a path only if the
 * whole of it exists, while native gives a path in any case, so that new files can be created.
 * Relative paths start at the resolver's base folder, absolute ones ignore it. Each test builds
 * its own tree and compares complete paths, so the real case of each folder counts.
 */
#include "platform/path_resolver.h"

#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::PathResolver;
using platform::testing::TempDir;

TEST(PathResolver, FindsDataPathsHoweverWritten)
{
    const TempDir tree;
    tree.write("levels/intro/scene.xml", "x");
    tree.write("Data/Logic/objects.xml", "x");
    PathResolver resolver(tree.path().string());
    const std::string root = tree.path().string() + "/";
    // Matching changes the letter case and the separators and nothing else: "Levels\" keeps its
    // trailing separator as "levels/", and the "." and ".." components stay where they were
    // written.
    const struct {
        const char* given;
        const char* expect;  // null: absent
    } cases[] = {
        {"levels/intro/scene.xml", "levels/intro/scene.xml"},
        {"levels\\intro\\scene.xml", "levels/intro/scene.xml"},
        {"levels//intro/scene.xml", "levels/intro/scene.xml"},
        {"levels\\\\intro/\\scene.xml", "levels/intro/scene.xml"},
        {"LEVELS/Intro/SCENE.XML", "levels/intro/scene.xml"},
        {"data\\logic\\OBJECTS.xml", "Data/Logic/objects.xml"},
        {"Levels\\", "levels/"},
        {"levels/./intro/../intro/Scene.xml", "levels/./intro/../intro/scene.xml"},
        {"levels/intro/missing.xml", nullptr},  // absent: no guessing
        {"levels/outro/scene.xml", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto got = resolver.resolve(c.given);
        if (c.expect)
            EXPECT_EQ(got, root + c.expect);
        else
            EXPECT_FALSE(got);
    }
}

TEST(PathResolver, KeepsUnmatchedComponentsAsWrittenForNewFiles)
{
    const TempDir tree;
    tree.write("saves/profiles.dat", "x");
    PathResolver resolver(tree.path().string());
    const std::string root = tree.path().string() + "/";
    // "Saves" matches the existing folder and takes its spelling; "New" matches nothing, so it and
    // what follows keep the case given.
    EXPECT_EQ(resolver.native("Saves\\New\\Stats.dat"), root + "saves/New/Stats.dat");
    EXPECT_EQ(resolver.native("SAVES/profiles.DAT"), root + "saves/profiles.dat");
}

TEST(PathResolver, AbsolutePathsStayAbsolute)
{
    const TempDir tree;
    tree.write("Saves/a.txt", "x");
    const std::string root = tree.path().string();
    // The base does not exist, so a right answer can come only from the absolute path itself.
    PathResolver relative_to_elsewhere("/nonexistent-base");
    EXPECT_EQ(relative_to_elsewhere.native(root + "\\saves\\A.TXT"), root + "/Saves/a.txt");
    EXPECT_EQ(relative_to_elsewhere.native(root + "/saves/b.txt"), root + "/Saves/b.txt");
    // substr(1) drops the root's own slash, so the path starts with exactly two slashes, which
    // must shrink to one.
    EXPECT_EQ(platform::path_resolver().native("//" + root.substr(1) + "//SAVES"), root + "/Saves");
}

TEST(PathResolver, PrefersTheFirstNameInByteOrderAndExactMatches)
{
    const TempDir tree;
    tree.write("data/x", "lower");
    tree.write("Data/x", "upper");
    PathResolver resolver(tree.path().string());
    const std::string root = tree.path().string() + "/";
    // Both folders match "DATA" when case is ignored; "Data" wins because 'D' (0x44) sorts before
    // 'd' (0x64). The next check shows that an exact match goes ahead of that order.
    EXPECT_EQ(resolver.resolve("DATA/x"), root + "Data/x");
    EXPECT_EQ(resolver.resolve("data/x"), root + "data/x");
}

TEST(PathResolver, CacheFollowsRenamedFolders)
{
    const TempDir tree;
    tree.write("saves/a.txt", "x");
    PathResolver resolver(tree.path().string());
    const std::string root = tree.path().string() + "/";
    ASSERT_EQ(resolver.resolve("SAVES/A.txt"), root + "saves/a.txt");
    // The same resolver is asked again after the rename, so an answer remembered from the first
    // call would name a folder that is gone. "Saves2" must not match; the new "SaVeS" must.
    std::filesystem::rename(tree / "saves", tree / "Saves2");
    std::filesystem::create_directories(tree / "SaVeS");
    tree.write("SaVeS/a.txt", "y");
    EXPECT_EQ(resolver.resolve("SAVES/A.txt"), root + "SaVeS/a.txt");
}

TEST(PathResolver, NormalizesSeparators)
{
    // A leading pair of backslashes gets no special treatment: "\\server\share" becomes
    // "/server/share" with a single slash in front.
    const struct {
        const char* given;
        const char* expect;
    } cases[] = {
        {"a\\b", "a/b"}, {"a//b", "a/b"}, {"\\\\server\\share", "/server/share"}, {"/abs//x/", "/abs/x/"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::normalize_separators(c.given), c.expect) << c.given;
}

}  // namespace
