#include "base/config/config_store.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_parser.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using kovra::corvel::ConfigStore;
using platform::testing::TempDir;

TEST(ConfigStore, WritesTheDocumentLayout)
{
    const TempDir dir;
    ConfigStore store;
    store.set("debug/@cheating", true);
    store.set("debug/@start_level_id", 5);
    ASSERT_TRUE(store.save((dir / "a.cfg.xml").string()));
    EXPECT_EQ(TempDir::read(dir / "a.cfg.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root>\r\n"
              "  <debug\r\n    cheating=\"true\"\r\n    start_level_id=\"5\"/>\r\n</root>\r\n");
}

TEST(ConfigStore, AwkwardValuesSurviveSaveAndLoad)
{
    const struct { const char* key; const char* text; } entries[] = {
        {"profiles/@last_logged", "Jo \"the\" & <b>'s"},
        {"profiles/@entity_like", "&amp; &cr; &unknown;"},
        {"profiles/@cyrillic", "\xC6\xF3\xEA"},  // Windows-1251 bytes stay as they are
        {"profiles/@lines", "one\ntwo\r\nthree"},
        {"profiles/@padded", "  two  blanks  "},
        {"profiles/@empty", ""},
        {"a/b/@nested", "deep"},
        {"a/@shallow", "x/>"},
        {"root/@own", "root element"},
    };
    const TempDir dir;
    ConfigStore store;
    for (const auto& e : entries)
        store.set(e.key, std::string(e.text));
    const std::string path = (dir / "config/user.cfg.xml").string();
    ASSERT_TRUE(store.save(path));

    ConfigStore loaded;
    ASSERT_TRUE(loaded.load(path));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(loaded.exists(e.key));
        EXPECT_EQ(loaded.get(e.key, "<default>"), e.text);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"), {}), 1);  // no temporary left
}

TEST(ConfigStore, TypedReadsAndWrites)
{
    ConfigStore store;
    EXPECT_EQ(store.get("sound/@volume", 70), 70);
    EXPECT_FALSE(store.exists("sound/@volume"));  // a read adds nothing

    store.set("screen/@full_screen", true);
    EXPECT_EQ(store.find_attribute("screen/@full_screen")->str(), "true");
    store.set("screen/@full_screen", true);
    EXPECT_EQ(store.find_attribute("screen/@full_screen")->str(), "1");
    store.set("screen/@full_screen", false);
    EXPECT_EQ(store.find_attribute("screen/@full_screen")->str(), "0");
    EXPECT_FALSE(store.get("screen/@full_screen", true));

    store.set("x/@f", 0.1f);
    EXPECT_EQ(store.find_attribute("x/@f")->str(), "0.100000001");
    EXPECT_EQ(store.get("x/@f", 0.0f), 0.1f);
    store.set("x/@u", 4000000000u);
    EXPECT_EQ(store.get("x/@u", 0u), 4000000000u);
    store.set("x/@s", "text");
    EXPECT_EQ(store.get("x/@s", std::string()), "text");
    store.set("plain", 3);  // no "@": element path and name are both the key
    EXPECT_EQ(ConfigStore::split_key("plain"), std::make_pair(std::string_view("plain"), std::string_view("plain")));
    EXPECT_EQ(ConfigStore::split_key("a/b/@c"), std::make_pair(std::string_view("a/b"), std::string_view("c")));
    EXPECT_EQ(store.get("plain", 0), 3);

    store.set("x/@bad", "12 ");
    try {
        (void)store.get("x/@bad", 1);
        ADD_FAILURE() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to Int");
    }
    ConfigStore forgiving(true);
    forgiving.set("x/@bad", "12 ");
    EXPECT_EQ(forgiving.get("x/@bad", 7), 7);
}

// The user's file over the program's: keys of both take the user's text, the others stay.
TEST(ConfigStore, AStoreTakenOverKeepsWhatTheOtherLacks)
{
    ConfigStore program;
    program.set("app/@dt", "0.032");
    program.set("debug/@cheating", "false");
    program.set("plain", "1");
    ConfigStore user;
    user.set("debug/@cheating", "true");
    user.set("sound/@volume", "5");
    program.take_over(user);
    EXPECT_EQ(program.find_attribute("app/@dt")->str(), "0.032");
    EXPECT_EQ(program.find_attribute("debug/@cheating")->str(), "true");
    EXPECT_EQ(program.find_attribute("sound/@volume")->str(), "5");
    EXPECT_EQ(program.find_attribute("plain")->str(), "1");
}

TEST(ConfigStore, DuplicatesInTheFile)
{
    const TempDir dir;
    ConfigStore store;
    ASSERT_TRUE(store.load(dir.write("d.xml", "<root><a b=\"1\" b=\"2\"/><c x=\"1\"/><c x=\"2\"/></root>").string()));
    EXPECT_EQ(store.get("a/@b", 0), 2);  // the parser keeps the later duplicate
    EXPECT_EQ(store.get("c/@x", 0), 1);  // the first element wins ...
    ASSERT_TRUE(store.save((dir / "saved.xml").string()));
    ConfigStore again;
    ASSERT_TRUE(again.load((dir / "saved.xml").string()));
    ASSERT_TRUE(again.save((dir / "saved2.xml").string()));
    EXPECT_EQ(TempDir::read(dir / "saved2.xml"), TempDir::read(dir / "saved.xml"));
    EXPECT_EQ(again.get("c/@x", 0), 1);  // ... and stays so after a save
    EXPECT_NE(TempDir::read(dir / "saved.xml").find("x=\"1\"/>\r\n  <c\r\n    x=\"2\"/>"), std::string::npos);
}

TEST(ConfigStore, DamagedFileIsKeptAside)
{
    const TempDir dir;
    const std::string original = "<root><a x=\"1\"/><b y=\"2\"></c><d z=\"3\"/></root>";
    const std::string path = dir.write("user.cfg.xml", original).string();
    ConfigStore store;
    EXPECT_TRUE(store.load(path));
    EXPECT_TRUE(store.exists("a/@x"));
    EXPECT_TRUE(store.exists("b/@y"));
    EXPECT_FALSE(store.exists("d/@z"));
    EXPECT_EQ(TempDir::read(path + ".bad"), original);
    ASSERT_TRUE(store.save(path));
    EXPECT_EQ(TempDir::read(path + ".bad"), original);

    EXPECT_FALSE(store.load((dir / "missing.xml").string()));
    EXPECT_FALSE(store.exists("a/@x"));
}

// Nesting beyond the parser's limit is damage like any other: what came before it stays, the
// file is kept aside and the log names it.
TEST(ConfigStore, DeepNestingStopsAtTheParsersLimit)
{
    for (const int depth : {20000, 200000}) {
        SCOPED_TRACE(depth);
        const TempDir dir;
        std::string deep = "<root><a x=\"1\"/>";
        for (int i = 0; i < depth; ++i)
            deep += "<e v=\"1\">";
        const std::string path = dir.write("deep.cfg.xml", deep).string();
        kovra::testing::LogCapture log;
        ConfigStore store;
        EXPECT_TRUE(store.load(path));
        EXPECT_TRUE(store.exists("a/@x"));
        std::string key;
        for (int i = 1; i < Tulo::XMLParser::kMaxDepth; ++i)
            key += "e/";
        EXPECT_TRUE(store.exists(key + "@v"));
        EXPECT_FALSE(store.exists(key + "e/@v"));
        EXPECT_EQ(TempDir::read(path + ".bad"), deep);
        EXPECT_EQ(log.count("\"" + path + "\" is damaged at line 1: Elements Nested Too Deep"), 1);
    }
}

// Each damaged file goes to the first free numbered ".bad" name by a rename (earlier copies and
// a huge file cost nothing), and the log says where; the next save writes a fresh file.
TEST(ConfigStore, DamagedFilesAreMovedToNumberedBadNames)
{
    const struct {
        const char* name;
        std::string text;
        std::uintmax_t size;  // of a file larger than any settings file, made sparse
        const char* said;
    } cases[] = {
        {"parse error", "<root><a x=\"1\"/><b y=\"2\"></c>", 0, "is damaged at line 1"},
        {"empty", "", 0, "holds no settings"},
        {"no markup", "just some words\r\n", 0, "is damaged at line 2"},
        {"declaration only", "<?xml version=\"1.0\"?>", 0, "holds no settings"},
        {"huge", "", std::uintmax_t{1} << 30, "is too large (1073741824 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = dir.write("user.cfg.xml", c.text).string();
        if (c.size)
            std::filesystem::resize_file(path, c.size);
        dir.write("user.cfg.xml.bad", "an earlier damaged copy");
        kovra::testing::LogCapture log;
        ConfigStore store;
        store.set("kept/@x", 1);
        EXPECT_TRUE(store.load(path));
        EXPECT_FALSE(store.exists("kept/@x"));
        EXPECT_EQ(log.count("\"" + path + "\" " + c.said), 1) << log.text();
        EXPECT_EQ(log.count("kept as \"" + path + ".1.bad\""), 1) << log.text();
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(TempDir::read(path + ".bad"), "an earlier damaged copy");
        if (c.size)
            EXPECT_EQ(std::filesystem::file_size(path + ".1.bad"), c.size);
        else
            EXPECT_EQ(TempDir::read(path + ".1.bad"), c.text);
        store.set("new/@x", 2);
        ASSERT_TRUE(store.save(path));
        ConfigStore again;
        ASSERT_TRUE(again.load(path));
        EXPECT_EQ(again.get("new/@x", 0), 2);
    }
}

// What stands in a settings file's place but cannot be read is no damage: it is neither read
// nor moved, and saving refuses to put a file over it.
TEST(ConfigStore, AFileThatCannotBeReadIsLeftInPlaceAndNotWrittenOver)
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }, "a folder"},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = (dir / "user.cfg.xml").string();
        c.make(path);
        kovra::testing::LogCapture log;
        ConfigStore store;
        EXPECT_FALSE(store.load(path));  // at once: opening the pipe would block
        EXPECT_EQ(log.count("\"" + path + "\" cannot be read: " + c.said), 1) << log.text();
        store.set("a/@b", 1);
        EXPECT_FALSE(store.save(path));
        EXPECT_EQ(log.count("Cannot save configuration file \"" + path + "\""), 1) << log.text();
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        // Once it is gone, the store writes there again.
        std::filesystem::remove_all(path);
        EXPECT_FALSE(store.load(path));
        store.set("a/@b", 1);
        EXPECT_TRUE(store.save(path));
    }
}

TEST(ConfigStore, AFileWithoutReadPermissionIsLeftAlone)
{
    const TempDir dir;
    const std::string path = dir.write("user.cfg.xml", "<root><a b=\"1\"/></root>").string();
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EXIT(
        {
            // As root the check runs as the unprivileged user, who cannot read the file.
            if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                std::_Exit(2);
            ConfigStore store;
            const bool refused = !store.load(path) && !store.save(path);
            std::_Exit(refused && !std::filesystem::exists(path + ".bad") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(TempDir::read(path), "<root><a b=\"1\"/></root>");
}

TEST(ConfigStore, FailedSaveLeavesTheOldFile)
{
    const TempDir dir;
    const std::string path = dir.write("keep.xml", "old").string();
    std::filesystem::create_directory(dir / "blocked.xml");
    ConfigStore store;
    store.set("a/@b", 1);
    EXPECT_FALSE(store.save((dir / "blocked.xml").string()));  // a folder cannot be replaced by a file
    EXPECT_FALSE(store.save((dir / "keep.xml/inside.xml").string()));
    EXPECT_EQ(TempDir::read(path), "old");
}

}  // namespace
