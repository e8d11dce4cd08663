/*
 * Builds an archive in a temporary folder, puts a pak layer with that archive over the folder, and
 * reads a skin file, a text file and a plain text file through it. The pack has to be added before
 * the skin is created, because creating it reads the two files named by the static paths.
 */
#include "corvel/skins/pak_text_file.h"
#include "corvel/skins/skin.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/pak/pak_interface.h"
#include "framework/pak/pak_writer.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

TEST(SkinPackFiles, SkinsTextsAndTextFilesComeFromThePack)
{
    testing::SkinFixture fixture;
    Tulo::PakWriter writer;
    ASSERT_TRUE(writer.Add("packed/skin_en.xml", R"(<menu><a position="3;4"/></menu>)", 0));
    ASSERT_TRUE(writer.Add("packed/en.xml", "<menu><title>From the pack</title></menu>", 0));
    ASSERT_TRUE(writer.Add("packed/playlist.txt", "first line\nsecond\n", 0));
    const std::string pack = fixture.dir().write("main.pak", writer.Build()).string();
    Tulo::PakInterface layer(fixture.dir().path().string());
    ASSERT_TRUE(layer.AddPack(pack));

    // The part of the path below the layer's folder, "packed/skin_en.xml" for instance, equals the
    // entry's name in the pack.
    const std::string folder = fixture.dir().path().string() + "/packed/";  // nothing on disk there
    Skin::set_skin_path(folder + "skin_en.xml");
    Skin::set_texts_path(folder + "en.xml");
    Skin::create_instance(nullptr);
    EXPECT_EQ(Skin::instance()->position("menu/a"), math::Point2i(3, 4));
    EXPECT_EQ(Skin::instance()->text("menu/title"), u"From the pack");

    PakFile* file = pak_fopen((folder + "playlist.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[6];
    EXPECT_STREQ(pak_fgets(line, sizeof line, file), "first");  // at most size - 1 bytes
    EXPECT_STREQ(pak_fgets(line, sizeof line, file), " line");
    EXPECT_STREQ(pak_fgets(line, sizeof line, file), "\n");
    // A line longer than the buffer goes on in the next call: "second\n" comes as "secon" and
    // "d\n".
    EXPECT_STREQ(pak_fgets(line, sizeof line, file), "secon");
    EXPECT_STREQ(pak_fgets(line, sizeof line, file), "d\n");
    EXPECT_EQ(pak_fgets(line, sizeof line, file), nullptr);
    pak_fclose(file);
    EXPECT_EQ(pak_fopen((folder + "none.txt").c_str(), "r"), nullptr);
}

}  // namespace
}  // namespace kovra::corvel
