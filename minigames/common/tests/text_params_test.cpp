/*
 * Checks that text settings travel from an attributes table through TextParams onto a TextSpot,
 * and how missing keys are reported on the way. The log capture is created before read() runs,
 * because the assertions count what it collected.
 */
#include "minigames/common/text_params.h"

#include "corvel/controls/text_spot.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

TEST(TextParams, ReadsFourAttributesAndPutsThemOnASpot)
{
    XmlAttributesReader r;
    r["game/title/@font_id"] = "TitleFont";
    // Blue is left out on purpose and must read as 0.
    r["game/title/@color"] = "10;20";
    r["game/title/@position"] = "100;50";
    r["game/title/@dimensions"] = "300;40";
    kovra::testing::LogCapture log;
    TextParams params;
    params.read(r, "game/title");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(params.font_id, "TitleFont");
    EXPECT_EQ(params.color, Tulo::Color(10, 20, 0, 255));
    EXPECT_EQ(params.position, math::Point2<int>(100, 50));
    EXPECT_EQ(params.dimensions, math::Dimensions2<int>(300, 40));

    TextSpot spot;
    // A text set beforehand shows that applying the params leaves it alone.
    spot.set_text(u"kept");
    apply_text_params(spot, params);
    // Position and size become edges: 100 + 300 = 400 on the right, 50 + 40 = 90 at the bottom.
    EXPECT_EQ(spot.rect(), math::Rect2<int>(100, 50, 400, 90));
    EXPECT_EQ(spot.color(), params.color);
    EXPECT_EQ(spot.alignment(), 1);
    EXPECT_EQ(spot.text(), u"kept");
}

TEST(TextParams, MissingKeysAreReportedAndReadAsEmpty)
{
    XmlAttributesReader r;
    r["game/title/@font_id"] = "";  // present but empty: no report
    kovra::testing::LogCapture log;
    TextParams params;
    params.read(r, "game/title");
    EXPECT_EQ(log.count("Not exists value for: game/title/@font_id"), 0);
    EXPECT_EQ(log.count("Not exists value for: game/title/@color"), 1);
    EXPECT_EQ(log.count("Not exists value for: game/title/@position"), 1);
    // An empty point is reported a second time as a text without ";".
    EXPECT_EQ(log.count("incorrect string for Vector2I: \n"), 2);
    // An empty colour text still gives an opaque black.
    EXPECT_EQ(params.color, Tulo::Color(0, 0, 0, 255));
    EXPECT_EQ(params.position, math::Point2<int>(0, 0));
}

}  // namespace
}  // namespace kovra::corvel
