#include "logic/testing/mask_text.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kovra::game::logic {
namespace {

std::string write_mask_text(const platform::testing::TempDir& dir, const std::string& text)
{
    const std::string path = (dir.path() / "masks.txt").string();
    std::ofstream(path) << text;
    return path;
}

TEST(MaskText, DabsPaintTheGridWhichIsCutToWhatTheyCovered)
{
    // A dab of radius 2 at cell (5, 4) of a 10 x 8 grid covers the cells less than 2 away: the
    // mask keeps the 3 x 3 square around it, full in the middle, three quarters at its sides and
    // half at its corners (1 - (d / r)^2). A second, weaker dab on the middle leaves the stronger
    // value.
    const platform::testing::TempDir dir;
    const auto masks = testing::masks_from_text(write_mask_text(dir,
        "# a comment\n"
        "mask mask_a 100 50 10 8   # the grid starts at the mask's place\n"
        "dab 5 4 2 200\n"
        "dab 5 4 1 90\n"
        "\n"
        "mask mask_b 0 0 4 4\n"));
    ASSERT_EQ(masks.size(), 2u);
    const core::MaskData& a = *masks.at("mask_a");
    EXPECT_EQ(a.name(), "mask_a");
    EXPECT_EQ(a.place(), math::Point2f(100, 50));
    EXPECT_EQ(a.picture_position(), math::Point2f(100, 50));
    EXPECT_EQ(a.offset(), math::Point2i(4, 3));
    ASSERT_EQ(a.width(), 3u);
    ASSERT_EQ(a.height(), 3u);
    EXPECT_EQ(a.cells(), (std::vector<std::uint8_t>{100, 150, 100, 150, 200, 150, 100, 150, 100}));
    // The image is black with the cells as its alpha.
    ASSERT_TRUE(a.mask_image());
    EXPECT_EQ(a.mask_image()->pixel(1, 1), 0xC8000000u);
    // A mask that no dab touched is empty.
    EXPECT_EQ(masks.at("mask_b")->width(), 0u);
}

TEST(MaskText, ALineThatDoesNotReadNamesTheFileAndLine)
{
    const platform::testing::TempDir dir;
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"dab 1 1 1 10\n", "masks.txt:1: a dab before any mask"},
        {"mask m 0 0 0 4\n", "masks.txt:1: expected mask NAME X Y WIDTH HEIGHT"},
        {"mask m 0 0 4 4\ndab 1 1 1 300\n", "masks.txt:2: expected dab X Y RADIUS VALUE"},
        {"# fine\nbrush 1\n", "masks.txt:2: unknown word \"brush\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)testing::masks_from_text(write_mask_text(dir, c.text));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kovra::game::logic
