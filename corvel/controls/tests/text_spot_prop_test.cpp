#include "corvel/controls/control.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;
using testing::SkinFixture;

// Fonts by name from a table, as a resource manager would hand them out.
class TableFontLoader final : public TextSpotProp::FontLoader {
public:
    Tulo::Font* load(const std::string& name) override { return name == "FONT_A" ? &a : name == "FONT_B" ? &b : nullptr; }
    FixedAdvanceFont a;
    FixedAdvanceFont b;
};

void edit(properties::PropertyManager& manager, const std::string& id, const std::string& name, const std::string& text)
{
    manager.find(id)->find_property(name)->set_value(text);
}

TEST(TextSpotProp, ShowsTheSkinTextAndFollowsEditedProperties)
{
    SkinFixture fixture;
    fixture.make_skin("<m/>", "<menu><box><text>Hello\\nthere</text></box></menu>");
    Control owner;
    owner.set_position({100, 40});
    const auto fonts = std::make_shared<TableFontLoader>();
    TextSpotProp prop(&owner, "menu/box/text", fonts, "menu/box/text", lang_property_manager_id);
    TextSpot& spot = *prop.text_spot();
    EXPECT_EQ(spot.text(), u"Hello\nthere");
    // A fresh set: the spot stands at (0, 0) with 50 x 50, no font, black, top left.
    EXPECT_EQ(spot.rect(), math::Rect2i(0, 0, 50, 50));
    EXPECT_EQ(spot.font(), nullptr);
    EXPECT_EQ(spot.color(), Tulo::Color(0, 0, 0, 255));

    auto& lang = fixture.lang();
    edit(lang, "menu/box/text", "font", "FONT_B");
    EXPECT_EQ(spot.font(), &fonts->b);
    edit(lang, "menu/box/text", "font", "no such font");
    EXPECT_EQ(spot.font(), &fonts->b);  // keeps its font
    edit(lang, "menu/box/text", "font", "FONT_A");
    edit(lang, "menu/box/text", "color", "1; 2; 3; 4");
    EXPECT_EQ(spot.color(), Tulo::Color(1, 2, 3, 4));
    edit(lang, "menu/box/text", "rect_alignment_hor", "center");
    EXPECT_EQ(spot.rect_alignment_hor(), 1);
    edit(lang, "menu/box/text", "rect_alignment_hor", "Right");  // case-sensitive: ignored
    EXPECT_EQ(spot.rect_alignment_hor(), 1);
    edit(lang, "menu/box/text", "rect_alignment_ver", "bottom");
    EXPECT_EQ(spot.rect_alignment_ver(), 2);
    edit(lang, "menu/box/text", "position", "5; 7");
    EXPECT_EQ(spot.position(), math::Point2i(5, 7));
    EXPECT_EQ(prop.spot_holder().global_position(), math::Point2i(105, 47));

    // A second spot of the same id reads what is stored.
    TextSpotProp again(&owner, "menu/box/text", fonts, "", lang_property_manager_id);
    EXPECT_EQ(again.text_spot()->font(), &fonts->a);
    EXPECT_EQ(again.text_spot()->position(), math::Point2i(5, 7));
    EXPECT_EQ(again.text_spot()->text(), u"");  // no text path: the owner sets the text
}

TEST(TextSpotProp, TextPathsAndTheCaret)
{
    SkinFixture fixture;
    Skin& skin = fixture.make_skin("<m/>", "<menu><a>first</a><b>second</b></menu>");
    TextSpotProp prop(nullptr, "menu/a", std::make_shared<TableFontLoader>(), "menu/a", lang_property_manager_id);
    int reloads = 0;
    prop.set_text_changed_callback([&] { ++reloads; });
    prop.set_text_path("menu/a");
    EXPECT_EQ(reloads, 0);

    // A shown caret is part of the skin text; a new path ends the editing without a trace.
    skin.set_value("menu/a", u"fi_rst");
    prop.reload_text();
    prop.set_cursor(2);
    prop.set_caret_shown(true);
    prop.set_text_path("menu/b");
    EXPECT_EQ(skin.text("menu/a"), u"first");
    EXPECT_EQ(prop.text_spot()->text(), u"second");
    EXPECT_EQ(prop.cursor(), -1);
    EXPECT_FALSE(prop.caret_shown());

    prop.set_text_path("menu/new");  // created empty in the skin
    EXPECT_TRUE(skin.element_exists("menu/new"));
    EXPECT_EQ(prop.text_spot()->text(), u"");

    {
        TextSpotProp editing(nullptr, "menu/b", std::make_shared<TableFontLoader>(), "menu/b", lang_property_manager_id);
        skin.set_value("menu/b", u"sec_ond");
        editing.set_cursor(3);
        editing.set_caret_shown(true);
    }
    EXPECT_EQ(skin.text("menu/b"), u"second");
}

}  // namespace
}  // namespace kovra::corvel
