/*
 * Checks how settings text becomes limits and how channels obey them. A tokenizer splits the text,
 * parse_log_settings applies it to a registry of named entries, and an entry holds one limit for
 * each of three categories. A channel writes at a level only if the global settings and those for
 * its name both allow it; "*" serves names without an entry. The parser tests use registries of
 * their own, while the channel tests change the process's settings and restore them.
 */
#include "base/log/log.h"
#include "base/log/log_settings.h"
#include "base/log/log_settings_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kovra {
namespace {

constexpr std::int32_t all = LogChannelSettings::unlimited;

struct Limits {
    std::string name;  // "!" and "*" for the special records
    std::int32_t error, warning, info;
};

// limit() takes the category index 0, 1 or 2, whereas lower() and raise() below take the flag bits
// 1, 2 and 4.
std::vector<std::int32_t> limits_of(const LogChannelSettings& s)
{
    return {s.limit(0), s.limit(1), s.limit(2)};
}

TEST(LogSettingsFile, GrammarCases)
{
    struct Case {
        const char* text;
        std::vector<Limits> expected;
    };
    // A value of -N lets levels 0 to N-1 through, so =-3 gives limit 2, and -* gives -1, which
    // blocks level 0 as well. A positive value only raises: =5 changes nothing on an unlimited
    // entry but lifts -1 to 5. A level word covers just the next value, even with a comment
    // between them. -2147483648 stops one short of unlimited. Text before the first section goes
    // to the unnamed entry.
    const Case cases[] = {
        {"[kovra.io] warning = -*", {{"kovra.io", all, -1, all}}},
        {"[a] =5", {{"a", all, all, all}}},  // values above 0 only raise
        {"[a] -* =5", {{"a", 5, 5, 5}}},
        {"[a] =-3", {{"a", 2, 2, 2}}},
        {"[a] error =", {{"a", 0, all, all}}},  // "=" alone: exactly 0
        {"[a] error =0", {{"a", 0, all, all}}},
        {"[a] -* info =*", {{"a", -1, -1, all}}},
        {"[a] =-*", {{"a", -1, -1, -1}}},
        {"[a] -* warning *", {{"a", -1, all, -1}}},
        {"[a] -* =+", {{"a", all, all, all}}},
        {"[a] =-", {{"a", -1, -1, -1}}},
        {"[a] - 4", {{"a", 3, 3, 3}}},
        {"[a] errors=-2 warn=-3 information=-4", {{"a", 1, 2, 3}}},
        {"[a] e -* w =-1 i=-5", {{"a", -1, 0, 4}}},
        {"[\"quoted name\"] e -*", {{"quoted name", -1, all, all}}},
        {"[ 'single' ] w -*", {{"single", all, -1, all}}},
        {"[ \"kovra.io\" ] i -* [b] -*", {{"kovra.io", all, all, -1}, {"b", -1, -1, -1}}},
        {R"([a\tb\\c] -*)", {{"a\tb\\c", -1, -1, -1}}},
        {R"(["q\"x\n"] -*)", {{"q\"x\n", -1, -1, -1}}},
        {"[a] ; -*\n// -*\n i -*", {{"a", all, all, -1}}},
        {"[a] error ; a comment is not a previous token\n =-*", {{"a", -1, all, all}}},
        {"[a] #directive -*\n", {{"a", all, all, all}}},
        {"[a] / -*", {{"a", -1, -1, -1}}},
        {"[a] =-3 [*] -*", {{"a", -1, -1, -1}, {"*", -1, -1, -1}}},
        {"[a] -* [*] warning =* [b]", {{"a", all, all, all}, {"*", all, all, all}, {"b", all, all, all}}},
        {"[!] info -*", {{"!", all, all, -1}, {"*", all, all, all}}},
        {"-*", {{"", -1, -1, -1}, {"*", all, all, all}}},
        {"[a] += 5 error -*", {{"a", -1, all, all}}},  // a sign before "=" means nothing
        {"[a] -= -2", {{"a", 1, 1, 1}}},
        {"[a] =-2147483648", {{"a", all - 1, all - 1, all - 1}}},
        {"[unterminated", {{"unterminated", all, all, all}}},
    };
    for (const Case& c : cases) {
        LogSettingsRegistry registry;
        std::istringstream in(c.text);
        parse_log_settings(in, registry);
        for (const Limits& e : c.expected) {
            const LogChannelSettings* found = registry.find(e.name);
            ASSERT_NE(found, nullptr) << c.text << " -> " << e.name;
            EXPECT_EQ(limits_of(*found), (std::vector<std::int32_t>{e.error, e.warning, e.info}))
                << c.text << " -> [" << e.name << "]";
        }
    }
}

TEST(LogSettingsFile, StarSectionReachesEntriesMadeBeforeAndAfter)
{
    LogSettingsRegistry registry;
    registry.settings("early");
    // Values under [*] overwrite entries that exist already and are the start values of later
    // ones. In the table above, "[a] -* [*] warning =*" frees all three limits of a, not just
    // warnings.
    std::istringstream in("[early] warning =-* [*] -*");
    parse_log_settings(in, registry);
    EXPECT_EQ(limits_of(registry.settings("early")), (std::vector<std::int32_t>{-1, -1, -1}));
    EXPECT_EQ(limits_of(registry.settings("later")), (std::vector<std::int32_t>{-1, -1, -1}));
    EXPECT_EQ(registry.find("never named"), nullptr);
}

TEST(LogSettingsFile, ValueTexts)
{
    // Numbers beyond 32 bits are held at the nearest end of the range, and reading stops at the
    // first non-digit, so 12x is 12.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"+*", 0x7fffffff}, {"-*", std::int32_t(0x80000001)}, {"*", 0}, {"", 0}, {"5", 5}, {"+7", 7},
        {"-5", -5}, {"12x", 12}, {"99999999999", 0x7fffffff}, {"-99999999999", std::int32_t(0x80000000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(log_settings_value(c.text), c.value) << c.text;
}

TEST(LogSettingsFile, TokensOfALine)
{
    std::istringstream in("[x]warning=-12 * #dir\n?//c\n");
    std::vector<LogSettingsToken::Kind> kinds;
    std::vector<std::string> texts;
    for (LogSettingsToken t = next_log_settings_token(in); t.kind != LogSettingsToken::end;
         t = next_log_settings_token(in)) {
        kinds.push_back(t.kind);
        texts.push_back(t.text);
    }
    using K = LogSettingsToken;
    EXPECT_EQ(kinds, (std::vector<K::Kind>{K::section, K::level_word, K::value, K::value, K::directive, K::other,
                                           K::comment}));
    // A bare * in a file comes out as "+*", so it raises to the top although
    // log_settings_value("*") is 0. The "=" before -12 is not part of the token's text.
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "", "-12", "+*", "", "?", ""}));
}

// Tests that change the process's settings put them back afterwards.
class LogChannelSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the two process-wide records are saved. Entries made by name stay in the registry,
        // so the tests use different names.
        m_global = global_log_settings();
        m_default = default_log_settings();
    }
    void TearDown() override
    {
        global_log_settings() = m_global;
        default_log_settings() = m_default;
    }

private:
    LogChannelSettings m_global;
    LogChannelSettings m_default;
};

TEST_F(LogChannelSettingsTest, ChannelTestConsultsGlobalThenOwnSettings)
{
    LogChannel channel("test.enabled", LogChannel::warning_flag);
    LogChannelSettings& own = log_settings("test.enabled");
    own.lower(2, 4);  // warnings up to level 3
    EXPECT_TRUE(channel.is_enabled(3));
    EXPECT_FALSE(channel.is_enabled(4));
    EXPECT_FALSE(channel.record(4));

    // off blocks even level 0, though the limits still allow it.
    own.off = 1;
    EXPECT_FALSE(channel.is_enabled(0));
    own.off = 0;

    // The stricter side wins: the channel's own entry allows levels up to 3, the global one now
    // only 0 and 1, so 2 is refused and 1 passes.
    global_log_settings().lower(2, 2);
    EXPECT_FALSE(channel.is_enabled(2));
    EXPECT_TRUE(channel.is_enabled(1));
    {
        LogOffGuard off;
        EXPECT_FALSE(channel.is_enabled(0));
    }
    EXPECT_TRUE(channel.is_enabled(0));
}

TEST_F(LogChannelSettingsTest, TwoChannelsOfOneNameShareTheirEntry)
{
    LogChannel errors("test.shared", LogChannel::error_flag);
    LogChannel infos("test.shared", LogChannel::info_flag);
    // Flag 1 means errors; the shared entry keeps its limits by category, so the info channel of
    // that name is untouched.
    log_settings("test.shared").lower(1, 0);
    EXPECT_FALSE(errors.is_enabled(0));
    EXPECT_TRUE(infos.is_enabled(0));
}

TEST_F(LogChannelSettingsTest, UnnamedChannelsAndUnknownRecordAsNamesUseTheStarRecord)
{
    default_log_settings().lower(4, 0);
    EXPECT_FALSE(info_log.is_enabled(0));
    EXPECT_TRUE(error_log.is_enabled(0));

    LogFileBuf buffer;  // no file: records open but write nothing
    LogStream stream(&buffer);
    LogChannel channel(&stream, LogChannel::info_flag);
    EXPECT_FALSE(channel.record_as("test.unknown", 0));
    EXPECT_EQ(find_log_settings("test.unknown"), nullptr);  // never added

    log_settings("test.known");  // a copy of "*" as it stands now: info silenced
    default_log_settings() = LogChannelSettings();
    EXPECT_FALSE(channel.record_as("test.known", 0));
    // raise includes the level it names, so 0 passes and 1 does not; lower excludes it, as
    // lower(4, 0) above blocked level 0.
    log_settings("test.known").raise(4, 0);
    EXPECT_TRUE(channel.record_as("test.known", 0));
    EXPECT_FALSE(channel.record_as("test.known", 1));
}

}  // namespace
}  // namespace kovra
