/*
 * Checks how LevelFiles forms its base path from the configured levels folder, compares, and is
 * written to and read from a record. LevelsDir changes that folder in the application-wide
 * configuration for one scope, so the tests depend on its being put back. level_files_record()
 * builds the bytes by hand, serving both as the expected output of save() and as crafted input for
 * load().
 */
#include "gui/level/level_files.h"

#include "base/config/config_store.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

namespace kovra::game {
namespace {

using logic::testing::Bytes;
using logic::testing::BytesIn;
using logic::testing::BytesOut;

// "levels/@dir" for the test's life.
class LevelsDir {
public:
    explicit LevelsDir(const std::string& folder) { set(folder); }
    // Puts back the fixed default, not the folder found at construction, so two of these must not
    // be nested.
    ~LevelsDir() { set("data/logic/levels"); }

private:
    static void set(const std::string& folder)
    {
        corvel::application_config().set("levels/@dir", folder);
        (void)corvel::application_config().load_values();
    }
};

// A zero byte, then three texts, each after its 32-bit length in bytes. An empty name,
// "data/levels/x" and "a/b" give 1 + 4 + (4 + 13) + (4 + 3) = 29 bytes.
Bytes level_files_record(const std::string& name, const std::string& base_path, const std::string& id)
{
    Bytes b;
    b.u8(0).u32(static_cast<std::uint32_t>(name.size())).text(name);
    b.u32(static_cast<std::uint32_t>(base_path.size())).text(base_path);
    b.u32(static_cast<std::uint32_t>(id.size())).text(id);
    return b;
}

TEST(LevelFiles, BasePathFollowsTheConfiguredFolderAndEqualityTheBasePath)
{
    const LevelsDir dir("F");
    const LevelFiles five("5");
    EXPECT_EQ(five.base_path(), "F/5");
    EXPECT_EQ(five.id(), "5");
    EXPECT_FALSE(five.has_name());
    // The names differ but both base paths are "F/5", so the two are equal.
    EXPECT_EQ(LevelFiles("Forest hut", "5"), five);
    EXPECT_TRUE(LevelFiles("Forest hut", "5").has_name());
    EXPECT_NE(LevelFiles("6"), five);
    LevelFiles named("5");
    named.set_name("Hut");
    EXPECT_EQ(named.name(), BasicStrDup<char>(std::string("Hut")));
}

TEST(LevelFiles, RecordRoundTripKeepsTheStoredFolder)
{
    BytesOut out;
    {
        // The scope ends the override before the record is read: the configuration then says
        // "data/logic/levels", so "old/levels/forest" below can come only from the record.
        const LevelsDir dir("old/levels");
        LevelFiles("Hut", "forest").save(out.stream());
    }
    EXPECT_EQ(out.bytes(), level_files_record("Hut", "old/levels/forest", "forest").str());
    EXPECT_EQ(LevelFiles("forest").base_path(), "data/logic/levels/forest");

    BytesIn in(out.bytes());
    LevelFiles loaded;
    loaded.load(in.stream());
    ASSERT_TRUE(in.stream());
    EXPECT_EQ(loaded.name(), BasicStrDup<char>(std::string("Hut")));
    EXPECT_EQ(loaded.id(), "forest");
    EXPECT_EQ(loaded.base_path(), "old/levels/forest");  // the folder it was written for

    BytesOut unnamed;
    LevelFiles("0;1").save(unnamed.stream());
    EXPECT_EQ(unnamed.bytes(), level_files_record("", "data/logic/levels/0;1", "0;1").str());
}

TEST(LevelFiles, StoredFoldersOutsideTheDataAreRebuiltAndBadIdsRefused)
{
    const LevelsDir dir("/opt/levels");
    // A relative path that stays below "data" is kept; one that is absolute elsewhere or climbs
    // out with "..", by either kind of slash, becomes the configured folder plus the id, so
    // "/etc/forest" gives "/opt/levels/forest". In the last three rows the id alone decides: the
    // stored folder is the same acceptable one, yet the read must fail.
    const struct {
        const char* base_path;
        const char* id;
        const char* expect;  // null: the read fails
    } cases[] = {
        {"data/levels/forest", "forest", "data/levels/forest"},
        {"/opt/levels/forest", "forest", "/opt/levels/forest"},  // the configured folder
        {"/etc/forest", "forest", "/opt/levels/forest"},
        {"../../home/forest", "forest", "/opt/levels/forest"},
        {"data/../../forest", "forest", "/opt/levels/forest"},
        {"data\\..\\..\\forest", "forest", "/opt/levels/forest"},
        {"C:\\levels\\forest", "forest", "/opt/levels/forest"},
        {"data/levels/x", "../x", nullptr},
        {"data/levels/x", "a/b", nullptr},
        {"data/levels/x", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base_path + std::string(" ") + c.id);
        BytesIn in(level_files_record("", c.base_path, c.id).str());
        // Starts with an id that no row uses, so a refused read that changed the object would
        // show.
        LevelFiles loaded("0;0");
        loaded.load(in.stream());
        if (!c.expect) {
            EXPECT_FALSE(in.stream());
            EXPECT_EQ(loaded.id(), "0;0");  // untouched
            continue;
        }
        ASSERT_TRUE(in.stream());
        EXPECT_EQ(loaded.base_path(), c.expect);
        EXPECT_EQ(loaded.id(), c.id);
    }
    // A record cut short leaves the level files as they were.
    const std::string whole = level_files_record("Hut", "data/forest", "forest").str();
    // Two bytes short, the id still announces six characters but only "fore" follows. Name and
    // folder were complete by then, so this shows that nothing is taken over until the last field
    // is read.
    BytesIn cut(whole.substr(0, whole.size() - 2));
    LevelFiles kept("0;0");
    kept.load(cut.stream());
    EXPECT_FALSE(cut.stream());
    EXPECT_EQ(kept.id(), "0;0");
}

}  // namespace
}  // namespace kovra::game
