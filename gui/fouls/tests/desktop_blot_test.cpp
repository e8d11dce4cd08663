// The blot foul on the real play desktop of the demo level: the desktop's foul starts it, it takes
// the play input (presses find nothing) until the player has rubbed it away.

#include "gui/desktop/desktop_blot_host.h"
#include "gui/fouls/foul_blot.h"

#include "core/session/session.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/desktop/game_desktop.h"
#include "gui/testing/table_skin.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"
#include "logic/tasks/tasks_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kovra::game::gui {
namespace {

// The common skin of the demo level with the blot as its foul.
const std::map<std::string, std::string> blot_foul_skin = {
    {"menu/game/@visible_pixel_alpha", "100"},
    {"menu/game/fouls/@type", "blot"},
    {"menu/game/fouls/FoulBlot/@erased_part_need", "0.9"},
    {"menu/game/fouls/FoulBlot/BrushParams/@size", "56"},
    {"menu/game/fouls/FoulBlot/BrushParams/@smooth_len", "16"},
};

TEST(FoulBlotOnTheDesktop, TheFoulsBlotHoldsThePlayInputUntilRubbedAway)
{
    const testing::TableSkin skin(blot_foul_skin);
    demo::LevelPlayOptions options = demo::default_level_play_options();
    options.play_mode = "by_title";
    demo::LevelPlay play(options);
    ASSERT_TRUE(play.started());
    GameDesktop& desktop = play.desktop();
    ASSERT_EQ(play.session().foul().foul_type(), FoulBlot::foul_type_blot);
    DesktopBlotHost host(desktop, play);
    FoulBlot blot;
    blot.init(play.session().foul().foul_type(), &host, FoulBlot::desktop_skin_path);
    desktop.hooks().start_blot = [&blot] { blot.start(); };
    const float dt = static_cast<float>(play.tick_time_ms()) / 1000.0f;
    ASSERT_TRUE(play.run_line("wait 200"));

    desktop.do_action(logic::GameActionId::foul);
    ASSERT_TRUE(blot.is_erasing());
    EXPECT_FALSE(desktop.play_input_enabled());
    EXPECT_EQ(blot.image_position(), (math::Point2<int>{0, 0}));
    ASSERT_TRUE(blot.image());
    EXPECT_EQ(blot.image()->GetWidth(), 1024);  // the demo's desktop has no interface panel
    EXPECT_GT(blot.visible_at_start(), 0);

    // A press on a wanted object does not reach the game while the blot is on.
    logic::Game& game = *desktop.game();
    const std::uint32_t taken = game.tasks_list()->num_taken();
    ASSERT_TRUE(play.find());
    play.frame();
    EXPECT_EQ(game.tasks_list()->num_taken(), taken);

    // The blot drawn over the frame.
    Tulo::MemoryImage frame;
    frame.SetSize(1024, 768);
    {
        Tulo::Graphics g(&frame);
        blot.draw(g);
    }
    int inked = 0;
    for (int i = 0; i < 1024 * 768; ++i)
        inked += (frame.GetBits()[i] >> 24) >= 100;
    EXPECT_EQ(inked, blot.visible_at_start());

    // Rubbing it away row by row.
    for (int y = 0; y < 768 + 40 && blot.is_erasing(); y += 40)
        for (int x = -20; x <= 1044 && blot.is_erasing(); x += 40) {
            desktop.set_mouse_position({x, y});
            blot.update(dt);
        }
    EXPECT_FALSE(blot.is_erasing());
    EXPECT_TRUE(desktop.play_input_enabled());
    ASSERT_TRUE(play.find());
    play.frame();
    EXPECT_EQ(game.tasks_list()->num_taken(), taken + 1);  // presses count again
}

}  // namespace
}  // namespace kovra::game::gui
