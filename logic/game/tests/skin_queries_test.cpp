/*
 * Checks that skin lookups are answered by the installed queries and come back empty when there
 * are none.
 */
#include "logic/settings/skin_queries.h"

#include "base/testing/log_capture.h"
#include "logic/testing/fake_skin.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

TEST(SkinQueries, AnswersComeFromTheInstalledQueriesAndNoneWithout)
{
    {
        // The fake answers while it lives, so the end of this block takes the queries away.
        testing::FakeSkin skin;
        skin.add_image("a.png", 3, 4);
        skin.add_key("menu/x");
        EXPECT_EQ(skin_image_size("a.png"), math::Dimensions2i(3, 4));
        EXPECT_EQ(skin_image_size("b.png"), std::nullopt);
        EXPECT_TRUE(skin_exists("menu/x"));
        EXPECT_FALSE(skin_exists("menu/y"));
    }
    kovra::testing::LogCapture log;
    EXPECT_EQ(skin_image_size("a.png"), std::nullopt);
    EXPECT_FALSE(skin_exists("menu/x"));
    // Each of the two lookups above reports the absence once.
    EXPECT_EQ(log.expectations("skin_queries()"), 2);
}

}  // namespace
}  // namespace kovra::game::logic
