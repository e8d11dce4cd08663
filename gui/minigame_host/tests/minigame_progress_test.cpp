// The host's quorbix progress bar: the shown value glides to the consumed share without passing
// it, and a complete quorbix game waits for a full bar before the complete box comes up.

#include "gui/minigame_host/minigame_complete_screen.h"
#include "corvel/testing/window_input.h"
#include "gui/minigame_host/minigame_progress_bar.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/session/tests/session_fixture.h"

#include "minigames/common/mini_game_types.h"
#include "minigames/quorbix/quorbix.h"
#include "minigames/quorbix/tests/kind_grid_text.h"
#include "minigames/testing/fake_media.h"

#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "logic/actions/session_game_actions.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// These motion values are handed to the fixture separately from the host's layout. A fixture made
// without them gives the bar nothing to glide by, which the second test uses.
constexpr const char* kProgressCommonSkin = R"(<menu>
  <MiniGameScreen><progress position="100;300" speed_max="2" accel="8" back_accel_path="0.1"/></MiniGameScreen>
</menu>)";

constexpr const char* kProgressHostSkin = R"(<menu>
  <dialogs><box dimensions="400;300"/></dialogs>
  <MiniGameScreen position="0;0" dimensions="1024;768"/>
  <MiniGameCompleteScreen type="box"><continue position="0;0" dimensions="50;20"/></MiniGameCompleteScreen>
</menu>)";

TEST(MiniGameProgressBar, GlidesToTheShareAndStopsExactlyThere)
{
    testing::SessionFixture f("<menu/>", kProgressCommonSkin);
    MiniGameProgressBar bar;
    bar.set_up("menu/MiniGameScreen");
    EXPECT_EQ(bar.value(), 0.0f);
    // One bar runs through all rows, each starting where the last one ended. 5 of 3 is capped at a
    // full bar, and 0 of 0 counts as full instead of dividing by zero.
    const struct {
        unsigned done;
        unsigned needed;
        float target;
    } steps[] = {{1, 3, 1.0f / 3.0f}, {2, 3, 2.0f / 3.0f}, {5, 3, 1.0f}, {0, 0, 1.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.done) + " of " + std::to_string(s.needed));
        const float from = bar.value();
        bool between = false;
        // The limit of 200 frames, 3.4 seconds at 0.017 each, ends the loop if the bar never
        // arrives; the check after it then fails.
        for (int frame = 0; frame < 200 && bar.value() != s.target; ++frame) {
            bar.update(0.017f, s.done, s.needed);
            EXPECT_GE(bar.value(), from);
            EXPECT_LE(bar.value(), s.target);
            between = between || (bar.value() > from && bar.value() < s.target);
        }
        // Exact on purpose: the bar has to land on the share itself, not merely near it, because
        // the host test waits for a value equal to 1.
        EXPECT_EQ(bar.value(), s.target);
        // A row that has to move must show at least one value in between, which rules out a jump.
        // The last row starts at 1 with a target of 1, so it must show none.
        EXPECT_EQ(between, s.target != from);
        bar.update(0.017f, s.done, s.needed);  // arrived: it stays
        EXPECT_EQ(bar.value(), s.target);
    }
}

TEST(MiniGameProgressBar, WithoutItsSkinValuesTheBarJumpsToTheShare)
{
    testing::SessionFixture f;
    MiniGameProgressBar bar;
    bar.set_up("menu/MiniGameScreen");
    // A single update is enough to get from 0 to 1 of 4, and 0.25 has an exact float form, so the
    // values can be compared directly.
    bar.update(0.017f, 1, 4);
    EXPECT_EQ(bar.value(), 0.25f);
}

// The quorbix game of the game's own tests on a host: 40-pixel pictures, a 4 by 4 board at
// (100, 50) that offers one move (row 1 slid one cell to the left).
struct QuorbixOnHost {
    explicit QuorbixOnHost(unsigned needed) : f(kProgressHostSkin, kProgressCommonSkin)
    {
        corvel::application_config().set("debug/@tutor_disable", true);
        (void)corvel::application_config().load_values();
        // A fixed seed, set before the game is made, keeps the game's random choices the same from
        // run to run.
        platform::srand(7);
        table["q/@cells_images_dir"] = "img";
        table["q/@num_consume_for_complete"] = std::to_string(needed);
        table["q/board/@pos"] = "100;50";
        table["q/board/@rows_cols"] = "4;4";
        table["q/consume/@num"] = "3";
        table["q/consume/@dist_start"] = "10";
        table["q/consume/@dist_finish"] = "15";
        table["q/line/@initial_speed"] = "100";
        table["q/line/@acceleration"] = "2000";
        table["q/line/@speed_max"] = "1000";
        table["q/line/@back_accel_path"] = "50";
        table["q/elements/states/normal1/@time_interval"] = "1;2";
        // The four kinds get the ids "a" to "d", and their states all get one row and a short
        // animation time, so little time is spent on pictures.
        for (int kind = 0; kind < 4; ++kind) {
            const std::string element = "q/element" + std::to_string(kind);
            table[element + "/@id"] = std::string(1, static_cast<char>('a' + kind));
            for (const char* state : {"normal0", "normal1", "active", "disappear", "hint"}) {
                table[element + "/states/" + state + "/@rows_in_animation"] = "1";
                table[element + "/states/" + state + "/@animation_time"] = "0.1";
            }
        }
        f.system.set_session_controller(std::make_shared<testing::MenusController>(&f.system, &session));
        f.system.request_push_screen(&plain);
        f.tick();
        host = std::make_shared<MiniGameScreen>(&f.system, "menu/MiniGameScreen", "quorbix",
                                                [this](const minigames::MiniGameServices& services) {
                                                    auto made = std::make_unique<quorbix::Quorbix>(media.media());
                                                    made->create(std::make_shared<quorbix::QuorbixSettings>(
                                                        table, "q", services.mouse_position, services.quorbix_action));
                                                    // Set after create, so the board is known. Sliding
                                                    // BADC one cell left brings its A into column 0,
                                                    // between the A of ABCD and the A of ACBD: three
                                                    // alike in a column, the number that consume/@num
                                                    // asks for.
                                                    made->set_board_kinds(quorbix::testing::grid_of(
                                                        {"ABCD", "BADC", "ACBD", "CDAB"}));
                                                    // A plain pointer kept for the checks; the host owns
                                                    // the game, so it is valid only while the host holds
                                                    // it.
                                                    game = made.get();
                                                    return made;
                                                });
        f.system.session_controller()->push_modal_screen(host);
        f.tick();
    }
    ~QuorbixOnHost()
    {
        f.system.session_controller()->clear_screens();
        corvel::application_config().set("debug/@tutor_disable", false);
        (void)corvel::application_config().load_values();
    }
    void mouse(Tulo::InputKind kind, math::Point2i at)
    {
        // Each event gets a frame of its own, so the game sees the drag as it moves and not just
        // its end. A move carries no button, while presses and releases carry the left one.
        corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(kind, at.x(), at.y(), kind == Tulo::InputKind::mouse_move ? 0 : Tulo::kClickLeft));
        f.tick();
    }
    // Row 1 taken at (160, 110) and slid one cell to the left through the host's input.
    void play_the_move()
    {
        // The board starts at (100, 50) with 40-pixel cells, so (160, 110) is the middle of column
        // 1 in row 1. The drag ends at x 120, the middle of column 0, which is 40 pixels or one
        // cell to the left.
        mouse(Tulo::InputKind::mouse_move, {160, 110});
        mouse(Tulo::InputKind::button_down, {160, 110});
        for (const int x : {150, 130, 120})
            mouse(Tulo::InputKind::mouse_move, {x, 110});
        mouse(Tulo::InputKind::button_up, {120, 110});
    }

    // The game's maker reads media and table through this, so they are declared before host and
    // outlive it.
    testing::SessionFixture f;
    minigames::testing::FakeMedia media;
    corvel::XmlAttributesReader table;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
    std::shared_ptr<MiniGameScreen> host;
    quorbix::Quorbix* game = nullptr;
};

TEST(MiniGameProgressBar, ACompleteQuorbixWaitsForTheFullBar)
{
    // In the first case the three consumed pieces meet the need of 3. In the second the game is
    // complete from the start, but the bar still has to glide up from its first value before the
    // box may come.
    const struct {
        const char* what;
        unsigned needed;
        bool play;
    } cases[] = {{"the move consumes what is needed", 3, true}, {"nothing needed: complete at once", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuorbixOnHost h(c.needed);
        ASSERT_NE(h.game, nullptr);
        ASSERT_TRUE(h.game->ready());
        if (c.play)
            h.play_the_move();
        int complete_frames_gliding = 0;
        int full_at = -1;
        int box_at = -1;
        float last = h.host->progress_value();
        // Stops at the first frame with the box on top; the limit of 400 keeps a box that never
        // comes from hanging the test.
        for (int frame = 0; frame < 400 && box_at < 0; ++frame) {
            h.f.tick();
            EXPECT_GE(h.host->progress_value(), last);
            last = h.host->progress_value();
            if (dynamic_cast<MiniGameCompleteScreen*>(h.f.system.top_screen()))
                box_at = frame;
            else if (h.game->is_complete() && last < 1.0f)
                ++complete_frames_gliding;
            // Keeps just the first full frame, since the distance from there to the box is what is
            // measured.
            if (full_at < 0 && last == 1.0f)
                full_at = frame;
        }
        ASSERT_GE(box_at, 0);
        ASSERT_GE(full_at, 0);
        EXPECT_LE(box_at - full_at, 2);  // the box follows the full bar (its push takes a tick)
        // Without this a bar that jumped to full would pass as well. It holds for both cases, so a
        // game with nothing needed is made to wait too.
        EXPECT_GT(complete_frames_gliding, 1);  // the game was complete while the bar still glided
        EXPECT_EQ(h.host->progress_value(), 1.0f);
    }
}

}  // namespace
}  // namespace kovra::game::gui
