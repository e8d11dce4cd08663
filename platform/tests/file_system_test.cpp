/*
 * Runs the file functions against real files in a temporary directory, one per test, and the
 * wildcard matcher on plain strings. A failing call is expected to return false or null, and in
 * many cases last_error must then hold the matching errno value. That value is read right after
 * the call, before another one can replace it. Some tests build on their own earlier steps, such
 * as moving a file that has already gone, so the order of their lines matters.
 */
#include "platform/file_system.h"

#include "platform/file.h"
#include "platform/last_error.h"
#include "platform/mapped_file.h"
#include "platform/testing/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::DirectoryListingEntry;
using platform::testing::TempDir;

TEST(FileSystem, WildcardsMatchLikeTheWindowsShell)
{
    // Matching ignores case, ? stands for exactly one character, and * for any run including none.
    // *.* also takes names without a dot, and square brackets are ordinary characters, so [ab].txt
    // doesn't match a.txt.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.xml", "level.xml", true},  {"*.xml", "LEVEL.XML", true}, {"*.xml", "level.xmlx", false},
        {"*.*", "readme", true},       {"*", ".", true},             {"l?vel.*", "level.dat", true},
        {"l?vel.*", "lvel.dat", false}, {"a*b*c", "axxbyyc", true},  {"a*b*c", "axxbyy", false},
        {"[ab].txt", "[ab].txt", true}, {"[ab].txt", "a.txt", false}, {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(FileSystem, ListsMatchingEntriesSortedWithAttributes)
{
    const TempDir dir;
    dir.write("b.xml", "1");
    dir.write("A.XML", "2");
    dir.write(".hidden.xml", "3");
    dir.write("other.txt", "4");
    std::filesystem::create_directories(dir / "sub.xml");
    // Without the owner's write bit b.xml is listed as read_only; A.XML, left alone, carries just
    // the file attribute.
    std::filesystem::permissions(dir / "b.xml", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);

    std::vector<DirectoryListingEntry> entries;
    ASSERT_TRUE(platform::list_directory(dir.path().string(), "*.xml", entries));
    // Four of the five entries match: other.txt drops out, while the folder sub.xml counts because
    // the pattern is applied to folders too.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, ".hidden.xml");
    EXPECT_EQ(entries[0].attributes, DirectoryListingEntry::file | DirectoryListingEntry::hidden);
    EXPECT_EQ(entries[1].name, "A.XML");
    EXPECT_EQ(entries[1].attributes, DirectoryListingEntry::file);
    EXPECT_EQ(entries[2].name, "b.xml");
    EXPECT_EQ(entries[2].attributes, DirectoryListingEntry::file | DirectoryListingEntry::read_only);
    EXPECT_EQ(entries[3].name, "sub.xml");
    EXPECT_EQ(entries[3].attributes, DirectoryListingEntry::directory);

    EXPECT_FALSE(platform::list_directory((dir / "missing").string(), "*", entries));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(ENOENT));
}

TEST(FileSystem, MoveReplacesAnExistingTarget)
{
    const TempDir dir;
    dir.write("new.dat", "new");
    dir.write("old.dat", "old");
    ASSERT_TRUE(platform::move((dir / "new.dat").string(), (dir / "old.dat").string()));
    EXPECT_EQ(TempDir::read(dir / "old.dat"), "new");
    EXPECT_FALSE(platform::exists((dir / "new.dat").string()));
    // The source went with the first move, so moving it again fails for want of it.
    EXPECT_FALSE(platform::move((dir / "new.dat").string(), (dir / "x.dat").string()));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(ENOENT));
}

TEST(FileSystem, CopyRefusesAnExistingTargetOnlyWhenAsked)
{
    const TempDir dir;
    dir.write("a", "source");
    dir.write("b", "target");
    // The last argument asks to fail when the target exists, and the old content must survive that
    // refusal. With false the target is overwritten.
    EXPECT_FALSE(platform::copy_file((dir / "a").string(), (dir / "b").string(), true));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(EEXIST));
    EXPECT_EQ(TempDir::read(dir / "b"), "target");
    ASSERT_TRUE(platform::copy_file((dir / "a").string(), (dir / "b").string(), false));
    EXPECT_EQ(TempDir::read(dir / "b"), "source");
}

TEST(FileSystem, FoldersAndWritePermission)
{
    const TempDir dir;
    const std::string folder = (dir / "made").string();
    ASSERT_TRUE(platform::make_directory(folder));
    EXPECT_TRUE(platform::is_directory(folder));
    EXPECT_FALSE(platform::make_directory(folder));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(EEXIST));
    // remove_file is for files and leaves a folder standing, which the steps below rely on.
    EXPECT_FALSE(platform::remove_file(folder));

    const std::string file = dir.write("made/ro.txt", "x").string();
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_TRUE(platform::is_read_only(file));
    ASSERT_TRUE(platform::make_writable(file));
    EXPECT_FALSE(platform::is_read_only(file));
    EXPECT_FALSE(platform::remove_directory(folder));  // not empty
    // The folder can go once it is empty, so its one file is removed first.
    ASSERT_TRUE(platform::remove_file(file));
    EXPECT_TRUE(platform::remove_directory(folder));
}

TEST(FileSystem, FoldersAreSyncedAndWhatIsNoFolderIsRefused)
{
    const TempDir dir;
    dir.write("a/new.dat", "new");
    // On POSIX systems a new file's name is part of its folder, so syncing the folder is what
    // makes the name last through a crash.
    EXPECT_TRUE(platform::sync_directory((dir / "a").string()));
    EXPECT_FALSE(platform::sync_directory((dir / "missing").string()));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(ENOENT));
    EXPECT_FALSE(platform::sync_directory((dir / "a/new.dat").string()));
    EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(ENOTDIR));
}

}  // namespace

// Data and saves are read from regular files only, and asking never blocks: opening a named
// pipe for reading waits for a writer.
TEST(FileSystem, OnlyRegularFilesAreOpenedForReading)
{
    const TempDir dir;
    dir.write("plain.dat", "data");
    // Nobody holds the other end of this pipe, so a plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.dat");
    // The kind is that of the link's target: a link to a device counts as a device.
    std::filesystem::create_symlink("/dev/zero", dir / "device.dat");
    const struct {
        const char* name;
        platform::FileKind kind;
        int refusal;  // 0: opened
    } cases[] = {
        {"plain.dat", platform::FileKind::regular, 0},
        {"pipe.dat", platform::FileKind::named_pipe, EINVAL},
        {"folder.dat", platform::FileKind::directory, EISDIR},
        {"device.dat", platform::FileKind::device, EINVAL},
        {"missing.dat", platform::FileKind::missing, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        EXPECT_EQ(platform::file_kind(path), c.kind);

        platform::File file;
        EXPECT_EQ(file.open(path, platform::File::in | platform::File::binary), c.refusal == 0);
        if (c.refusal) {
            EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(c.refusal));
        }

        std::FILE* stdio = platform::open_c_file(path, "rb");
        EXPECT_EQ(stdio != nullptr, c.refusal == 0);
        if (stdio) {
            char bytes[8] = {};
            // The file holds four bytes, so asking for eight stops at its end with 4.
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stdio), 4u);  // reads block again
            std::fclose(stdio);
        } else {
            EXPECT_EQ(platform::last_error(), static_cast<std::uint32_t>(c.refusal));
        }

        platform::MappedFile mapped;
        // Mapping and copying keep to the same rule as the two ways of opening, so a pipe must not
        // stall them either.
        EXPECT_EQ(mapped.open(path), c.refusal == 0);
        EXPECT_EQ(platform::copy_file(path, (dir / "copy").string(), false), c.refusal == 0);
    }
    // Writing to a pipe nobody reads fails at once too.
    platform::File pipe;
    EXPECT_FALSE(pipe.open((dir / "pipe.dat").string(), platform::File::out | platform::File::truncate));
    EXPECT_EQ(platform::open_c_file((dir / "pipe.dat").string(), "wb"), nullptr);
    // An unknown mode is refused even though the file itself could be opened.
    EXPECT_EQ(platform::open_c_file((dir / "plain.dat").string(), "q"), nullptr);
}
