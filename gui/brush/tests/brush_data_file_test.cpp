/*
 * Pins down the brush data file by comparing saved files with bytes assembled by hand and by
 * loading hand-made files, good and damaged. The tests go through BrushEffect where the image
 * matters, for the saved cel size and for rescaling, and call load_brush_data() directly where
 * only the parsing does. Each test works in its own temporary directory. Several use fixed byte
 * offsets into the layout that recorded_file() spells out, so a change of format has to be carried
 * through to them.
 */
#include "gui/brush/brush_data_file.h"
#include "gui/brush/brush_effect.h"

#include "base/exception.h"
#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"
#include "logic/testing/byte_streams.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kovra::game::gui {
namespace {

using kovra::testing::Bytes;

// Binary mode keeps line-end translation from altering the bytes on Windows. A file that cannot be
// opened reads as an empty string.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the data is on file before
    // the test loads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A recording on a 40 x 30 image: brush {12, 200, 3}, keys at 0 and 0.5 s.
Bytes recorded_file()
{
    Bytes b;
    // The header takes 17 + 4 + 1 = 22 bytes, then come width and height. The brush starts at byte
    // 30, the count of position keys is at byte 44 and the first key at byte 48. A key takes 13
    // bytes: one byte, then time, x and y.
    b.text("kovra::io::Stream").u32(2).u8(0).i32(40).i32(30);
    b.u8(2).f32(12).f32(200).f32(3);
    b.u8(0).u32(2);
    b.u8(0).f32(0).f32(5).f32(6);
    b.u8(0).f32(0.5f).f32(20).f32(15);
    b.u32(0).u32(0);
    return b;
}

TEST(BrushDataFile, SavedByteForByte)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "brush_data.dat").string();
    BrushEffect effect;
    // The last argument is the mesh step, which the simple form ignores.
    effect.init(kovra::testing::solid_image(40, 30, 0xFF000000u), BrushEffect::image_type_simple, 10);
    effect.start_record({5, 6}, {12, 200, 3}, BrushEffect::mode_appearance);
    effect.update_record(0.5f, {20, 15});
    effect.stop();
    effect.save(path);
    EXPECT_EQ(file_bytes(path), recorded_file().str());
}

// Two columns and three rows on 80 x 90 pixels make frames of 40 x 30, and that is the size
// expected in the file. Nothing is recorded, so only the 8 bytes of width and height, after the 22
// of the header, are compared.
TEST(BrushDataFile, CelSizeIsSavedForAnImageOfFrames)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "frames.dat").string();
    auto frames = kovra::testing::solid_image(80, 90, 0xFF000000u);
    frames->SetCelColumns(2);
    frames->SetCelRows(3);
    BrushEffect effect;
    effect.init(frames, BrushEffect::image_type_simple, 10);
    effect.save(path);
    EXPECT_EQ(file_bytes(path).substr(22, 8), Bytes().i32(40).i32(30).str());
}

TEST(BrushDataFile, LoadRescalesToTheImage)
{
    // Each axis of the track has its own factor, while the brush uses one for size and smooth_len.
    // In the third case the factors are 1 and 2: x stays 20, y goes from 15 to 30 and the brush
    // from 12 to 24. The brush's 200 and the key time 0.25 must come back unscaled.
    const struct {
        int width, height;         // of the image loaded for
        int recorded_w, recorded_h;  // in the file
        float size, smooth_len, x, y;
    } cases[] = {
        {400, 300, 400, 300, 12, 3, 20, 15},  // same size: as recorded
        {800, 600, 400, 300, 24, 6, 40, 30},  // both doubled
        {400, 600, 400, 300, 24, 6, 20, 30},  // y doubled; the brush takes the larger factor
        {200, 300, 400, 300, 12, 3, 10, 15},  // x halved; the brush keeps the larger (1)
        {400, 300, 0, 300, 12, 3, 20, 15},    // recorded without width: not scaled
    };
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "brush_data.dat").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Bytes b;
        b.text("kovra::io::Stream").u32(2).u8(0).i32(c.recorded_w).i32(c.recorded_h);
        b.u8(2).f32(12).f32(200).f32(3).u8(0).u32(1).u8(0).f32(0.25f).f32(20).f32(15);
        b.u32(1).u8(0).f32(0).f32(7).u32(0);
        write_bytes(path, b.str());
        BrushEffect effect;
        effect.init(kovra::testing::solid_image(c.width, c.height, 0u), BrushEffect::image_type_simple, 10);
        const kovra::testing::LogCapture log;
        effect.load(path);
        EXPECT_EQ(effect.brush_params(), (lib::BrushParams{c.size, 200, c.smooth_len}));
        ASSERT_EQ(effect.track().positions.size(), 1u);
        EXPECT_FLOAT_EQ(effect.track().positions[0].time, 0.25f);
        EXPECT_FLOAT_EQ(effect.track().positions[0].value.x(), c.x);
        EXPECT_FLOAT_EQ(effect.track().positions[0].value.y(), c.y);
        ASSERT_EQ(effect.track().angles.size(), 1u);
        EXPECT_FLOAT_EQ(effect.track().angles[0].value, 7.0f);  // angle keys stay
        // Checks both directions: the message has to appear for the file without a width and must
        // be absent for the others.
        EXPECT_EQ(log.text().find("used unscaled") != std::string::npos, c.recorded_w == 0);
    }
}

TEST(BrushDataFile, OlderBrushAndEscapedCountAreRead)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "old.dat").string();
    Bytes b;
    b.text("kovra::io::Stream").u32(2).u8(0).i32(10).i32(10);
    b.u8(0).f32(8);                                             // version 0: only the size
    // The marker 0xFFFFFFFE says that the real count, here 1, follows in the next four bytes.
    b.u8(0).u32(0xFFFFFFFEu).u32(1).u8(0).f32(0).f32(3).f32(4);  // the escaped count
    b.u32(0).u32(0);
    write_bytes(path, b.str());
    const BrushData data = load_brush_data(path);
    // Only the 8 is in the file; the reader supplies 255 and 4 for this brush version.
    EXPECT_EQ(data.params, (lib::BrushParams{8, 255, 4}));
    ASSERT_EQ(data.track.positions.size(), 1u);
    EXPECT_FLOAT_EQ(data.track.positions[0].value.y(), 4.0f);
}

TEST(BrushDataFile, BadFilesThrowNamingTheFileAndChangeNothing)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "bad.dat").string();
    // The cases below cut this at fixed offsets. 60 bytes end one byte short of the first key's
    // end, and bytes 44 to 47 are the count of position keys, replaced by one far larger than the
    // file could hold.
    const std::string good = recorded_file().str();
    const struct {
        const char* name;
        std::string bytes;  // empty: no file at all
    } cases[] = {
        {"missing", ""},
        {"cut in the keys", good.substr(0, 60)},
        {"count beyond the file", good.substr(0, 44) + Bytes().u32(0xFFFFFFF0u).str() + good.substr(48)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case wrote, so that an empty entry really means a missing
        // file. Removing a file that does not exist is no error.
        std::filesystem::remove(path);
        if (!c.bytes.empty())
            write_bytes(path, c.bytes);
        BrushEffect effect;
        effect.init(kovra::testing::solid_image(40, 30, 0u), BrushEffect::image_type_simple, 10);
        // Gives the effect one key and a brush unlike the file's two keys and {12, 200, 3}, so
        // that even a partly applied load would show in the checks after the catch.
        effect.start_record({1, 2}, {5, 255, 1}, BrushEffect::mode_appearance);
        effect.stop();
        try {
            effect.load(path);
            ADD_FAILURE() << "loaded";
        } catch (const io::Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find("bad.dat"), std::string::npos) << failure.what();
        }
        EXPECT_EQ(effect.track().positions.size(), 1u);
        EXPECT_EQ(effect.brush_params(), (lib::BrushParams{5, 255, 1}));
    }
}

TEST(BrushDataFile, SavingWithoutAnImageWritesNothing)
{
    const platform::testing::TempDir dir;
    const std::string path = (dir.path() / "none.dat").string();
    const kovra::testing::LogCapture log;
    BrushEffect effect;
    effect.save(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Counts reports by the text of the failed condition in BrushEffect::save(), so renaming that
    // member means changing this string too.
    EXPECT_EQ(log.expectations("m->image_orig"), 1);
}

}  // namespace
}  // namespace kovra::game::gui
