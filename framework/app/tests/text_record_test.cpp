#include "framework/app/text_record.h"

#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A string drawn through a translated context is one line at the pen's place on the destination,
// stamped with the frame, its tabs, line breaks and backslashes escaped so that the line stays
// one line of five fields; once the record is gone, drawing writes nothing more.
TEST(TextRecord, WritesEachDrawnStringAsOneLineWhereItLands)
{
    const platform::testing::TempDir dir;
    const auto path = dir / "texts.txt";
    Tulo::MemoryImage image;
    image.SetSize(120, 40);
    Tulo::Graphics g(&image);
    g.Translate(10, 3);
    Tulo::SysFont font("DejaVu Sans", 12, false, false, false);
    std::int64_t frame = 7;
    {
        Tulo::TextRecord record([&frame] { return frame; });
        ASSERT_TRUE(record.Open(path.string()));
        font.DrawText(&g, 5, 20, u"a\tb\\c\nd \u0416", Tulo::Color(0, 0, 0), Tulo::Rect{0, 0, 120, 40});
        frame = 8;
        font.DrawText(&g, 0, 0, u"", Tulo::Color(0, 0, 0), Tulo::Rect{0, 0, 120, 40});  // nothing drawn
        font.DrawText(&g, -4, 30, u"next", Tulo::Color(0, 0, 0), Tulo::Rect{0, 0, 120, 40});
        EXPECT_TRUE(record.Good());
    }
    font.DrawText(&g, 5, 20, u"after", Tulo::Color(0, 0, 0), Tulo::Rect{0, 0, 120, 40});
    EXPECT_EQ(platform::testing::TempDir::read(path),
              "# frame\tx\ty\tfont\ttext\n"
              "7\t15\t23\tDejaVu Sans 12\ta\\tb\\\\c\\nd \xD0\x96\n"
              "8\t6\t33\tDejaVu Sans 12\tnext\n");
}

TEST(TextRecord, AFileThatCannotBeWrittenIsRefusedAndWatchesNothing)
{
    const platform::testing::TempDir dir;
    Tulo::TextRecord record([] { return std::int64_t{0}; });
    EXPECT_FALSE(record.Open((dir / "no/such/folder/texts.txt").string()));
    EXPECT_EQ(Tulo::GetDrawnTextWatcher(), nullptr);
}

}  // namespace
