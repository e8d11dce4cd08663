/*
 * Checks how values get from a skin file to the typed readers: the text parsing, the fallbacks,
 * the errors and the static path helpers. A reader looks first at the value edited in the language
 * manager, then at the skin file, then at its default, and lists what it found in the language
 * manager. raw_value goes to the file alone. Because reads leave traces and the paths and the
 * language are static, the order of calls within a test can matter.
 */
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_value_text.h"
#include "corvel/testing/skin_fixture.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace kovra::corvel {
namespace {

using testing::SkinFixture;

// Only std::runtime_error is turned into text. An exception of another type passes through and
// fails the test.
std::string error_of(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Gives "(none)" both when the id has no set and when the set lacks the property.
std::string stored(properties::PropertyManager& manager, const std::string& id, const std::string& name)
{
    const auto set = manager.find(id);
    const auto property = set ? set->find_property(name) : nullptr;
    return property ? property->value() : "(none)";
}

// Parsing stops at the first thing that is not a number and keeps what it has, so "7;x;9" gives
// only 7. It also stops at max, so "1;2;3;4" with 3 gives three numbers.
TEST(SkinValueText, ParseIntsTakesOneSeparatorAfterEachNumber)
{
    const struct {
        const char* text;
        int max;
        std::vector<int> expect;
    } cases[] = {
        {"12;34", 3, {12, 34}},   {"12,34", 3, {12, 34}},     {"12; 34", 3, {12, 34}},
        {"12 34", 3, {12, 34}},   // blanks alone separate too (the "3" is not eaten)
        {" -5 ;7", 3, {-5, 7}},   {"640;480;1", 3, {640, 480, 1}}, {"1;2;3;4", 3, {1, 2, 3}},
        {"abc", 3, {}},           {"", 3, {}},                 {"7;x;9", 3, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int out[5] = {};
        const int count = parse_ints(c.text, out, c.max);
        EXPECT_EQ(std::vector<int>(out, out + count), c.expect);
    }
}

// The keys are applied one after another in the map's order, so "%a%" becomes "%b%" and the next
// key turns that into "2". Within one key the inserted text is not searched again: "aabb" with
// "ab" to "a" gives "aab", where a new search from the start would go on to "aa".
TEST(SkinValueText, ReplaceParamsSearchesOnAfterTheInsertedValue)
{
    const struct {
        std::map<std::u16string, std::u16string> params;
        const char16_t* text;
        const char16_t* expect;
    } cases[] = {
        {{{u"%n%", u"3"}}, u"Level %n% of %n%", u"Level 3 of 3"},
        {{{u"%n%", u"%n%!"}}, u"%n%", u"%n%!"},
        {{{u"%a%", u"%b%"}, {u"%b%", u"2"}}, u"%a%", u"2"},
        {{{u"ab", u"a"}}, u"aabb", u"aab"},
        {{{u"", u"x"}}, u"abc", u"abc"},  // an empty key would never end: skipped
        {{}, u"same", u"same"},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        replace_params(text, c.params);
        EXPECT_EQ(text, c.expect);
    }
}

TEST(SkinReaders, ReadValuesWithTheirFallbacks)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<menu>
  <a dimensions="640;480" position="10; -20" offset="3,4" color="255;0;0" f="1.5" i="-2.7" b1="TRUE" b2="yes"/>
  <b dimensions="640" position="1;2;3" color="255;0;0;128" f="abc" b1="True" b2="1"/>
  <c dimensions="640;480;1" color="255;0" b1="true" s="hello"/>
</menu>)");
    EXPECT_EQ(skin.dimensions("menu/a"), math::Dimensions2i(640, 480));
    // Pairs need exactly two numbers. One number or three give zeros, not a partly filled or
    // shortened value.
    EXPECT_EQ(skin.dimensions("menu/b"), math::Dimensions2i(0, 0));
    EXPECT_EQ(skin.dimensions("menu/c"), math::Dimensions2i(0, 0));
    EXPECT_EQ(skin.dimensions("menu/none"), math::Dimensions2i(0, 0));
    EXPECT_EQ(skin.position("menu/a"), math::Point2i(10, -20));
    EXPECT_EQ(skin.position("menu/b"), math::Point2i(0, 0));
    EXPECT_EQ(skin.offset("menu/a"), math::Point2i(3, 4));
    // Three numbers give an opaque color and a fourth sets the alpha. With only two, the whole
    // value is replaced by opaque black.
    EXPECT_EQ(skin.color("menu/a"), Tulo::Color(255, 0, 0, 255));
    EXPECT_EQ(skin.color("menu/b"), Tulo::Color(255, 0, 0, 128));
    EXPECT_EQ(skin.color("menu/c"), Tulo::Color(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(skin.float_value("menu/a", "f"), 1.5f);
    // The fraction is cut toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(skin.int_value("menu/a", "i"), -2);
    EXPECT_FLOAT_EQ(skin.float_value("menu/b", "f", 2.5f), 2.5f);
    EXPECT_EQ(skin.int_value("menu/none", "i", 7), 7);
    // Only the word "true", in any mix of case, counts as true. Both "yes" and "1" are false.
    EXPECT_TRUE(skin.bool_value("menu/a", "b1"));
    EXPECT_TRUE(skin.bool_value("menu/b", "b1"));
    EXPECT_TRUE(skin.bool_value("menu/c", "b1"));
    EXPECT_FALSE(skin.bool_value("menu/a", "b2"));
    EXPECT_FALSE(skin.bool_value("menu/b", "b2"));
    EXPECT_FALSE(skin.bool_value("menu/none", "b1"));
    EXPECT_EQ(skin.string_value("menu/c", "s"), "hello");
    EXPECT_EQ(skin.string_value("menu/c", "none"), "");
    std::string out = "kept";
    // Uses a name that was not read before, because an earlier read would have listed its default.
    // On failure the output keeps its old value.
    EXPECT_FALSE(skin.try_string_value("menu/c", "unread", out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(skin.try_string_value("menu/c", "s", out));
    EXPECT_EQ(out, "hello");

    // Every read leaves its value listed in the language manager, the default included.
    EXPECT_EQ(stored(fixture.lang(), "menu/a", "dimensions"), "640; 480");
    EXPECT_EQ(stored(fixture.lang(), "menu/b", "f"), "2.5");
}

TEST(SkinReaders, NumbersWithoutDefaultStopNamingTheKeyAndTheFile)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<menu><b f="abc"/></menu>)");
    const std::string expected = "Attempt to read incorrect value of parameter 'f' on a path 'menu/b' in \"" +
                                 skin.skin_file() + "\"";
    // Without a default there is nothing to fall back on, so a value that is no number throws. The
    // int reader gives the same message as the float reader.
    EXPECT_EQ(error_of([&] { (void)skin.float_value("menu/b", "f"); }), expected);
    EXPECT_EQ(error_of([&] { (void)skin.int_value("menu/b", "f"); }), expected);
    // The key has no "/@" part, so there is no attribute to check, and that is an error and not a
    // false.
    EXPECT_EQ(error_of([&] { (void)skin.value_exist("menu"); }),
              "Invalid path at attempt to check up existence of attribute");
}

TEST(SkinReaders, AnEditedValueWinsOverTheFile)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<menu><a position="1;2" color="1;2;3" f="1" s="file"/></menu>)");
    // The set is created under the element's key and each property has the attribute's name, which
    // is where the readers look before the file.
    auto set = fixture.lang().create("menu/a");
    set->add_property(std::make_shared<properties::Property>("position", "30; 40"));
    set->add_property(std::make_shared<properties::Property>("color", "9; 8; 7; 6"));
    set->add_property(std::make_shared<properties::Property>("f", "4.25"));
    set->add_property(std::make_shared<properties::Property>("s", "edited"));
    EXPECT_EQ(skin.position("menu/a"), math::Point2i(30, 40));
    EXPECT_EQ(skin.color("menu/a"), Tulo::Color(9, 8, 7, 6));
    EXPECT_FLOAT_EQ(skin.float_value("menu/a", "f"), 4.25f);
    EXPECT_EQ(skin.string_value("menu/a", "s"), "edited");
    // The file's own value stays reachable past the look.
    EXPECT_EQ(skin.raw_value("menu/a", "s"), "file");

    // A malformed edited number stops even with a default.
    set->find_property("f")->set_value("4px");
    EXPECT_NE(error_of([&] { (void)skin.float_value("menu/a", "f", 1.0f); }).find("in the layout properties"),
              std::string::npos);
}

// The slash is needed only when the key is a single top-level element. A deeper key such as
// "menu/sub" is found without it.
TEST(SkinReaders, TopLevelKeysBeginWithASlash)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<menu x="5"><sub y="6"/></menu>)");
    EXPECT_EQ(skin.raw_value("/menu", "x"), "5");
    EXPECT_EQ(skin.raw_value("menu", "x"), "");
    EXPECT_EQ(skin.raw_value("menu/sub", "y"), "6");
    EXPECT_TRUE(skin.attribute_exist("menu/sub", "y"));
    EXPECT_FALSE(skin.attribute_exist("menu/sub", "z"));
}

TEST(SkinReaders, EightBitAndUtf16FilesGiveTheSameUnicodeValues)
{
    SkinFixture fixture;
    // "Привет" in Windows-1251, then the same file as UTF-16 with its byte-order mark.
    const std::string cp1251 = "<m><a s=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/></m>";
    Skin& eight_bit = fixture.make_skin(cp1251);
    const std::string value = eight_bit.string_value("m/a", "s");
    // The 8-bit value keeps its Windows-1251 bytes, one for each letter, so the UTF-16 file must
    // be converted to the same bytes to compare equal.
    EXPECT_EQ(value, "\xCF\xF0\xE8\xE2\xE5\xF2");

    const std::u16string wide = u"<m><a s=\"Привет\"/></m>";
    std::string utf16 = "\xFF\xFE";
    // Low byte first, to agree with the mark FF FE: "П" is U+041F and is written as 1F 04.
    for (const char16_t c : wide) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    Skin& sixteen = fixture.make_skin(utf16);
    EXPECT_EQ(sixteen.raw_value("m/a", "s"), value);
}

TEST(SkinReaders, AMissingOrDamagedSkinFileGivesNoValues)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<menu><a position="1;2"/><b position="3;4" <<</menu>)");
    EXPECT_EQ(skin.position("menu/a"), math::Point2i(1, 2));  // read before the damage
    EXPECT_EQ(skin.position("menu/b"), math::Point2i(0, 0));
    Skin::set_skin_path((fixture.dir() / "missing.xml").string());
    // Creating a skin over a missing file does not throw. The readers then behave as if every
    // attribute were absent, and defaults still work.
    Skin::create_instance(nullptr);
    EXPECT_EQ(Skin::instance()->raw_value("menu/a", "position"), "");
    EXPECT_EQ(Skin::instance()->position("menu/other"), math::Point2i(0, 0));
    EXPECT_FLOAT_EQ(Skin::instance()->float_value("menu/a", "f", 3.0f), 3.0f);
}

// Only the last "/@" splits, so "a/@b/@c" gives "a/@b" and "c". Without a mark the whole path is
// the element and the attribute is empty.
TEST(SkinSetup, PathsSplitAtTheirLastAttributeMark)
{
    const struct {
        const char* path;
        const char* element;
        const char* attribute;
    } cases[] = {
        {"menu/x/@title", "menu/x", "title"}, {"menu/x", "menu/x", ""}, {"/menu/@x", "/menu", "x"},
        {"a/@b/@c", "a/@b", "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Skin::element_part(c.path), c.element);
        EXPECT_EQ(Skin::attribute_part(c.path), c.attribute);
    }
}

// An existing separator of either kind is kept. An empty folder stays empty, since adding a slash
// would turn a relative path into one from the root.
TEST(SkinSetup, DataFolderGetsOneTrailingSeparator)
{
    const struct {
        const char* given;
        const char* expect;
    } cases[] = {{"Data", "Data/"}, {"Data/", "Data/"}, {"Data\\", "Data\\"}, {"", ""}};
    for (const auto& c : cases) {
        Skin::set_data_folder(c.given);
        EXPECT_EQ(Skin::data_folder(), c.expect);
    }
    // The folder is static, so the value is put back for later tests.
    Skin::set_data_folder("data/");
}

// Only a dot after the last separator starts an extension. In "Data.d/resources" the dot belongs
// to the folder, so the language goes to the end.
TEST(SkinSetup, LocalizedPathPutsTheLanguageBeforeTheExtension)
{
    Skin::set_language("en");
    EXPECT_EQ(localized_path("Data/resources.xml"), "Data/resources_en.xml");
    EXPECT_EQ(localized_path("Data.d/resources"), "Data.d/resources_en");
    EXPECT_EQ(localized_path("a\\b.c\\res.xml"), "a\\b.c\\res_en.xml");
}

}  // namespace
}  // namespace kovra::corvel
