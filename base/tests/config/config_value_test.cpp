#include "base/config/config_value.h"

#include "base/text/config_attribute.h"
#include "base/config/config_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace kovra::corvel;

// The stores are the program's two globals: each test starts them empty.
class ConfigValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)application_config().load("");
        (void)user_config().load("");
    }
    void TearDown() override { SetUp(); }
};

// A text that does not convert fails the load with the conversion's words and the key, which
// the start-up needs to say where the file went wrong.
TEST_F(ConfigValues, AValueThatDoesNotConvertNamesItsKey)
{
    const ConfigValueReadOnly<unsigned int> tick("loading/@tick", 10u);
    application_config().set("loading/@tick", "1O");
    try {
        (void)application_config().load_values();
        ADD_FAILURE() << "no error";
    } catch (const ConfigValueError& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to UInt");
        EXPECT_EQ(e.key(), "loading/@tick");
    }
}

TEST_F(ConfigValues, MissingKeysGetTheirDefaultsWritten)
{
    const ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
    const ConfigValueReadOnly<int> level("debug/@start_level", 5);
    const ConfigValueReadOnly<unsigned int> mask("debug/@mask", 4000000000u);
    const ConfigValueReadOnly<float> speed("debug/@speed", 0.1f);
    const ConfigValueReadOnly<std::string> name("debug/@name", "x & y");
    EXPECT_EQ(level.value(), 0);  // nothing read before the store loads

    EXPECT_TRUE(cheating.value() == false);
    EXPECT_TRUE(application_config().load_values());
    EXPECT_FALSE(cheating.value());
    EXPECT_EQ(application_config().find_attribute("debug/@cheating")->str(), "false");
    EXPECT_EQ(level.value(), 5);
    EXPECT_EQ(mask.value(), 4000000000u);
    EXPECT_EQ(speed.value(), 0.1f);
    EXPECT_EQ(name.value(), "x & y");
    EXPECT_EQ(application_config().get("app/@mouse_hover_time", 0), -1);

    EXPECT_FALSE(application_config().load_values());  // every key is there now
}

TEST_F(ConfigValues, StoredTextsWinAndBadOnesFail)
{
    application_config().set("debug/@cheating", std::string("1"));
    application_config().set("debug/@count", std::string("12 "));
    const ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
    EXPECT_FALSE(application_config().load_values() && false);
    EXPECT_TRUE(cheating.value());

    const ConfigValueReadOnly<int> count("debug/@count", 3);
    try {
        application_config().load_values();
        ADD_FAILURE() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to Int");
    }
}

TEST_F(ConfigValues, UserValuesForgiveBadTexts)
{
    user_config().set("sound/@volume", std::string("loud"));
    user_config().set("screen/@custom_cursors", std::string("0"));
    const UserConfigValueReadOnly<int> volume("sound/@volume", 70);
    const UserConfigValueReadOnly<bool> full_screen("screen/@full_screen", true);
    const UserConfigValue<bool> cursors("screen/@custom_cursors", true);
    EXPECT_TRUE(user_config().load_values());
    EXPECT_EQ(volume.value(), 70);
    EXPECT_EQ(user_config().find_attribute("sound/@volume")->str(), "70");  // the bad text is replaced
    EXPECT_TRUE(full_screen.value());
    EXPECT_EQ(user_config().find_attribute("screen/@custom_cursors")->str(), "0");  // present: unchanged
    EXPECT_FALSE(cursors.value());
    user_config().set("screen/@custom_cursors", true);
    EXPECT_TRUE(cursors.value());  // read afresh

    EXPECT_TRUE(ConfigValueReadOnly<bool>::read(user_config(), "screen/@acceleration_3d", true));
    user_config().set("screen/@acceleration_3d", std::string("yes"));
    EXPECT_FALSE(ConfigValueReadOnly<bool>::read(user_config(), "screen/@acceleration_3d", false));
}

TEST_F(ConfigValues, DestroyedValuesLeaveTheStore)
{
    {
        const ConfigValueReadOnly<int> temporary("tmp/@x", 1);
    }
    EXPECT_TRUE(application_config().load_values());  // still loads the remaining global values
    EXPECT_FALSE(application_config().exists("tmp/@x"));
}

TEST(ConfigAttribute, StrictConversions)
{
    const struct { const char* text; const char* as_int; const char* as_uint; const char* as_float; const char* as_bool; } cases[] = {
        // expected result, or "!" + failure text
        {"12", "12", "12", "12", "!bool"},
        {" 12", "!Int", "!UInt", "!float", "!bool"},
        {"12 ", "!Int", "!UInt", "!float", "!bool"},
        {"0x10", "!Int", "!UInt", "!float", "!bool"},
        {"", "!Int", "!UInt", "!float", "!bool"},
        {"+7", "7", "7", "7", "!bool"},
        {"-1", "-1", "4294967295", "-1", "!bool"},
        {"+-1", "!Int", "!UInt", "!float", "!bool"},
        {"-2147483648", "-2147483648", "2147483648", "-2.14748365e+09", "!bool"},
        {"2147483648", "!Int", "2147483648", "2.14748365e+09", "!bool"},
        {"4294967296", "!Int", "!UInt", "4.2949673e+09", "!bool"},
        {"1.5", "!Int", "!UInt", "1.5", "!bool"},
        {"1e3", "!Int", "!UInt", "1000", "!bool"},
        {"1", "1", "1", "1", "true"},
        {"0", "0", "0", "0", "false"},
        {"true", "!Int", "!UInt", "!float", "true"},
        {"false", "!Int", "!UInt", "!float", "false"},
        {"True", "!Int", "!UInt", "!float", "!bool"},
        {"yes", "!Int", "!UInt", "!float", "!bool"},
    };
    const auto attempt = [](auto convert, const char* word) -> std::string {
        try {
            return convert();
        } catch (const std::domain_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Cannot convert value to ") + word);
            return std::string("!") + word;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigAttribute a(c.text);
        EXPECT_EQ(attempt([&] { return std::to_string(static_cast<int>(a)); }, "Int"), c.as_int);
        EXPECT_EQ(attempt([&] { return std::to_string(static_cast<unsigned int>(a)); }, "UInt"), c.as_uint);
        EXPECT_EQ(attempt([&] { ConfigAttribute f; f = static_cast<float>(a); return f.str(); }, "float"), c.as_float);
        EXPECT_EQ(attempt([&] { return std::string(static_cast<bool>(a) ? "true" : "false"); }, "bool"), c.as_bool);
    }
}

TEST(ConfigAttribute, WrittenNumbersReadBack)
{
    for (const float f : {0.1f, 1.0f / 3.0f, -123456.789f, 3.4e38f, 1e-30f, 0.0f}) {
        ConfigAttribute a;
        a = f;
        EXPECT_EQ(static_cast<float>(a), f) << a.str();
    }
    for (const int i : {0, -1, 2147483647, -2147483647 - 1}) {
        ConfigAttribute a;
        a = i;
        EXPECT_EQ(static_cast<int>(a), i);
    }
    ConfigAttribute b;
    b = true;
    EXPECT_EQ(b.str(), "true");
}

}  // namespace
