/*
 * Checks how puzzle settings are read: the first two tests fill an attribute reader by hand and
 * look at the resulting fields, while the last goes through the mini-game registry with real XML.
 * Between them they fix the difference between an absent key, which gives a zero value, and a
 * malformed number, which stops the game from being made.
 */
#include "minigames/puzzle/puzzle_settings.h"

#include "minigames/registry/mini_game_registry.h"
#include "minigames/testing/game_fixture.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::puzzle {
namespace {

TEST(PuzzleSettings, ReadsEveryKeyBelowTheBasePath)
{
    corvel::XmlAttributesReader r;
    r["p/@image_fname"] = "gfx/picture";
    r["p/@mask_fname"] = "gfx/mask";
    r["p/@back_fname"] = "gfx/board";
    r["p/@screen_size"] = "800";          // no ';': y is 0
    r["p/@image_pos"] = "12.99;7.5";      // truncated toward zero
    r["p/piece/shadow/@shift"] = "-3.7;4";
    r["p/piece/shadow/@alpha"] = "128";
    r["p/piece/attach/@distance"] = "15";
    r["p/piece/attach/@initial_speed"] = "0.5";
    r["p/piece/attach/@acceleration"] = "2.25";
    int attached = 0;
    // Reading never calls the mouse callback, so null will do here; the attach callback counts its
    // calls in the local above.
    const PuzzleSettings s(r, "p", nullptr, [&] { ++attached; });

    EXPECT_EQ(s.image_fname, "gfx/picture");
    EXPECT_EQ(s.mask_fname, "gfx/mask");
    EXPECT_EQ(s.back_fname, "gfx/board");
    EXPECT_EQ(s.screen_size, math::Point2<int>(800, 0));
    EXPECT_EQ(s.image_pos, math::Point2<int>(12, 7));
    EXPECT_EQ(s.shadow_shift, math::Point2<int>(-3, 4));
    EXPECT_EQ(s.shadow_alpha, 128u);
    EXPECT_EQ(s.attach_distance, 15u);
    EXPECT_FLOAT_EQ(s.attach_initial_speed, 0.5f);
    EXPECT_FLOAT_EQ(s.attach_acceleration, 2.25f);
    s.post_attach();
    EXPECT_EQ(attached, 1);
}

TEST(PuzzleSettings, AbsentKeysReadAsZeroAndNonNumericPointsAsZero)
{
    corvel::XmlAttributesReader r;
    // Unlike a malformed unsigned or float value, a point made of words does not throw but falls
    // back to (0, 0).
    r["p/@image_pos"] = "left;top";
    const PuzzleSettings s(r, "p", nullptr, nullptr);
    EXPECT_EQ(s.image_fname, "");
    EXPECT_EQ(s.image_pos, math::Point2<int>(0, 0));
    EXPECT_EQ(s.shadow_alpha, 0u);
    EXPECT_EQ(s.attach_distance, 0u);
    EXPECT_EQ(s.attach_initial_speed, 0.0f);
    s.post_attach();  // no callback: nothing happens
}

TEST(PuzzleSettings, AValueThatDoesNotConvertIsReportedWithTheKeyAndMakesNoGame)
{
    // One bad attribute per case. Each element is placed inside piece, so the first one ends up
    // under the key "bad/piece/shadow/@alpha" relative to the table's root.
    const struct { const char* attribute; const char* error; } cases[] = {
        {"<shadow alpha=\"much\"/>", "Cannot convert value to UInt"},
        {"<attach distance=\"far\"/>", "Cannot convert value to UInt"},
        {"<attach initial_speed=\"fast\"/>", "Cannot convert value to float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        minigames::testing::GameFixture fixture;
        const auto& table = fixture.table(std::string("<mini_games><bad><piece>") + c.attribute +
                                          "</piece></bad></mini_games>");
        testing::LogCapture log;
        // The conversion error must not escape from the registry: the caller gets null and the
        // error goes to the log.
        EXPECT_EQ(minigames::create_mini_game("puzzle", table, "bad", fixture.services()), nullptr);
        EXPECT_GE(log.count(c.error), 1);
        // The quoted element name must turn up exactly once, so that the log tells which game is
        // broken without repeating it.
        EXPECT_EQ(log.count("\"bad\""), 1) << log.text();
    }
}

}  // namespace
}  // namespace kovra::puzzle
