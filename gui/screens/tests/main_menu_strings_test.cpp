/*
 * Builds a small skin for each case, loads MainMenuStrings from it and checks how many spots it
 * keeps and how the first two are set up. Entries are numbered from string0, and reading ends at
 * the first number that is absent or has no position.
 */
#include "gui/screens/main_menu_strings.h"

#include "corvel/controls/string_spot.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/test_resources.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(MainMenuStrings, ReadsSpotsUntilTheFirstWithoutPosition)
{
    // In the last case string0 and string1 have positions and string2 is absent, so string3 is not
    // reached and the count is 2.
    const struct {
        const char* name;
        const char* skin;
        std::size_t count;
    } cases[] = {
        {"none", R"(<menu><main><strings/></main></menu>)", 0},
        {"first without position", R"(<menu><main><strings><string0/><string1 position="1;1"/></strings></main></menu>)", 0},
        {"two, then a gap",
         R"(<menu><main><strings><string0 position="10;20" centering="true" color="255;0;0"/>)"
         R"(<string1 position="30;40" angle="0.5"/><string3 position="1;1"/></strings></main></menu>)",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        corvel::testing::SkinFixture fixture;
        corvel::testing::TestResources resources;
        resources.add_font("menu/main/strings/string0/font", std::make_unique<corvel::testing::FixedAdvanceFont>());
        corvel::testing::make_skin_with(fixture, resources, c.skin,
                                        R"(<menu><main><strings><string0>Play</string0></strings></main></menu>)");
        MainMenuStrings strings;
        strings.load("menu/main/strings");
        // ASSERT, not EXPECT: with a wrong count the indexing of spots()[0] and spots()[1] below
        // could run past the end.
        ASSERT_EQ(strings.spots().size(), c.count);
        if (c.count == 0)
            continue;
        const corvel::StringSpot& first = *strings.spots()[0];
        EXPECT_EQ(first.text(), u"Play");
        EXPECT_TRUE(first.is_centered());
        EXPECT_NE(first.font(), nullptr);
        EXPECT_EQ(first.position(), (math::Point2i{10, 20}));
        EXPECT_EQ(first.dimensions(), first.text_size());
        EXPECT_FALSE(strings.spots()[1]->is_centered());
    }
}

}  // namespace
}  // namespace kovra::game::gui
