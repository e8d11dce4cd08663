/*
 * Checks that the mini-games' configuration values fall back to their defaults and that stored
 * values replace them. The store and the values are shared by the whole process, so the fixture
 * reloads the store before a test, and both store and values after it, to keep one test's settings
 * out of the next.
 */
#include "minigames/common/minigame_config.h"

#include "base/config/config_store.h"

#include <gtest/gtest.h>

namespace kovra::minigames {
namespace {

class MiniGameConfig : public ::testing::Test {
protected:
    void SetUp() override { (void)corvel::application_config().load(""); }
    void TearDown() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }
};

TEST_F(MiniGameConfig, AnEmptyStoreGivesTheDefaults)
{
    (void)corvel::application_config().load_values();
    EXPECT_FALSE(cheating.value());
    EXPECT_FALSE(debug_out.value());
    EXPECT_FALSE(draw_control_rect.value());
    EXPECT_FALSE(puzzle_pieces_set_orig_positions.value());
    EXPECT_FALSE(puzzle_show_small_pieces.value());
    EXPECT_FALSE(pick_lock_disable_iterations.value());
    EXPECT_EQ(place_radius.value(), 3.0f);
    EXPECT_EQ(screen_lx.value(), 1024);
    EXPECT_EQ(screen_ly.value(), 768);
}

TEST_F(MiniGameConfig, StoredValuesWin)
{
    corvel::ConfigStore& store = corvel::application_config();
    // Values are stored as text and converted to bool, int or float by load_values; until that
    // call the variables keep what they had.
    store.set("debug/@cheating", std::string("1"));
    store.set("screen/@lx", std::string("800"));
    store.set("editor/@place_radius", std::string("4.5"));
    (void)store.load_values();
    EXPECT_TRUE(cheating.value());
    EXPECT_EQ(screen_lx.value(), 800);
    // The height was not stored, so it keeps its default beside the changed width.
    EXPECT_EQ(screen_ly.value(), 768);
    // 4.5 has an exact binary form, so plain equality works.
    EXPECT_EQ(place_radius.value(), 4.5f);
}

}  // namespace
}  // namespace kovra::minigames
