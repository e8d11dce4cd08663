#include "gui/lib/text_images.h"

#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/testing/png_reading.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra::game::lib {
namespace {

// A text laid out as words of one character width 4, height 10, broken at blanks to the width,
// lines 12 pixels apart and indented by 2 after the first. Each character is drawn as a filled
// box in the colour.
class BoxText final : public LaidOutText {
public:
    BoxText(const std::u16string& text, const TextLook& look) : m_color(look.color)
    {
        std::u16string line;
        // Runs one step past the end, so that the last word is stored too.
        for (std::size_t at = 0; at <= text.size(); ++at) {
            const bool end = at == text.size() || text[at] == u' ';
            if (!end) {
                line += text[at];
                continue;
            }
            m_words.push_back(line);
            line.clear();
        }
        std::u16string current;
        for (const auto& word : m_words) {
            const std::u16string joined = current.empty() ? word : current + u" " + word;
            // A word wider than the limit still gets a line of its own, because a break is only
            // made when the line already holds something. At width 24, "one two" needs 7 * 4 = 28
            // and is broken.
            if (!current.empty() && static_cast<int>(joined.size()) * 4 > look.width) {
                m_lines.push_back(current);
                current = word;
            } else {
                current = joined;
            }
        }
        // Even an empty text ends up with one line, so extent can rely on there being a last one.
        m_lines.push_back(current);
    }
    math::Dimensions2<int> extent() const override
    {
        int width = 0;
        for (int i = 0; i < lines_count(); ++i)
            width = std::max(width, line_offset(i).x() + static_cast<int>(m_lines[i].size()) * 4);
        return {width, line_offset(lines_count() - 1).y() + 10};
    }
    int lines_count() const override { return static_cast<int>(m_lines.size()); }
    std::u16string line_text(int i) const override { return i >= 0 && i < lines_count() ? m_lines[i] : u""; }
    math::Point2<int> line_offset(int i) const override
    {
        // The first line and an index out of range both give (0, 0).
        return i > 0 && i < lines_count() ? math::Point2<int>(2, 12 * i) : math::Point2<int>();
    }
    void draw(Tulo::Graphics& g) const override
    {
        g.SetColor(m_color);
        for (int i = 0; i < lines_count(); ++i)
            for (std::size_t c = 0; c < m_lines[i].size(); ++c)
                if (m_lines[i][c] != u' ')
                    g.FillRect(line_offset(i).x() + static_cast<int>(c) * 4, line_offset(i).y(), 3, 10);
    }

private:
    Tulo::Color m_color;
    std::vector<std::u16string> m_words;
    std::vector<std::u16string> m_lines;
};

const TextLayouter box_layout = [](const std::u16string& text, const TextLook& look) {
    return std::make_shared<BoxText>(text, look);
};

std::vector<std::uint32_t> pixels(Tulo::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return {bits, bits + image.GetWidth() * image.GetHeight()};
}

TEST(TextImages, OneLineGivesTheTextImageItself)
{
    const TextLook look{nullptr, Tulo::Color(200, 10, 10), 100, true};
    const auto whole = make_text_image(box_layout, u"ab cd", look);
    ASSERT_TRUE(whole);
    // Five characters, the blank included, at 4 pixels each.
    EXPECT_EQ(whole->GetWidth(), 20);
    EXPECT_EQ(whole->GetHeight(), 10);
    EXPECT_EQ(whole->GetBits()[0], 0xFFC80A0Au);
    EXPECT_EQ(whole->GetBits()[3], 0u);  // the gap between two characters stays transparent
    const auto lines = make_line_images(box_layout, u"ab cd", look);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(pixels(*lines[0]), pixels(*whole));
}

TEST(TextImages, LaterLinesCarryTheirOffset)
{
    const TextLook look{nullptr, Tulo::Color(0, 0, 255), 24, true};
    const auto lines = make_line_images(box_layout, u"one two six", look);
    ASSERT_EQ(lines.size(), 3u);
    const struct {
        int width, height;
    } sizes[] = {{12, 10}, {14, 22}, {14, 34}};
    // A line's image runs from the text's origin, not from the line's own corner: the second is 2
    // + 12 wide and 12 + 10 high, the third 24 + 10 high.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->GetWidth(), sizes[i].width);
        EXPECT_EQ(lines[i]->GetHeight(), sizes[i].height);
    }
    // The second line's text lies in its lower part, moved right by the indent.
    const std::uint32_t* second = lines[1]->GetBits();
    // Row 11 lies just above the second line, which starts at row 12; below, column 1 still
    // belongs to the indent.
    EXPECT_EQ(second[11 * 14 + 2], 0u);
    EXPECT_EQ(second[12 * 14 + 2], 0xFF0000FFu);
    EXPECT_EQ(second[12 * 14 + 1], 0u);
}

TEST(TextImages, CopiesAndSilhouettes)
{
    Tulo::MemoryImage source(nullptr);
    source.SetSize(3, 1);
    std::uint32_t* bits = source.GetBits();
    bits[0] = 0xFF123456u;
    bits[1] = 0x00FFFFFFu;
    bits[2] = 0x01ABCDEFu;
    source.MarkBitsChanged();

    const auto copy = copy_image(source);
    EXPECT_EQ(copy->GetBits()[0], 0xFF123456u);
    // Only the alpha is checked, as the colour under a clear pixel can't be seen.
    EXPECT_EQ(copy->GetBits()[1] >> 24, 0u);

    const struct {
        unsigned k;
        std::uint32_t alphas[3];
    } cases[] = {{256, {255, 0, 1}}, {128, {127, 0, 0}}, {0, {0, 0, 0}}, {1024, {255, 0, 4}}};
    // The factor k is in 256ths: 255 * 128 / 256 is truncated to 127, and an alpha of 1 vanishes
    // at that factor. At 1024 an alpha of 1 becomes 4, while 255 stops at 255.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const auto silhouette = make_silhouette_image(source, c.k);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(silhouette->GetBits()[i], c.alphas[i] << 24) << i;
    }
}

TEST(TextImages, PngsAreWrittenIntoNewFolders)
{
    const platform::testing::TempDir dir;
    Tulo::MemoryImage source(nullptr);
    source.SetSize(2, 2);
    std::uint32_t* bits = source.GetBits();
    for (int i = 0; i < 4; ++i)
        bits[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x102030);
    const std::string path = (dir / "!contours/deep/lamp.png").string();
    EXPECT_TRUE(save_image_png(path, source));
    const auto back = Tulo::testing::ReadPng(path);
    EXPECT_EQ(back.pixels, pixels(source));

    const kovra::testing::LogCapture log;
    // lamp.png is a file by now, so no folder of that name can be made; the failure is returned
    // and logged, not thrown.
    EXPECT_FALSE(save_image_png((dir / "!contours/deep/lamp.png/inside.png").string(), source));
    EXPECT_EQ(log.expectations("saved"), 1);
}

}  // namespace
}  // namespace kovra::game::lib
