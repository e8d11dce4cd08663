/*
 * Looks up texts by path, changes them and saves them. A text that is not found comes back as its
 * own path, so callers check exists to tell the two apart. Changes live in one skin until
 * save_texts writes them to the file, and a skin made later sees only what that file holds.
 */
#include "corvel/skins/skin.h"
#include "corvel/testing/skin_fixture.h"

#include "base/config/config_store.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

using testing::SkinFixture;

// Has two top-level elements, which strict XML does not allow, and an element with both a title
// attribute and a text of its own.
constexpr const char* kTexts = R"(<menu>
  <window_name>Demo</window_name>
  <x title="Hello">body</x>
  <level>Level %n% of %total%</level>
</menu>
<other><y>second top-level element</y></other>)";

TEST(SkinTexts, LookupsFallBackToTheirKey)
{
    SkinFixture fixture;
    const Skin& skin = fixture.make_skin("", kTexts);
    const struct {
        const char* path;
        const char16_t* expect;
        bool exists;
    } cases[] = {
        {"menu/window_name", u"Demo", true},
        {"menu/x", u"body", true},
        {"menu/x/@title", u"Hello", true},
        {"other/y", u"second top-level element", true},
        {"menu/nothing", u"menu/nothing", false},
        {"menu/x/@nothing", u"menu/x/@nothing", false},
        {"nothing/x/@title", u"nothing/x/@title", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(skin.text(c.path), c.expect);
        EXPECT_EQ(skin.exists(c.path), c.exists);
        // Takes attribute paths as well: "menu/x/@nothing" is false although the element menu/x
        // exists.
        EXPECT_EQ(skin.element_exists(c.path), c.exists);
    }
    EXPECT_EQ(skin.text_with_params("menu/level", {{u"%n%", u"3"}, {u"%total%", u"9"}}), u"Level 3 of 9");
    // Parameters are not put into a path that stands in for a missing text, so the marker stays
    // visible.
    EXPECT_EQ(skin.text_with_params("menu/gone %n%", {{u"%n%", u"3"}}), u"menu/gone %n%");
}

TEST(SkinTexts, TheSecondSkinHasNoTexts)
{
    SkinFixture fixture;
    fixture.make_skin("", kTexts);
    Skin::set_common_skin_path("");
    Skin::create_second_instance(nullptr);
    // The first skin does have this text, so getting the path back shows that the second one
    // neither loads texts nor borrows them.
    EXPECT_EQ(Skin::second_instance()->text("menu/window_name"), u"menu/window_name");
    EXPECT_TRUE(Skin::second_instance()->is_common());
}

TEST(SkinTexts, SetValueAddsAndChangesTexts)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin("", kTexts);
    // Neither the elements a and b nor the attribute exists yet, so the call creates the whole
    // path. This is why the same call gives a different result the second time.
    skin.set_value("a/b/@c", u"");
    EXPECT_EQ(skin.text("a/b/@c"), u"c");  // a new attribute without value takes its name
    skin.set_value("a/b/@c", u"");
    EXPECT_EQ(skin.text("a/b/@c"), u"");   // an existing one takes the empty value
    skin.set_value("menu/x/@title", u"Здравствуйте");
    EXPECT_EQ(skin.text("menu/x/@title"), u"Здравствуйте");
    skin.set_value("menu/new/text", u"Ω and ж");  // kept whole, beyond the 8-bit code page
    EXPECT_EQ(skin.text("menu/new/text"), u"Ω and ж");
    skin.set_value("", u"ignored");
}

TEST(SkinTexts, TextsReadBeforeAChangeFollowIt)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin("", kTexts);
    const struct {
        const char* path;
        const char16_t* before;  // null: no text yet
        const char16_t* after;
    } cases[] = {
        {"menu/window_name", u"Demo", u"Игра"},
        {"menu/x/@title", u"Hello", u"Привет"},
        {"menu/added", nullptr, u"new element"},
        {"menu/x/@added", nullptr, u"new attribute"},
    };
    // Every text read (and found missing) first, as a widget does in each frame before the change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        // Widening the path letter by letter gives the expected fallback only because these paths
        // are plain ASCII.
        EXPECT_EQ(skin.text(path), c.before ? c.before : std::u16string(path.begin(), path.end()));
        EXPECT_EQ(skin.exists(c.path), c.before != nullptr);
    }
    // Two of the paths were just looked up and found missing, so a remembered miss must give way
    // to the new text as well as a remembered hit.
    for (const auto& c : cases)
        skin.set_value(c.path, c.after);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(skin.text(c.path), c.after);
        EXPECT_TRUE(skin.exists(c.path));
    }

    // Another language is another skin, made over its own text file ("Лес" in Windows-1251).
    fixture.make_skin("", "<menu><window_name>\xCB\xE5\xF1</window_name></menu>");
    EXPECT_EQ(Skin::instance()->text("menu/window_name"), u"Лес");
    // The new file lacks this title, and neither the old file's "Hello" nor the value set above
    // may show through.
    EXPECT_EQ(Skin::instance()->text("menu/x/@title"), u"menu/x/@title");
    EXPECT_FALSE(Skin::instance()->exists("menu/added"));
}

TEST(SkinTexts, EightBitTextFilesAreWindows1251)
{
    SkinFixture fixture;
    // "Игра" in Windows-1251.
    const Skin& skin = fixture.make_skin("", "<menu><window_name>\xC8\xE3\xF0\xE0</window_name></menu>");
    EXPECT_EQ(skin.text("menu/window_name"), u"Игра");
}

TEST(SkinTexts, TextsAreWrittenBackOnlyWhenChangedAndInTheLayoutEditor)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin("", kTexts);
    const std::string file = Skin::texts_path();
    const std::string original = platform::testing::TempDir::read(file);

    skin.set_value("menu/window_name", u"Игра");
    application_config().set("app/@use_visual_property_holders", false);
    // Returns true although nothing is written, so the result alone does not tell whether the file
    // changed.
    EXPECT_TRUE(skin.save_texts());
    EXPECT_EQ(platform::testing::TempDir::read(file), original);  // a released game keeps its files

    application_config().set("app/@use_visual_property_holders", true);
    EXPECT_TRUE(skin.save_texts());
    // The configuration is shared by the whole process, so the switch goes off again before the
    // checks.
    application_config().set("app/@use_visual_property_holders", false);
    // A new skin reads the file from disk, so the text below cannot come from the changed skin in
    // memory.
    Skin::create_instance(nullptr);
    EXPECT_EQ(Skin::instance()->text("menu/window_name"), u"Игра");
    // The unchanged title is still there, so saving writes the whole set of texts and not just the
    // changed one.
    EXPECT_EQ(Skin::instance()->text("menu/x/@title"), u"Hello");
}

}  // namespace
}  // namespace kovra::corvel
