#include "gui/extras/objs_localize_report.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kovra::game::gui
