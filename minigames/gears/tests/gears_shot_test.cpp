// The demo level drawn while the cover slides away and the player holds the small gear near
// the free axis between the start and the finish gear (faded, the axis marked). Compared with
// the reference picture beside this test; regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/minigames/minigames_tests --gtest_filter='GearsShot*'

#include "minigames/testing/game_shot.h"

#include "framework/testing/reference_image.h"

#include <gtest/gtest.h>

namespace kovra::gears {
namespace {

TEST(GearsShot, ADraggedGearNearAFreeAxisUnderTheSlidingCover)
{
    ImageLib::Image drawn;
    {
        minigames::testing::GameShot shot;
        std::string error;
        ASSERT_TRUE(shot.open("gears", "gears_demo", 1, error)) << error;
        shot.frames(20);
        shot.move(750, 594);
        shot.game().lbutton_down();
        for (const auto& [x, y] : {std::pair{600, 500}, std::pair{400, 420}, std::pair{250, 392}})
            shot.move(x, y);
        drawn = shot.picture();
    }
    Tulo::testing::ExpectMatchesReference(drawn, KOVRA_MINIGAMES_SOURCE_DIR "/gears/tests/reference/gears_demo.png");
}

}  // namespace
}  // namespace kovra::gears
