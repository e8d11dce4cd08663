// The painter draws its background and nothing else; the reference picture beside this test is
// the demo's, regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/minigames/minigames_tests --gtest_filter='Painter*'

#include "minigames/painter/painter.h"
#include "minigames/registry/mini_game_registry.h"
#include "minigames/testing/game_fixture.h"
#include "minigames/testing/game_shot.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/testing/reference_image.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::mini_game_painter {
namespace {

TEST(PainterSettings, AnAbsentFolderGivesTheBareBackgroundPath)
{
    corvel::XmlAttributesReader r;
    // The reader is still empty here, so the folder reads as empty text and only the fixed
    // "/background" part is left. The null mouse is accepted because building the path does not
    // ask for it.
    EXPECT_EQ(MiniGamePainterSettings(r, "p", nullptr).background_path(), "/background");
    r["p/@graphics_dir"] = "pics/painter";
    EXPECT_EQ(MiniGamePainterSettings(r, "p", nullptr).background_path(), "pics/painter/background");
}

TEST(Painter, DrawsItsBackgroundTakesNoInputAndIsNeverComplete)
{
    minigames::testing::GameFixture fixture;
    // The picture is 4 by 3 pixels, smaller than the canvas used below, so the test can look both
    // inside and outside it.
    fixture.picture("painter/background", 4, 3, 0xFF112233u);
    const auto& table = fixture.table("<mini_games><p graphics_dir=\"" + fixture.folder() + "/painter\"/></mini_games>");
    auto game = minigames::create_mini_game("painter", table, "p", fixture.services());
    ASSERT_TRUE(game);
    // The four button handlers are called in turn through member pointers, each followed by an
    // update, so a reaction delayed to the next update would show as well.
    for (auto press : {&corvel::MiniGameBase::lbutton_down, &corvel::MiniGameBase::lbutton_up,
                       &corvel::MiniGameBase::rbutton_down, &corvel::MiniGameBase::rbutton_up}) {
        ((*game).*press)();
        game->update(0.02f);
        EXPECT_EQ(game->cursor(), corvel::mini_game_cursor_pointer);
    }
    EXPECT_EQ(fixture.actions_23 + fixture.actions_24, 0);
    kovra::testing::LogCapture log;
    EXPECT_FALSE(game->is_complete());
    EXPECT_FALSE(game->is_complete());
    // Two questions give one log entry, because the game reports through a ReportOnce member.
    EXPECT_EQ(log.expectations("NOT IMPLEMENTED"), 1);

    Tulo::MemoryImage image(nullptr);
    image.SetSize(6, 5);
    Tulo::Graphics g(&image);
    game->draw(&g);
    // Index 2 * 6 + 3 is pixel (3, 2), the picture's last one; a channel may differ by up to 2.
    EXPECT_LE(Tulo::testing::ChannelDifference(image.GetBits()[2 * 6 + 3] & 0xFFFFFFu, 0x112233u), 2);
    // Pixel (5, 4) is the canvas's last one and lies outside the picture, so it must stay black.
    EXPECT_EQ(image.GetBits()[4 * 6 + 5] & 0xFFFFFFu, 0u);
}

TEST(PainterShot, TheDemoShowsItsBackground)
{
    ImageLib::Image drawn;
    {
        // The shot lives in an inner scope and is destroyed before the comparison; the drawn image
        // outlives it.
        minigames::testing::GameShot shot;
        std::string error;
        ASSERT_TRUE(shot.open("painter", "painter_demo", 1, error)) << error;
        shot.frames(2);
        drawn = shot.picture();
    }
    Tulo::testing::ExpectMatchesReference(drawn, KOVRA_MINIGAMES_SOURCE_DIR "/painter/tests/reference/painter_demo.png");
}

}  // namespace
}  // namespace kovra::mini_game_painter
