// The campaign map and the trophy room drawn from the demo data, compared with their reference
// pictures.
#include "gui/tools/campaign_map_demo_scene.h"

#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(CampaignMapDemo, TheFirstChaptersMapAndTheTrophyRoomLookAsTheyShould)
{
    const struct {
        demo::MapDemoScene scene;
        const char* reference;
    } scenes[] = {{demo::MapDemoScene::campaign_map, "campaign_map.png"},
                  {demo::MapDemoScene::trophy_room, "trophy_room.png"}};
    for (const auto& s : scenes) {
        std::string error;
        std::shared_ptr<Tulo::MemoryImage> picture =
            demo::draw_campaign_map_demo(KOVRA_GUI_BUILT_DATA_DIR, s.scene, "en", error);
        ASSERT_NE(picture, nullptr) << error;
        kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/campaign_map/tests/reference",
                                         s.reference, picture);
    }
}

}  // namespace
}  // namespace kovra::game::gui
