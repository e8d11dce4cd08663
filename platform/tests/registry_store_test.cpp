/*
 * Checks a settings store that keeps typed values under keys in one text file. Most tests write
 * through one store and read through a second one or from the file itself, so that the result
 * comes from disk and not from memory. Writes go to disk at once unless defer_writes was called,
 * after which flush carries them out. A file with damaged content is moved aside and replaced,
 * whereas one that cannot be read is left in place and blocks writing. The last tests cover how
 * keys and names are turned into paths and parts.
 */
#include "platform/registry_store.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using platform::RegistryValue;

// Takes the characters alone, without a terminating zero: "01:02:03" gives eight bytes.
std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string file_text(const std::filesystem::path& path)
{
    // Binary mode keeps the comparison exact to the byte. A file that cannot be opened gives an
    // empty text and no error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RegistryStore, ValuesOfEveryKindSurviveAFreshStore)
{
    const platform::testing::TempDir dir;
    // Neither "a" nor "b" exists yet, so the first write has to make both folders.
    const std::string path = (dir / "a/b/settings.reg").string();
    // A dword is held lowest byte first, so {85, 0, 0, 0} is 0x00000055. The line breaks,
    // brackets, percent and equals signs and the bytes 0x01 and 0xC0 would upset a file read line
    // by line unless they are escaped. Type 7 shows that a kind without a named constant here
    // keeps its number and its bytes.
    const struct {
        const char* key;
        const char* name;
        RegistryValue value;
    } cases[] = {
        {"", "MusicVolume", {platform::reg_dword, {85, 0, 0, 0}}},
        {"", "PreferredX", {platform::reg_dword, {0xFF, 0xFF, 0xFF, 0xFF}}},
        {"", "DemoJumpTime", {platform::reg_sz, bytes("01:02:03")}},
        {"Test3D", "RuntimeError", {platform::reg_sz, bytes("line one\r\nx=[%]\x01\xC0")}},
        {"Test3D\\Deeper", "Blob", {platform::reg_binary, {0, 1, 0xAB}}},
        {"", "Empty", {platform::reg_sz, {}}},
        {"", "Odd=name[1]", {7, {1, 2, 3, 4, 5}}},
    };
    {
        // The block ends this store before the next one opens the file. No flush is called, so
        // each write must have reached the disk by itself.
        platform::RegistryStore store(path);
        for (const auto& c : cases)
            ASSERT_TRUE(store.write(c.key, c.name, c.value.type, c.value.data)) << c.name;
    }
    // A temporary file left beside the settings would mean that a write did not finish its last
    // step.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    platform::RegistryStore again(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(again.read(c.key, c.name), c.value);
    }
    // The index points at the RuntimeError row, so a case added above it means changing the
    // number.
    EXPECT_EQ(again.read("test3d", "RUNTIMEERROR"), cases[3].value);  // case does not matter
    // A value is found only under its own key: the root does not see what lies in Test3D.
    EXPECT_FALSE(again.read("", "RuntimeError"));
    EXPECT_FALSE(again.read("Other", "MusicVolume"));
    EXPECT_TRUE(again.erase("", "MusicVolume"));
    EXPECT_FALSE(again.erase("", "MusicVolume"));
    // A fresh store shows that the erase reached the file and not just the memory of again.
    EXPECT_FALSE(platform::RegistryStore(path).read("", "MusicVolume"));
}

TEST(RegistryStore, DamagedFileIsKeptAsideAndSettingsStartEmpty)
{
    // Each text has one fault, and a single faulty line makes the whole file count as damaged. The
    // short dword has two digits where eight are needed, and the huge type does not fit in 32
    // bits.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"value before any key", "MusicVolume=dword:00000055\n"},
        {"short dword", "[]\nMusicVolume=dword:55\n"},
        {"bad hex digit", "[]\nBlob=hex(3):0g\n"},
        {"unknown kind", "[]\nX=float:1.0\n"},
        {"cut escape", "[]\nX=sz:abc%4\n"},
        {"no equals sign", "[]\nMusicVolume\n"},
        {"unclosed key", "[Test3D\nX=sz:a\n"},
        {"huge type", "[]\nX=hex(99999999999):00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir dir;
        const auto path = dir.write("settings.reg", c.text);
        platform::RegistryStore store(path.string());
        // In some of the cases the faulty line names this very value, so a half-read line must not
        // supply it.
        EXPECT_FALSE(store.read("", "MusicVolume"));
        EXPECT_EQ(file_text(path.string() + ".bad"), c.text);
        // The next write makes a fresh file and leaves the damaged one alone.
        ASSERT_TRUE(store.write("", "SfxVolume", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
        EXPECT_EQ(file_text(path.string() + ".bad"), c.text);
        EXPECT_EQ(platform::RegistryStore(path.string()).read("", "SfxVolume"),
                  (RegistryValue{platform::reg_dword, {1, 0, 0, 0}}));
    }
}

// A huge file is neither read nor copied but renamed, to the first free numbered name.
TEST(RegistryStore, AHugeFileIsKeptAsideUnread)
{
    const platform::testing::TempDir dir;
    const auto path = dir.write("settings.reg", "[]\nMusicVolume=dword:00000055\n").string();
    // Growing the file fills it with zero bytes up to 1 GiB; where the file system supports holes,
    // this takes hardly any disk space.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    // The first choice of name is taken, so the huge file must go to ".1.bad" and leave this one
    // untouched.
    dir.write("settings.reg.bad", "earlier");
    platform::RegistryStore store(path);
    EXPECT_FALSE(store.read("", "MusicVolume"));
    EXPECT_EQ(file_text(path + ".bad"), "earlier");
    EXPECT_EQ(std::filesystem::file_size(path + ".1.bad"), std::uintmax_t{1} << 30);
    ASSERT_TRUE(store.write("", "SfxVolume", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(platform::RegistryStore(path).read("", "SfxVolume"), (RegistryValue{platform::reg_dword, {1, 0, 0, 0}}));
}

// A file that cannot be read is no damage: it stays where it is, the settings start empty and
// no write replaces it.
TEST(RegistryStore, ReadFailuresLeaveTheFileAloneAndRefuseWrites)
{
    // The functions return void because ASSERT_EQ leaves the function it stands in; a failed
    // mkfifo therefore ends the lambda and not the test.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir dir;
        const std::string path = (dir / "settings.reg").string();
        c.make(path);
        platform::RegistryStore store(path);
        EXPECT_FALSE(store.read("", "MusicVolume"));  // at once: opening the pipe would block
        EXPECT_FALSE(store.write("", "MusicVolume", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
        // Shows that the folder or pipe was not replaced by a new settings file, and the next two
        // checks that nothing was put beside it.
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(RegistryStore, AFileWithoutReadPermissionIsLeftAlone)
{
    const platform::testing::TempDir dir;
    const std::string text = "[]\nMusicVolume=dword:00000055\n";
    const std::string path = dir.write("settings.reg", text).string();
    // The child below may run as another user, who has to get into the folder; the refusal should
    // come from the file alone.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // The body runs in a child process, so giving up root does not affect the other tests. The
    // group ids change first, because after the user ids have changed the right to do so is gone.
    // Exit code 0 means that reading and writing were refused and nothing was moved aside, 1 that
    // one of these failed, and 2 that root could not be given up.
    EXPECT_EXIT(
        {
            // As root the check runs as the unprivileged user, who cannot read the file.
            if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                std::_Exit(2);
            platform::RegistryStore store(path);
            const bool refused =
                !store.read("", "MusicVolume") &&
                !store.write("", "SfxVolume", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0});
            std::_Exit(refused && !std::filesystem::exists(path + ".bad") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Gives the owner read access again, without which the comparison could not open the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(file_text(path), text);
}

// Writing what is stored already leaves the file as it is.
TEST(RegistryStore, OnlyAChangeRewritesTheFile)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir / "settings.reg").string();
    platform::RegistryStore store(path);
    const std::vector<std::uint8_t> one{1, 0, 0, 0};
    ASSERT_TRUE(store.write("", "Muted", platform::reg_dword, one));
    // The extra line is in the file but unknown to the store, so any rewrite would lose it and
    // show up in the comparison.
    const std::string marked = file_text(path) + "# not written since\n";
    dir.write("settings.reg", marked);
    // The name differs in case only and still counts as the same value, so nothing is written.
    ASSERT_TRUE(store.write("", "muted", platform::reg_dword, one));
    EXPECT_EQ(file_text(path), marked);
    ASSERT_TRUE(store.write("", "Muted", platform::reg_sz, one));  // another kind is a change
    EXPECT_NE(file_text(path), marked);
}

TEST(RegistryStore, UnwritableFolderFailsAndKeepsTheOldValues)
{
    const platform::testing::TempDir dir;
    dir.write("blocked", "a file where the folder should be");
    platform::RegistryStore store((dir / "blocked/settings.reg").string());
    // Without deferring, a write that fails on disk returns false at once, and its value is not
    // kept in memory either.
    EXPECT_FALSE(store.write("", "X", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(store.read("", "X"));
}

// Deferred changes that cannot be written say why and wait for the next change: flushing again
// (as every frame does) tries nothing, and the change after the obstacle went is written.
TEST(RegistryStore, AFailedBatchSaysWhyAndIsTriedAgainOnlyWithAChange)
{
    const platform::testing::TempDir dir;
    dir.write("blocked", "a file where the folder should be");
    const std::string path = (dir / "blocked/settings.reg").string();
    platform::RegistryStore store(path);
    store.defer_writes();
    // Deferred, the write succeeds although the disk would refuse it; the failure appears at the
    // flush.
    ASSERT_TRUE(store.write("", "Muted", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(store.flush());
    // The text is the system's own wording for EEXIST, not one of the store's messages.
    EXPECT_EQ(store.write_failure(), "File exists");  // the folder cannot be made
    std::filesystem::remove(dir / "blocked");
    EXPECT_FALSE(store.flush());  // not tried: nothing changed
    EXPECT_FALSE(std::filesystem::exists(path));
    // A new change makes the store try again. The file then holds the earlier Muted value as well,
    // so the failed batch was kept and not dropped.
    ASSERT_TRUE(store.write("", "SfxVolume", platform::reg_dword, std::vector<std::uint8_t>{85, 0, 0, 0}));
    EXPECT_TRUE(store.flush());
    // A successful flush clears the reason left by the failed one.
    EXPECT_EQ(store.write_failure(), "");
    EXPECT_NE(file_text(path).find("Muted=dword:00000001"), std::string::npos);
}

// A file that is never written over says so at the first change.
TEST(RegistryStore, AFolderInPlaceOfTheFileIsToldAtTheFirstChange)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir / "settings.reg").string();
    std::filesystem::create_directories(path);
    platform::RegistryStore store(path);
    store.defer_writes();
    // Even with writes deferred this one fails at once, since no later flush could succeed while
    // the folder stands there.
    EXPECT_FALSE(store.write("", "Muted", platform::reg_dword, std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(store.write_failure(), "the settings file cannot be read: a folder stands there, not a file, so it is not written over");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(RegistryStore, ProductKeyNeverLeavesTheSettingsFolder)
{
    const platform::testing::ScopedEnvironment home("KOVRA_CONFIG_HOME", "/cfg");
    // Backslashes separate the folders and empty parts vanish. A forward slash does not separate:
    // "b/c%" stays one folder, "b%2fc%25". Parts made of dots are escaped, so "..\..\etc" stays
    // below /cfg.
    const struct {
        const char* key;
        const char* path;
    } cases[] = {
        {"Company\\Product", "/cfg/Company/Product/settings.reg"},
        {"..\\..\\etc", "/cfg/%2e%2e/%2e%2e/etc/settings.reg"},
        {"A\\\\.\\b/c%", "/cfg/A/%2e/b%2fc%25/settings.reg"},
        {"", "/cfg/settings.reg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::registry_file_path(c.key), c.path) << c.key;
}

TEST(RegistryStore, ValueNamesSplitAtTheLastBackslash)
{
    // The part before the last backslash is the key, which may hold backslashes itself: "A\B\C"
    // gives "A\B" and "C". With no backslash the key is empty, which means the root.
    EXPECT_EQ(platform::split_registry_name("Test3D\\RuntimeError"),
              (std::pair<std::string_view, std::string_view>{"Test3D", "RuntimeError"}));
    EXPECT_EQ(platform::split_registry_name("A\\B\\C"), (std::pair<std::string_view, std::string_view>{"A\\B", "C"}));
    EXPECT_EQ(platform::split_registry_name("Is3D"), (std::pair<std::string_view, std::string_view>{"", "Is3D"}));
}

}  // namespace
