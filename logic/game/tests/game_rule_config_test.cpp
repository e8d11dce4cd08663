/*
 * Checks how the rule settings and the application's config store feed each other: loading the
 * values adds defaults for keys the store lacks, and keys it has win over the defaults. A
 * setting's value() follows the store after load_values, so a test first fills the store, then
 * loads the values, then reads. The store and the settings are shared by the whole process, which
 * is why the fixture puts them back after each test.
 */
#include "logic/settings/game_rule_config.h"

#include "base/config/config_store.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kovra::game::logic {
namespace {

// Opened as binary, so a failure message shows the file's bytes with no newline translation.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameRuleConfig : public ::testing::Test {
protected:
    // Both calls are needed: the first empties the store, the second makes the settings read it
    // again. With the first alone they would keep this test's values for the next one.
    void TearDown() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }
};

TEST_F(GameRuleConfig, MissingKeysAreWrittenWithTheirDefaults)
{
    const platform::testing::TempDir dir;
    const auto file = dir.write("app.cfg.xml", "<root><screen lx=\"800\"/><debug cheating=\"1\"/></root>");
    corvel::ConfigStore& store = corvel::application_config();
    ASSERT_TRUE(store.load(file.string()));
    (void)store.load_values();
    // load_values has added the missing keys to the store in memory; this save puts them into the
    // file.
    ASSERT_TRUE(store.save(file.string()));

    // Read back from the file, so the checks below see what was written and not what was left in
    // memory.
    ASSERT_TRUE(store.load(file.string()));
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"game/@num_lifes", "3"},
        {"screen/@lx", "800"},
        {"screen/@ly", "768"},
        {"debug/@tips_infinity", "false"},
        {"debug/@check_level_complete_ability", "false"},
        {"debug/@disable_auto_mission_complete", "false"},
        {"debug/@cheating", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const corvel::ConfigAttribute* attribute = store.find_attribute(c.key);
        ASSERT_NE(attribute, nullptr) << read_file(file);
        // Compared as text: a stored flag keeps its own spelling, "1", while the defaults are
        // written as "false".
        EXPECT_EQ(attribute->str(), c.text);
    }

    EXPECT_EQ(num_lifes.value(), 3);
    EXPECT_EQ(screen_lx.value(), 800);
    EXPECT_EQ(screen_ly.value(), 768);
    EXPECT_EQ(person_screen_ly.value(), 768);
    EXPECT_TRUE(cheating.value());
    EXPECT_FALSE(tips_infinity.value());
}

TEST_F(GameRuleConfig, StoredValuesWin)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    // Set after the store is emptied and before the values are loaded; a later set would not be
    // seen below. Both "true" and "1" have to read as true.
    store.set("game/@num_lifes", std::string("5"));
    store.set("debug/@tips_infinity", std::string("true"));
    store.set("debug/@disable_auto_mission_complete", std::string("1"));
    (void)store.load_values();
    EXPECT_EQ(num_lifes.value(), 5);
    EXPECT_TRUE(tips_infinity.value());
    EXPECT_TRUE(disable_auto_mission_complete.value());
    // This key was not set, so it shows the default next to the stored ones.
    EXPECT_FALSE(check_level_complete_ability.value());
}

}  // namespace
}  // namespace kovra::game::logic
