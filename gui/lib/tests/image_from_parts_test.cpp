/*
 * Tests an image that is cut into a grid of smaller images, so that a change to a few pixels
 * commits only the parts they lie in. Sources are numbered pixel by pixel, which lets a single
 * value tell where it was copied from. Pixels go in through set_image or pixel(), commit_changes
 * then raises the change count of the touched parts, and draw puts the parts together again.
 * Refused input is recognised by the logged expectation and by unchanged contents.
 */
#include "gui/lib/image_from_parts.h"

#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <numeric>

namespace kovra::game::lib {
namespace {

// One count per part in the order of parts(), row by row, so a part's index can be compared before
// and after a commit.
std::vector<std::uint32_t> change_counts(const ImageFromParts& image)
{
    std::vector<std::uint32_t> counts;
    for (const auto& part : image.parts())
        counts.push_back(part->GetChangeCount());
    return counts;
}

// Opaque pixels whose lower bits hold their index, y * width + x.
std::shared_ptr<Tulo::MemoryImage> numbered(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    std::uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    return image;
}

TEST(ImageFromParts, PartSizesAndTheLastColumnAndRow)
{
    // A part's size is the image size divided by the wanted number of parts, rounded up, and the
    // last one takes the rest: 105 / 10 gives 11, leaving 105 - 9 * 11 = 6. Rounding up can also
    // need fewer parts than asked for: 21 / 10 gives 3, and 7 parts of 3 already cover 21.
    const struct {
        int w, h;
        unsigned px, py;
        int pw, ph, last_w, last_h;
        unsigned columns, rows;
    } cases[] = {
        {105, 64, 10, 10, 11, 7, 6, 1, 10, 10},
        {100, 100, 10, 10, 10, 10, 10, 10, 10, 10},
        {1, 1, 10, 10, 1, 1, 1, 1, 1, 1},
        {5, 3, 10, 2, 1, 2, 1, 1, 5, 2},  // fewer pixels than parts: only parts with pixels
        {21, 21, 10, 10, 3, 3, 3, 3, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ImageFromParts image;
        image.create({c.w, c.h}, c.px, c.py);
        ASSERT_EQ(image.parts_by_x(), c.columns);
        ASSERT_EQ(image.parts_by_y(), c.rows);
        EXPECT_EQ(image.part_size(), math::Point2<int>(c.pw, c.ph));
        const auto& parts = image.parts();
        EXPECT_EQ(parts.front()->GetWidth(), c.pw);
        EXPECT_EQ(parts.back()->GetWidth(), c.last_w);
        EXPECT_EQ(parts.back()->GetHeight(), c.last_h);
        // Equal areas rule out parts that overlap, or that reach past the image's edge.
        int area = 0;
        for (const auto& part : parts)
            area += part->GetWidth() * part->GetHeight();
        EXPECT_EQ(area, c.w * c.h);
    }
}

TEST(ImageFromParts, CopiesEveryPixelAndCommitsOnlyChangedParts)
{
    ImageFromParts image;
    EXPECT_TRUE(image.empty());
    image.create({105, 64}, 10, 10);
    EXPECT_FALSE(image.empty());
    const auto source = numbered(105, 64);
    image.set_image(*source);

    const auto before = change_counts(image);
    image.commit_changes();
    auto after = change_counts(image);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 1) << i;
    // With nothing touched since the last commit, a second one must leave the counts alone.
    image.commit_changes();
    EXPECT_EQ(change_counts(image), after);

    // Pixel (104, 63) is the last one of the bottom-right part.
    const auto where = image.part_and_offset(104, 63);
    ASSERT_TRUE(where);
    // Column 104 / 11 = 9 and row 63 / 7 = 9 give part 9 * 10 + 9 = 99. That part is 6 wide and
    // starts at (99, 63), so the offset is 0 * 6 + 5.
    EXPECT_EQ(where->part, 99u);
    EXPECT_EQ(where->offset, 5u);
    EXPECT_EQ(*image.pixel(104, 63), 0xFF000000u | (63 * 105 + 104));
    *image.pixel(50, 20) = 0xFFFFFFFFu;  // part (4, 2)
    // Asking for a pixel's address counts as a change even when it is only read, so part 99 is
    // committed along with part 2 * 10 + 4 = 24.
    image.commit_changes();
    const auto last = change_counts(image);
    for (std::size_t i = 0; i < last.size(); ++i)
        EXPECT_EQ(last[i], after[i] + (i == 99 || i == 24 ? 1u : 0u)) << i;

    // Drawn at a position, the parts put the source back together (blending into the transparent
    // canvas may round a channel down by one level).
    Tulo::MemoryImage canvas(nullptr);
    // Larger than 3 + 105 by 4 + 64, so that drawing beyond the last column or row would show.
    canvas.SetSize(110, 70);
    canvas.ClearToTransparent();
    Tulo::Graphics g(&canvas);
    image.draw(g, {3, 4});
    // Compares the four channels separately; a difference of the whole values could hide an error
    // that carries from one channel into the next.
    const auto near = [](std::uint32_t actual, std::uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_PRED2(near, canvas.GetBits()[(4 + 63) * 110 + 3 + 104], 0xFF000000u | (63 * 105 + 104));
    EXPECT_PRED2(near, canvas.GetBits()[(4 + 20) * 110 + 3 + 50], 0xFFFFFFFFu);
    EXPECT_PRED2(near, canvas.GetBits()[(4 + 10) * 110 + 3 + 30], 0xFF000000u | (10 * 105 + 30));
    EXPECT_EQ(canvas.GetBits()[(4 + 64) * 110 + 3 + 104], 0u);  // below the last row
    EXPECT_EQ(canvas.GetBits()[(4 + 63) * 110 + 3 + 105], 0u);  // right of the last column

    image.clear();
    EXPECT_TRUE(image.empty());
}

TEST(ImageFromParts, RefusesWhatWouldReachPastItsParts)
{
    const kovra::testing::LogCapture log;
    ImageFromParts image;
    image.create({8, 8}, 0, 4);
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(log.expectations("parts_num_by_x > 0 && parts_num_by_y > 0"), 1);

    image.create({7, 5}, 3, 2);
    const auto larger = numbered(9, 5);
    image.set_image(*larger);
    EXPECT_EQ(log.expectations("m_size_overall == image_size(image_src)"), 1);
    EXPECT_EQ(*image.pixel(0, 0), 0u);  // nothing copied
    // One step past each of the four edges: left, top, right and bottom.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {7, 0}, {0, 5}}) {
        EXPECT_EQ(image.pixel(x, y), nullptr);
        EXPECT_FALSE(image.part_and_offset(x, y));
    }
    const auto fitting = numbered(7, 5);
    image.set_image(*fitting);
    // The last pixel has index 4 * 7 + 6 = 34. Success here also shows that the refused image left
    // the grid usable.
    EXPECT_EQ(*image.pixel(6, 4), 0xFF000000u | 34u);
}

}  // namespace
}  // namespace kovra::game::lib
