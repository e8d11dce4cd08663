/*
 * Checks how enemy paths are stored, first one path's body as exact bytes and then a whole file
 * holding a list of shared paths. The helpers build expected bytes and run save() and load() on
 * memory buffers without a file around them. Loading is forgiving about content, since an old
 * version gives an empty path and a point off the screen is kept with a report. A damaged file is
 * refused and leaves the caller's list untouched, while a missing file counts as success.
 */
#include "minigames/walk/walk_enemy_path.h"

#include "base/config/config_store.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kovra::walk {
namespace {

// Copies the float's bytes in the machine's own order, which is what the body is compared with.
std::string f32(float v)
{
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    // The length is passed explicitly because the bytes may contain zeros, which would end a C
    // string early.
    return std::string(bytes, 4);
}

std::string u32(std::uint32_t v)
{
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    return std::string(bytes, 4);
}

// Gives the path's own bytes alone, without the class name that the enemies file also contains.
// The file test uses this to look for a body inside the file and to compare paths by content.
std::string body_of(const WalkEnemyPath& path)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    path.save(out);
    return std::string(buffer.data(), buffer.size());
}

WalkEnemyPath load_body(const std::string& bytes)
{
    io::MemBuf buffer;
    buffer.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    io::IStream in(&buffer);
    // Set before load(), so that the stream's exception mask is already 0 when the first byte is
    // read.
    in.set_exceptions(0);
    WalkEnemyPath path;
    path.load(in);
    return path;
}

// The fixture shares its name with the list type. Inside a test the plain name means the fixture,
// which is why the tests write walk::WalkEnemyPaths for the list.
class WalkEnemyPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();  // the design screen 1024 x 768
    }
};

TEST_F(WalkEnemyPaths, BodyBytes)
{
    WalkEnemyPath path;
    path.points.push_back({{10, 20}, {}});
    path.points.push_back({{30.5f, 40}, {{1.5f, 0.25f}}});
    path.closed = true;
    // The body is a version byte, a point count, the points and the closed flag. A point takes 13
    // bytes plus 9 for each turn, so this path has 1 + 4 + 13 + 22 + 1 = 41 bytes.
    const std::string expect = std::string("\x02", 1) + u32(2) +                                   //
                               std::string(1, '\0') + f32(10) + f32(20) + u32(0) +                  // 13 bytes
                               std::string(1, '\0') + f32(30.5f) + f32(40) + u32(1) +               //
                               std::string(1, '\0') + f32(1.5f) + f32(0.25f) +                      // a turn
                               std::string("\x01", 1);
    EXPECT_EQ(body_of(path), expect);

    // Loads the hand-built bytes and not the output of save(), so an error made alike in saving
    // and loading would still show.
    const WalkEnemyPath read = load_body(expect);
    ASSERT_EQ(read.points.size(), 2u);
    EXPECT_EQ(read.points[1].pos, math::Point2<float>(30.5f, 40));
    EXPECT_EQ(read.points[1].rotations, path.points[1].rotations);
    EXPECT_TRUE(read.points[0].rotations.empty());
    EXPECT_TRUE(read.closed);
}

TEST_F(WalkEnemyPaths, LongCountsOldVersionsAndPointsOffTheScreen)
{
    // The count 0xFFFFFFFE announces the real count in the next word.
    std::string bytes = std::string("\x02", 1) + u32(0xFFFFFFFE) + u32(3);
    for (int i = 0; i < 3; ++i)
        bytes += std::string(1, '\0') + f32(float(i)) + f32(1) + u32(0);
    bytes += std::string(1, '\0');
    EXPECT_EQ(load_body(bytes).points.size(), 3u);

    kovra::testing::LogCapture log;
    // The body is complete and holds one point, yet version 1 is dropped as a whole: the result is
    // an empty, open path and one log entry.
    const WalkEnemyPath old = load_body(std::string("\x01", 1) + u32(1) + std::string(1, '\0') + f32(1) + f32(2) + u32(0));
    EXPECT_TRUE(old.points.empty());
    EXPECT_FALSE(old.closed);
    EXPECT_EQ(log.expectations("Не загрузился WalkEnemyPath из-за старой версии"), 1);

    // The limits are exclusive, so on the 1024 x 768 screen x = 1024 is already outside, while y =
    // 767 is still inside. Only the first of the two points is reported.
    const WalkEnemyPath wide = load_body(std::string("\x02", 1) + u32(2) + std::string(1, '\0') + f32(1024) + f32(2) + u32(0) +
                                         std::string(1, '\0') + f32(5) + f32(767) + u32(0) + std::string(1, '\0'));
    EXPECT_EQ(wide.points.size(), 2u);  // kept, and reported once
    EXPECT_EQ(log.expectations("p.pos.x() < cfg_screen_lx() && p.pos.y() < cfg_screen_ly()"), 1);
}

TEST_F(WalkEnemyPaths, RemovePointAndDeepCopies)
{
    WalkEnemyPath path;
    path.points.push_back({{1, 1}, {{1, 1}}});
    WalkEnemyPath copy = path;
    // Changes a rotation, the innermost level of the path, to show that a copy shares neither its
    // points nor their turns with the source.
    copy.points[0].rotations[0].dangle = 2;
    EXPECT_EQ(path.points[0].rotations[0].dangle, 1.0f);
    path.remove_point(0);
    EXPECT_TRUE(path.points.empty());  // the only point: an empty path
    kovra::testing::LogCapture log;
    // An index past the end is reported and changes nothing. The log capture starts after the
    // valid removal, so the single entry belongs to this call.
    path.remove_point(0);
    EXPECT_EQ(log.expectations("i < points.size()"), 1);

    WalkEnemyPath three;
    for (float x : {1.0f, 2.0f, 3.0f})
        three.points.push_back({{x, 0}, {}});
    three.remove_point(0);
    ASSERT_EQ(three.points.size(), 2u);
    EXPECT_EQ(three.points[0].pos.x(), 2.0f);
    EXPECT_EQ(three.points[1].pos.x(), 3.0f);
}

TEST_F(WalkEnemyPaths, FileRoundTripKeepsSharing)
{
    const platform::testing::TempDir dir;
    const std::string path = enemies_file_path(dir.path().string());
    auto patrol = std::make_shared<WalkEnemyPath>();
    patrol->points.push_back({{100, 200}, {{0.5f, 1}}});
    patrol->points.push_back({{300, 200}, {}});
    auto loop = std::make_shared<WalkEnemyPath>();
    loop->closed = true;
    loop->points.push_back({{10, 10}, {}});
    // The same pointer is listed twice. The file must keep this identity and not just equal
    // contents, so that both entries come back as one object.
    ASSERT_TRUE(write_enemies_file(path, {patrol, loop, patrol}));

    const std::string bytes = platform::testing::TempDir::read(path);
    EXPECT_NE(bytes.find("class kovra::walk::WalkEnemyPath"), std::string::npos);
    // The first and the last occurrence are at the same place, so the shared path's body is not
    // repeated for the third entry.
    EXPECT_EQ(bytes.find(body_of(*patrol)), bytes.rfind(body_of(*patrol)));  // written once

    walk::WalkEnemyPaths read;
    ASSERT_TRUE(read_enemies_file(path, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], read[2]);  // two enemies on one route
    EXPECT_NE(read[0], read[1]);
    EXPECT_EQ(body_of(*read[0]), body_of(*patrol));
    EXPECT_EQ(body_of(*read[1]), body_of(*loop));

    // No file: the list stays.
    EXPECT_TRUE(read_enemies_file(enemies_file_path((dir / "none").string()), read));
    EXPECT_EQ(read.size(), 3u);
}

TEST_F(WalkEnemyPaths, DamagedFileIsRefusedByName)
{
    const platform::testing::TempDir dir;
    const std::string path = enemies_file_path(dir.path().string());
    auto patrol = std::make_shared<WalkEnemyPath>();
    patrol->points.push_back({{100, 200}, {}});
    ASSERT_TRUE(write_enemies_file(path, {patrol}));
    const std::string good = platform::testing::TempDir::read(path);

    // The three kinds of damage are a file cut 3 bytes before its end, one cut after its first 10
    // bytes, and one that never was an enemies file.
    const std::string cases[] = {good.substr(0, good.size() - 3), good.substr(0, 10), std::string("junk")};
    for (const auto& bytes : cases) {
        dir.write("enemies.dat", bytes);
        // The list starts with an entry, so a reader that cleared or replaced it before noticing
        // the damage would be caught below.
        walk::WalkEnemyPaths kept{patrol};
        kovra::testing::LogCapture log;
        EXPECT_FALSE(read_enemies_file(path, kept));
        EXPECT_NE(log.text().find("\"" + path + "\""), std::string::npos) << log.text();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], patrol);
    }
}

}  // namespace
}  // namespace kovra::walk
