#include "gui/extras/objs_localize_report.h"

#include "core/session.h"
#include "corvel/testing/skin_fixture.h"
#include "gui/level/tests/forest_home.h"
#include "logic/objects_data/objs_data_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kovra::game::gui {
namespace {

TEST(ObjsLocalizeReport, PictureNamesStayBelowTheReportFolder)
{
    const struct {
        const char* image_path;
        const char* name;
    } cases[] = {
        {"Objects\\lamp.png", "Objects/lamp"},
        {"forest/apple.png", "forest/apple"},
        {"lamp.png", "lamp"},
        {"a/b.c/d.e.png", "a/b.c/d.e"},
        {"..\\..\\etc/passwd.png", "etc/passwd"},
        {"/abs//x/./y.jpg", "abs/x/y"},
        {"C:\\pictures\\z.png", "C/pictures/z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localize_image_name(c.image_path), c.name) << c.image_path;
}

TEST(ObjsLocalizeReport, PageTextIsEscapedUtf8)
{
    EXPECT_EQ(html_text(u"Plain"), "Plain");
    EXPECT_EQ(html_text(u"<b>Salt & \"pepper\"</b>"), "&lt;b&gt;Salt &amp; &quot;pepper&quot;&lt;/b&gt;");
    EXPECT_EQ(html_text(u"Шляпа"), "\xD0\xA8\xD0\xBB\xD1\x8F\xD0\xBF\xD0\xB0");
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo campaign's hidden-object levels (the forest, then the river) with their built
// pictures; the language names two titles, which an object of each level shows.
TEST(ObjsLocalizeReport, ListsTitledObjectsAndKeepsPicturesAlreadyWritten)
{
    namespace fs = std::filesystem;
    testing::ForestHome home;
    fs::create_directory_symlink(fs::path(KOVRA_GUI_BUILT_DATA_DIR) / "Gui", "data/Gui");
    corvel::testing::SkinFixture skins;
    skins.make_skin("<menu/>", R"(<menu><objs>
        <t_apple>Apple<pair>Two apples</pair></t_apple><t_pear>Pear &amp; co</t_pear>
    </objs></menu>)");
    core::ObjsDataReader& reader = *home.session->objs_data_reader();
    const core::CampaignBase& campaign = *home.session->campaign();

    const auto first = objs_localize_report(reader, campaign);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].title_key, "t_apple");
    EXPECT_EQ(first[0].title, u"Apple");
    EXPECT_EQ(first[0].pair_title, u"Two apples");
    EXPECT_EQ(first[0].image_name, "forest/apple");
    EXPECT_EQ(first[1].title_key, "t_pear");
    EXPECT_EQ(first[1].pair_title, u"");
    EXPECT_EQ(first[2].image_name, "river/apple");
    EXPECT_EQ(first[3].image_name, "river/pear");
    const fs::path apple = "ObjsLocalizeImages/forest/apple.jpg";
    const fs::path pear = "ObjsLocalizeImages/forest/pear.jpg";
    ASSERT_TRUE(fs::exists(apple));
    ASSERT_TRUE(fs::exists(pear));
    EXPECT_EQ(file_text("items.html"),
              "<BODY>\n"
              "Language file path: menu/objs/t_apple<BR>\nTitle: Apple<BR>\nPair title: Two apples<BR>\n"
              "<img src=\"./ObjsLocalizeImages/forest/apple.jpg\">\n<BR>\n"
              "Language file path: menu/objs/t_pear<BR>\nTitle: Pear &amp; co<BR>\nPair title: <BR>\n"
              "<img src=\"./ObjsLocalizeImages/forest/pear.jpg\">\n<BR>\n"
              "Language file path: menu/objs/t_apple<BR>\nTitle: Apple<BR>\nPair title: Two apples<BR>\n"
              "<img src=\"./ObjsLocalizeImages/river/apple.jpg\">\n<BR>\n"
              "Language file path: menu/objs/t_pear<BR>\nTitle: Pear &amp; co<BR>\nPair title: <BR>\n"
              "<img src=\"./ObjsLocalizeImages/river/pear.jpg\">\n<BR>\n"
              "</BODY>\n");

    // A picture already there is kept as it is; one deleted by hand is written again.
    std::ofstream(apple, std::ios::binary | std::ios::trunc) << "kept";
    fs::remove(pear);
    fs::remove("items.html");
    const auto second = objs_localize_report(reader, campaign);
    EXPECT_EQ(second.size(), 4u);
    EXPECT_EQ(file_text(apple), "kept");
    EXPECT_TRUE(fs::exists(pear));
    EXPECT_TRUE(fs::exists("items.html"));
}

}  // namespace
}  // namespace kovra::game::gui
