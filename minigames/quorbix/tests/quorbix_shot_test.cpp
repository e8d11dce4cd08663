// The demo board drawn while the player holds row 2 near a shift that consumes: the held line
// wraps around the board edge and the candidate's elements are lit. Compared with the reference
// picture beside this test; regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/minigames/minigames_tests --gtest_filter='QuorbixShot*'

#include "minigames/testing/game_shot.h"

#include "framework/testing/reference_image.h"

#include <gtest/gtest.h>

namespace kovra::quorbix {
namespace {

TEST(QuorbixShot, AHeldLineWrapsAndLightsItsCandidate)
{
    ImageLib::Image drawn;
    {
        minigames::testing::GameShot shot;
        std::string error;
        ASSERT_TRUE(shot.open("quorbix", "quorbix_demo", 1, error)) << error;
        shot.frames(10);
        shot.move(416, 384);
        shot.game().lbutton_down();
        for (const int x : {430, 470, 505})
            shot.move(x, 384);
        shot.frames(3);
        drawn = shot.picture();
    }
    Tulo::testing::ExpectMatchesReference(drawn, KOVRA_MINIGAMES_SOURCE_DIR "/quorbix/tests/reference/quorbix_demo.png");
}

}  // namespace
}  // namespace kovra::quorbix
