// Loading a file: textures looked for in the file's folder (or by bare name), a missing file
// quietly empty, and textures that cannot be found kept as empty entries, asked for once.

#include "corvel/a3d/load_animation.h"

#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using kovra::corvel::a3d::testing::describe;
using kovra::corvel::a3d::testing::MemoryTextures;

namespace {

// Runs the body in a fresh temporary folder made the current one.
class InTempFolder : public ::testing::Test {
protected:
    // The previous current folder is stored before anything changes, so TearDown can go back to
    // it. The test's name is part of the folder name, which keeps the tests of this fixture out of
    // each other's files.
    void SetUp() override
    {
        m_old = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() /
                   ("kovra_a3d_load_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that stopped before its TearDown may have left behind.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "data");
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override
    {
        // Step out of the folder before deleting it: some platforms refuse to remove the current
        // folder.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_old, m_folder;
};

// Two objects name wood, and no texture source below supplies gone, so one load covers both reuse
// and a miss.
const char* const kTwoMaterials = R"(
object a
  texture wood.png
  quad 0 0 1 -1
object b
  texture wood.png
  quad 0 0 1 -1
object c
  textures stone.jpg gone
  quad 0 0 1 -1
)";

TEST_F(InTempFolder, TexturesComeFromTheFilesFolderAndMissingOnesAreAskedForOnce)
{
    const auto made = describe(kTwoMaterials);
    for (const char* path : {"intro.a3d", "data/intro.a3d"})
        ASSERT_TRUE(kovra::corvel::a3d::save_animation_file(path, *made));
    // Names are asked for without their extension, in object order and with the file's own folder
    // in front. wood is listed once although two objects use it.
    const struct {
        const char* path;
        std::vector<std::string> requests;
    } cases[] = {
        {"intro.a3d", {"wood", "stone", "gone"}},
        {"data/intro.a3d", {"data/wood", "data/stone", "data/gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MemoryTextures textures;
        const std::string folder = std::string(c.path).find('/') == std::string::npos ? "" : "data/";
        textures.add_solid(folder + "wood", 0xFF806040);
        textures.add_solid(folder + "stone", 0xFF808080);
        const auto animation = kovra::corvel::a3d::load_animation(c.path, textures);
        ASSERT_TRUE(animation);
        EXPECT_EQ(textures.requests, c.requests);
        const auto& objects = animation->objects();
        EXPECT_TRUE(objects[0].material.current_texture());
        // The second object gets its image from the cache, so both hold the same one.
        EXPECT_EQ(objects[0].material.current_texture(), objects[1].material.current_texture());
        // The miss keeps its slot, so a texture index still matches the order of the names in the
        // material.
        EXPECT_EQ(objects[2].material.textures().size(), 2u);
        EXPECT_FALSE(objects[2].material.textures()[1]);
        // wood, stone and the remembered miss for gone.
        EXPECT_EQ(animation->texture_cache().size(), 3u);
    }
}

TEST_F(InTempFolder, AMissingFileGivesNothing)
{
    MemoryTextures textures;
    EXPECT_FALSE(kovra::corvel::a3d::load_animation("nowhere.a3d", textures));
    EXPECT_FALSE(kovra::corvel::a3d::load_animation("data", textures));  // a folder is no animation
}

TEST_F(InTempFolder, AnImageFileIsFoundByTheExtensionOrder)
{
    // The contents need not be a picture, since the decoder below never opens the files.
    for (const char* file : {"data/x.png", "data/x.jpg", "data/y.jp2"})
        std::ofstream(file) << "picture";
    EXPECT_EQ(kovra::corvel::a3d::FileTextureSource::find_image_file("data/x"), "data/x.jpg");
    EXPECT_EQ(kovra::corvel::a3d::FileTextureSource::find_image_file("data/y"), "data/y.jp2");
    EXPECT_EQ(kovra::corvel::a3d::FileTextureSource::find_image_file("data/z"), "");
    std::vector<std::string> decoded;
    // The decoder records each file and gives no image, so both calls below return nothing and
    // only the record tells them apart.
    kovra::corvel::a3d::FileTextureSource source([&](const std::string& file) {
        decoded.push_back(file);
        return std::shared_ptr<Tulo::Image>();
    });
    EXPECT_FALSE(source.get_image("data/x"));
    EXPECT_FALSE(source.get_image("data/z"));
    // x reached the decoder once, and its png was not tried after the jpg gave no image; z has no
    // file, so the decoder was never called for it.
    EXPECT_EQ(decoded, std::vector<std::string>{"data/x.jpg"});
}

}  // namespace
