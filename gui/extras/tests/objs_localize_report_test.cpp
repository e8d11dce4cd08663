/*
 * Checks the report on a campaign's titled objects: the names its pictures get, the escaping of
 * its page text and the whole output for a demo campaign. The last test runs the report twice in
 * one folder. It compares the first run's rows and page with one table, then changes the written
 * files to see which of them the second run makes again.
 */
#include "gui/extras/objs_localize_report.h"

#include "core/session/session.h"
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
    // Backslashes count as separators, and empty, "." and ".." parts and the drive's colon are
    // dropped, so these names all stay relative. Only the last extension goes: "d.e.png" becomes
    // "d.e".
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
    // Each of the five letters takes two bytes in UTF-8, so ten are expected.
    EXPECT_EQ(html_text(u"Шляпа"), "\xD0\xA8\xD0\xBB\xD1\x8F\xD0\xBF\xD0\xB0");
}

std::string file_text(const std::filesystem::path& path)
{
    // Binary mode keeps the line ends as written; a file that cannot be opened reads as empty
    // text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo campaign's levels with their built pictures; the language names two objects, which
// the forest and the river both hold.
TEST(ObjsLocalizeReport, ListsTitledObjectsAndKeepsPicturesAlreadyWritten)
{
    namespace fs = std::filesystem;
    testing::ForestHome home;
    // The link is relative to the current folder, where the report's page and pictures are looked
    // for as well.
    fs::create_directory_symlink(fs::path(KOVRA_GUI_BUILT_DATA_DIR) / "Gui", "data/Gui");
    corvel::testing::SkinFixture skins;
    skins.make_skin("<menu/>", R"(<menu><objs>
        <t_apple>Apple<pair>Two apples</pair></t_apple><t_pear>Pear &amp; co</t_pear>
    </objs></menu>)");
    core::ObjsDataReader& reader = *home.session->objs_data_reader();
    const core::CampaignBase& campaign = *home.session->campaign();

    const auto first = objs_localize_report(reader, campaign);
    // Two objects in two levels give four rows: the titles repeat, while the picture name starts
    // with the level. The ampersand is plain in the title and escaped only in the page.
    const struct {
        const char* title_key;
        std::u16string title;
        std::u16string pair_title;
        const char* image_name;
        const char* page_titles;  // as the page writes them
    } rows[] = {
        {"t_apple", u"Apple", u"Two apples", "forest/apple", "Title: Apple<BR>\nPair title: Two apples"},
        {"t_pear", u"Pear & co", u"", "forest/pear", "Title: Pear &amp; co<BR>\nPair title: "},
        {"t_apple", u"Apple", u"Two apples", "river/apple", "Title: Apple<BR>\nPair title: Two apples"},
        {"t_pear", u"Pear & co", u"", "river/pear", "Title: Pear &amp; co<BR>\nPair title: "},
    };
    // Stops here on a wrong count, because the loop indexes rows by the size of first.
    ASSERT_EQ(first.size(), std::size(rows));
    std::string page = "<BODY>\n";
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(rows[i].image_name);
        EXPECT_EQ(first[i].title_key, rows[i].title_key);
        EXPECT_EQ(first[i].title, rows[i].title);
        EXPECT_EQ(first[i].pair_title, rows[i].pair_title);
        EXPECT_EQ(first[i].image_name, rows[i].image_name);
        EXPECT_TRUE(fs::exists(std::string("ObjsLocalizeImages/") + rows[i].image_name + ".jpg"));
        page += std::string("Language file path: menu/objs/") + rows[i].title_key + "<BR>\n" + rows[i].page_titles +
                "<BR>\n<img src=\"./ObjsLocalizeImages/" + rows[i].image_name + ".jpg\">\n<BR>\n";
    }
    EXPECT_EQ(file_text("items.html"), page + "</BODY>\n");
    const fs::path apple = "ObjsLocalizeImages/forest/apple.jpg";
    const fs::path pear = "ObjsLocalizeImages/forest/pear.jpg";

    // A picture already there is kept as it is; one deleted by hand is written again.
    std::ofstream(apple, std::ios::binary | std::ios::trunc) << "kept";
    fs::remove(pear);
    // Removed so that its presence afterwards proves that the second run wrote it.
    fs::remove("items.html");
    const auto second = objs_localize_report(reader, campaign);
    EXPECT_EQ(second.size(), std::size(rows));
    EXPECT_EQ(file_text(apple), "kept");
    EXPECT_TRUE(fs::exists(pear));
    EXPECT_TRUE(fs::exists("items.html"));
}

}  // namespace
}  // namespace kovra::game::gui
