// The demo campaign's levels against the demo skins, in every language: each level of
// campaign.xml names a button look, that look is in the campaign map's skin with both of its
// pictures, and the button stands on the screen clear of the other buttons of its chapter.

#include "gui/interface/level_button.h"
#include "gui/tools/demo_skins.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/campaign/campaign_graph.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

TEST(CampaignButtonsData, EveryLevelOfTheDemoCampaignHasAButtonWithBothPicturesOnItsChaptersMap)
{
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        std::string error;
        const auto skins = demo::DemoSkins::open(KOVRA_GUI_BUILT_DATA_DIR, 1024, 768, error, language);
        ASSERT_NE(skins, nullptr) << error;
        const corvel::XmlAttributesReader table(skins->data_folder() + "logic/levels/campaign.xml");
        ASSERT_TRUE(table.loaded());
        const core::CampaignGraph campaign(table);
        ASSERT_FALSE(campaign.levels_ids().empty());

        std::map<int, std::vector<math::Rect2<int>>> placed;  // per chapter
        for (const core::LevelId& level : campaign.levels_ids()) {
            const std::string name = campaign.level_button_id(level).str();
            SCOPED_TRACE(level.str() + " " + name);
            ASSERT_FALSE(name.empty()) << "a level without a button cannot be chosen on the map";
            const kovra::testing::LogCapture log;
            const LevelButton button(nullptr, "menu/campaign/level-button/" + name, name, level.str());
            EXPECT_EQ(log.count("EXPECT"), 0) << log.text();

            const math::Rect2<int> area(button.position().x(), button.position().y(),
                                        button.position().x() + button.dimensions().width(),
                                        button.position().y() + button.dimensions().height());
            EXPECT_GT(area.width(), 0);
            EXPECT_GE(area.left(), 0);
            EXPECT_GE(area.top(), 0);
            EXPECT_LE(area.right(), 1024);
            EXPECT_LE(area.bottom(), 768);
            for (const math::Rect2<int>& other : placed[campaign.chapter_index(level)])
                EXPECT_FALSE(area.left() < other.right() && other.left() < area.right() && area.top() < other.bottom() &&
                             other.top() < area.bottom())
                    << "overlaps another button of its chapter";
            placed[campaign.chapter_index(level)].push_back(area);
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
