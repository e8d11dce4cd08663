/*
 * Tests frame lists cut from an image's cels, the saved animation file, the path helpers, and the
 * skin's animation and image caches. The file tests save a known file, patch its bytes at computed
 * positions and load it again, so they pin the byte layout as well as the round trip. The cache
 * tests change files on disk between look-ups and compare the returned pointers to tell a cached
 * object from a newly loaded one.
 */
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include "base/io/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kovra::corvel {
namespace {

using platform::testing::TempDir;

std::vector<math::Rect2i> sources(const AnimationData& a)
{
    std::vector<math::Rect2i> result;
    for (unsigned i = 0; i < a.frame_count(); ++i)
        result.push_back(a.frame(i).source);
    return result;
}

// Only the size and the cel grid matter to the frame tests; no pixels are drawn.
Tulo::MemoryImage sheet(int width, int height, int columns, int rows)
{
    Tulo::MemoryImage image(nullptr);
    image.SetSize(width, height);
    image.SetCelColumns(columns);
    image.SetCelRows(rows);
    return image;
}

TEST(AnimationData, CelFramesRunColumnByColumn)
{
    const Tulo::MemoryImage image = sheet(30, 20, 3, 2);
    const AnimationRegularData frames(image);
    EXPECT_EQ(frames.frame_size(), math::Dimensions2i(10, 10));
    // The 30 by 20 sheet has cels of 30/3 by 20/2. The index runs down a column before moving
    // right, so frame 3 is column 1, row 1. Rectangles are given by two corners, not by corner and
    // size.
    EXPECT_EQ(sources(frames), (std::vector<math::Rect2i>{{0, 0, 10, 10},
                                                          {0, 10, 10, 20},
                                                          {10, 0, 20, 10},
                                                          {10, 10, 20, 20},
                                                          {20, 0, 30, 10},
                                                          {20, 10, 30, 20}}));
    // Indexes 0 to 5 exist; 6 is the first past the end and yields default values instead of
    // failing.
    EXPECT_EQ(frames.frame(6).source, math::Rect2i());
    EXPECT_EQ(frames.frame(99).offset, math::Point2i());

    const AnimationRegularData one(sheet(7, 5, 1, 1));
    EXPECT_EQ(sources(one), std::vector<math::Rect2i>{math::Rect2i(0, 0, 7, 5)});
}

// Keeps the saved bytes and the start of their content, so that each test can alter one field and
// write the file back under the same name.
class AnimationFile : public ::testing::Test {
protected:
    // A saved file of two frames; also where its content (after the stream header) starts.
    std::string save_two_frames()
    {
        AnimationOptimizedData out;
        out.add_frame({{1, -2}, {3, 4, 13, 24}});
        out.add_frame({{-5, 6}, {7, 8, 9, 10}});
        out.set_frame_size({40, 30});
        const std::string path = (m_dir / "walk_anim.dat").string();
        EXPECT_TRUE(out.save(path));
        m_bytes = TempDir::read(path);
        // Counted back from the end, so the length of the stream header need not be known: a
        // marker byte, a four-byte count, two frames and eight bytes of frame size make 63. A
        // frame takes 25: a marker byte, four integers of rectangle and two of offset.
        m_content = m_bytes.size() - (1 + 4 + 2 * 25 + 8);
        return path;
    }
    void rewrite(const std::string& path, const std::string& bytes) { m_dir.write(std::filesystem::path(path).filename().string(), bytes); }

    TempDir m_dir;
    std::string m_bytes;
    std::size_t m_content = 0;
};

TEST_F(AnimationFile, RoundTripKeepsFramesOffsetsAndSize)
{
    const std::string path = save_two_frames();
    // The length is passed explicitly because the expected bytes contain zeros, at which a plain
    // literal would be cut off.
    EXPECT_EQ(m_bytes.substr(m_content, 5), std::string("\0\x02\0\0\0", 5));  // marker, count
    EXPECT_EQ(m_bytes.substr(m_content + 5, 5), std::string("\0\x03\0\0\0", 5));  // rectangle before offset

    AnimationOptimizedData in;
    ASSERT_TRUE(in.load(path));
    ASSERT_EQ(in.frame_count(), 2u);
    EXPECT_EQ(in.frame(0).source, math::Rect2i(3, 4, 13, 24));
    EXPECT_EQ(in.frame(0).offset, math::Point2i(1, -2));
    EXPECT_EQ(in.frame(1).offset, math::Point2i(-5, 6));
    EXPECT_EQ(in.frame_size(), math::Dimensions2i(40, 30));
}

TEST_F(AnimationFile, EscapedCountAndEmptyFiles)
{
    const std::string path = save_two_frames();
    std::string escaped = m_bytes;
    // The four count bytes become eight, FE FF FF FF followed by the count 2. The file grows by
    // four bytes, and the frames after them must still be read from the right place.
    escaped.replace(m_content + 1, 4, std::string("\xFE\xFF\xFF\xFF\x02\0\0\0", 8));
    rewrite(path, escaped);
    AnimationOptimizedData in;
    ASSERT_TRUE(in.load(path));
    EXPECT_EQ(in.frame_count(), 2u);
    EXPECT_EQ(in.frame_size(), math::Dimensions2i(40, 30));

    // Header, marker, a zero count, then the original last eight bytes, which hold the frame size.
    std::string empty = m_bytes.substr(0, m_content) + std::string("\0\0\0\0\0", 5) + m_bytes.substr(m_bytes.size() - 8);
    rewrite(path, empty);
    // The same object still holds two frames from the load before, so this also shows that loading
    // replaces old frames.
    ASSERT_TRUE(in.load(path));
    EXPECT_EQ(in.frame_count(), 0u);
    EXPECT_EQ(in.frame_size(), math::Dimensions2i(40, 30));
}

TEST_F(AnimationFile, CutOrOverclaimingFilesAreRefused)
{
    const std::string path = save_two_frames();
    std::string huge = m_bytes;
    huge.replace(m_content + 1, 4, std::string("\xFD\xFF\xFF\xFF", 4));  // claims 4 billion frames
    // The first cut falls inside the frame size. The second keeps 5 + 25 bytes of content and so
    // ends exactly after the first of two promised frames. The third claims far more frames than
    // the file has bytes for.
    for (const std::string& bytes : {m_bytes.substr(0, m_bytes.size() - 3), m_bytes.substr(0, m_content + 30), huge}) {
        rewrite(path, bytes);
        AnimationOptimizedData in;
        EXPECT_FALSE(in.load(path));
        // A refused load must not leave the frames it had already read.
        EXPECT_EQ(in.frame_count(), 0u);
    }
    AnimationOptimizedData missing;
    EXPECT_FALSE(missing.load((m_dir / "none_anim.dat").string()));
}

TEST(AnimationPaths, SplitLikeTheFoundation)
{
    const struct {
        const char* path;
        const char* folder;
        const char* file;
        const char* stem;
    } cases[] = {
        {"data/a/b.png", "data/a/", "b.png", "b"},
        {"b.png", "", "b.png", "b"},
        {"x\\a.b.c", "x\\", "a.b.c", "a.b"},
        {"data/a/", "data/a/", "", ""},
    };
    // The folder keeps its final separator, so folder and file name joined give the path again.
    // The stem loses only the last extension: "a.b.c" gives "a.b".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(path_folder(c.path), c.folder);
        EXPECT_EQ(path_file_name(c.path), c.file);
        EXPECT_EQ(path_stem(c.path), c.stem);
    }
    EXPECT_EQ(anim_file_path("data/anims/fire.png"), "data/anims/fire_anim.dat");
}

TEST(SkinAnimations, TheFileBesideTheImageWinsAndTheCelsStandIn)
{
    testing::SkinFixture fixture;
    Skin& skin = fixture.make_skin("<m/>");
    Tulo::MemoryImage pixels = sheet(40, 10, 1, 1);
    const std::string image_path = (fixture.dir() / "fire.png").string();
    ASSERT_TRUE(Tulo::SavePng(image_path, pixels));

    AnimationOptimizedData trimmed;
    // The offset and the 10 by 10 frame size differ from what the 40 by 10 image would give as a
    // single cel, so the checks can tell which source was used.
    trimmed.add_frame({{2, 3}, {0, 0, 5, 5}});
    trimmed.set_frame_size({10, 10});
    ASSERT_TRUE(trimmed.save((fixture.dir() / "fire_anim.dat").string()));

    const auto from_file = skin.animation_at(image_path);
    ASSERT_TRUE(from_file);
    EXPECT_EQ(from_file->frame(0).offset, math::Point2i(2, 3));
    EXPECT_EQ(skin.animation_at(image_path), from_file);  // cached

    std::filesystem::remove(fixture.dir() / "fire_anim.dat");
    const auto from_cels = skin.animation_at(image_path, true);
    EXPECT_EQ(from_cels, from_file);  // the cache still answers
    skin.clear_image_cache();
    Skin::create_instance(nullptr);
    const auto fresh = Skin::instance()->animation_at(image_path);
    ASSERT_TRUE(fresh);
    // With the file removed, the cache cleared and a new instance made, the size is that of the
    // whole image, its one cel.
    EXPECT_EQ(fresh->frame_size(), math::Dimensions2i(40, 10));

    Tulo::MemoryImage in_memory = sheet(8, 8, 1, 1);
    // An image in memory has no path to be remembered by: each call builds new data. Both results
    // live until the comparison ends, so their addresses cannot coincide.
    EXPECT_NE(Skin::instance()->animation(&in_memory), Skin::instance()->animation(&in_memory));
}

TEST(SkinImages, FilesAreLoadedOnceAndMissingOnesRemembered)
{
    testing::SkinFixture fixture;
    Skin& skin = fixture.make_skin(R"(<m><ok path="gui/ok.png"/></m>)");
    EXPECT_EQ(skin.image_path("m/ok"), Skin::data_folder() + "gui/ok.png");
    EXPECT_FALSE(skin.image_at("m/ok"));
    Tulo::MemoryImage pixels = sheet(4, 4, 1, 1);
    // The file appears only after the first failed look-up, which lets the next check tell a
    // remembered miss from a new search.
    std::filesystem::create_directories(fixture.dir() / "gui");
    ASSERT_TRUE(Tulo::SavePng((fixture.dir() / "gui/ok.png").string(), pixels));
    EXPECT_FALSE(skin.image_at("m/ok"));  // the miss is remembered
    skin.clear_image_cache();
    const auto uncached = skin.image_at("m/ok", true);
    ASSERT_TRUE(uncached);
    // The earlier image is still held, so a different pointer proves a second load and not reused
    // memory.
    EXPECT_NE(skin.image_at("m/ok", true), uncached);  // loaded again, cache left alone
    const auto first = skin.image_at("m/ok");
    // Had the uncached load been stored, this look-up would return that same object.
    EXPECT_NE(first, uncached);
    EXPECT_EQ(skin.image_at("m/ok"), first);
}

}  // namespace
}  // namespace kovra::corvel
