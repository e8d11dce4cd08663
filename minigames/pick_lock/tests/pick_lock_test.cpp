/*
 * Plays the lock-picking game from its attribute table to the opened lock, and tests the angle
 * arithmetic and the settings reader beneath it. The fixture builds a game from a hand-written
 * table, moves a fake mouse, steps time by 0.02 and records callbacks as numbers. A turn to a
 * target angle and then a push to a target depth make one iteration; each success clicks the door
 * handle, and a foul sends the key back to begin again. The expected numbers follow from that
 * table, so changing a value there affects several tests.
 */
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_angles.h"
#include "minigames/pick_lock/pick_lock_door_handle.h"
#include "minigames/pick_lock/pick_lock_key.h"
#include "minigames/pick_lock/pick_lock_maker.h"
#include "minigames/pick_lock/pick_lock_settings.h"
#include "minigames/testing/game_fixture.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/resources/resource_manager.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kovra::pick_lock {
namespace {

// This is 3/2 of pi; the sine is -1, and screen y grows downward.
constexpr float up = 4.712389f;  // the key points straight up from the keyhole

// The demo's pictures and fonts; the keyhole at (500, 400), the key (40 x 160) pointing up,
// 40 pixels in. Turn to 4.2, push 30 deeper, turn to 5.2, push 30 deeper.
corvel::XmlAttributesReader settings_table(bool with_iterations = true)
{
    corvel::XmlAttributesReader r;
    r["g/@graphics_dir"] = "data/Gui/MiniGames/pick_lock";
    r["g/@lang_xml_path"] = "menu/MiniGames/pick_lock/demo";
    r["g/@keyhole_pos"] = "500;400";
    r["g/@key_angle_initial"] = "4.712389";
    r["g/@key_depth_initial"] = "40";
    r["g/@key_angle_interval"] = "3.9;5.5";
    r["g/@key_catch_dist"] = "20";
    r["g/@background_1_pos"] = "380;404";
    for (const char* motion : {"g/key/foul_angle_return_params", "g/key/foul_depth_return_params",
                               "g/door_handle/warning_click_movement_0", "g/door_handle/warning_click_movement_1",
                               "g/door_handle/success_click_movement", "g/door_handle/foul_movement_params"}) {
        r[std::string(motion) + "/@accel_abs"] = "100";
        r[std::string(motion) + "/@speed_max_abs"] = "10";
        r[std::string(motion) + "/@back_accel_abs"] = "100";
    }
    r["g/door_handle/@position"] = "660;390";
    r["g/door_handle/@success_click_frames"] = "3";
    r["g/door_handle/@warning_click_frames"] = "4";
    r["g/action_hint/image/@position"] = "60;53";
    r["g/action_hint/text/@font_id"] = "FONT_MAIN";
    r["g/action_hint/text/@color"] = "240;216;144";
    r["g/action_hint/text/@position"] = "140;55";
    r["g/action_hint/text/@dimensions"] = "400;60";
    r["g/pick_lock_plane/plane/@normal"] = "0.25;-0.3;1";
    r["g/pick_lock_plane/light_source/@axis"] = "0.4;0.5;1";
    r["g/pick_lock_plane/eye/@dist_to_screen"] = "1500";
    // The bands nest: for angles 0.05 is valid, beyond 0.15 warns and beyond 0.3 is a foul; for
    // depths the same steps are 6, 15 and 30.
    const char* iterations[][2] = {{"angle_valid_threshold", "0.05"}, {"angle_warning_threshold", "0.15"},
                                   {"angle_foul_threshold", "0.3"},   {"depth_valid_threshold", "6"},
                                   {"depth_warning_threshold", "15"}, {"depth_foul_threshold", "30"},
                                   {"angle_xoy_0", "4.2"},            {"depth_0", "30"},
                                   {"angle_xoy_1", "5.2"},            {"depth_1", "30"}};
    for (const auto& [name, value] : iterations)
        if (with_iterations || std::string(name).find("threshold") != std::string::npos)
            r[std::string("g/PickIterations/@") + name] = value;
    return r;
}

// Each test starts with a game on the standard table and may call build again with a changed one,
// which replaces both the settings and the game.
class PickLockGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        skins = corvel::SkinStartup::open(KOVRA_BUILD_DATA_DIR, "en", error);
        ASSERT_TRUE(skins) << error;
        // The hint text's font comes from the skin's resources.
        corvel::Skin::create_instance(&resources);
        // Fonts are loaded before build because the game's hint text is set in FONT_MAIN.
        for (const auto& [id, record] : resources.Fonts())
            (void)resources.FetchFont(id);
        (void)corvel::application_config().load_values();
        build(settings_table());
    }
    void build(const corvel::XmlAttributesReader& table)
    {
        // This must precede the creation of the game, which already announces its first move and
        // so leaves a 48 in the list.
        events.clear();
        // The codes: 48 announces a turn and 49 a push, 51 is a warning while turning and 50 while
        // pushing, 52 comes when the handle's clicks have run out, and 53 after a foul once the
        // key is back.
        settings = std::make_shared<PickLockSettings>(
            table, "g", [this] { return mouse; }, [this](PickLockAction a) { events.push_back(48 + a); },
            [this](PickLockAction a) { events.push_back(a == action_rotation ? 51 : 50); },
            [this] { events.push_back(52); }, [this] { events.push_back(53); });
        settings->set_callbacks([this] { return mouse; }, [this] { ++actions_23; }, nullptr);
        game = std::make_unique<PickLock>();
        game->create(settings);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(game->key());
    }
    PickLockKey& key() { return *game->key(); }
    PickLockDoorHandle& handle() { return *game->door_handle(); }
    // The mouse r pixels from the keyhole in the direction a (rounded to pixels).
    void mouse_at(float a, float r)
    {
        // Whole pixels cost some accuracy near the keyhole: angle 5.2 at radius 20 becomes (509,
        // 382), which is an angle of 5.176. That is 0.024 off and still within the valid 0.05.
        mouse = {static_cast<int>(std::lround(500.0 + std::cos(a) * r)), static_cast<int>(std::lround(400.0 + std::sin(a) * r))};
    }
    // Takes the key on its axis 80 pixels out: then depth = 120 - distance of the mouse.
    void take()
    {
        // The key is 40 deep when gripped 80 out, and the sum of 120 holds while it is held:
        // moving the mouse 30 closer to the keyhole pushes the key 30 deeper.
        mouse = {500, 320};
        game->lbutton_down();
        ASSERT_EQ(key().state(), PickLockKey::state_held);
    }
    void hold_at(float a, float depth)
    {
        mouse_at(a, 120.0f - depth);
        // One update judges the new position once and ends at most one move, so a turn and the
        // push after it need a call each.
        game->update(0.02f);
    }
    void run(float seconds)
    {
        // Adding up floats can make the loop run a step more or less than seconds / 0.02, so
        // callers should leave some slack.
        for (float t = 0.0f; t < seconds; t += 0.02f)
            game->update(0.02f);
    }

    // Members are destroyed in reverse order, so the game and its settings go before the resources
    // and the skin startup. The resource host has to stand before the manager that takes its
    // address.
    std::unique_ptr<corvel::SkinStartup> skins;
    Tulo::MemoryResourceHost resource_host;
    Tulo::ResourceManager resources{&resource_host};
    std::shared_ptr<PickLockSettings> settings;
    std::unique_ptr<PickLock> game;
    math::Point2i mouse;
    std::vector<int> events;
    int actions_23 = 0;
};

TEST(PickLockAngles, ArcsDistancesAndTurnsGoAroundTheCircle)
{
    // An arc runs upward from `from` to `to` and passes through 0 when `from` is the larger.
    // Outside it the nearer end wins: 4.0 is 1.5 from 5.5 but 2.78 from 0.5.
    const struct { float from, to, a; bool in; float clamped; } arcs[] = {
        {5.5f, 0.5f, 6.0f, true, 6.0f},  {5.5f, 0.5f, 0.3f, true, 0.3f},   {5.5f, 0.5f, 2.0f, false, 0.5f},
        {5.5f, 0.5f, 4.0f, false, 5.5f}, {5.5f, 0.5f, 3.0f, false, 0.5f},  // equally far: the `to` end
        {1.0f, 2.0f, 1.0f, true, 1.0f},  {1.0f, 2.0f, 2.0f, true, 2.0f},   {1.0f, 2.0f, -5.0f, true, -5.0f},
        {1.0f, 2.0f, 0.9f, false, 1.0f},
    };
    for (const auto& c : arcs) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " " + std::to_string(c.a));
        EXPECT_EQ(angle_in_arc(c.from, c.to, c.a), c.in);
        // An angle inside the arc comes back as given, not reduced: -5.0 lies at 1.283 on the
        // circle, yet stays -5.0.
        EXPECT_FLOAT_EQ(clamp_to_arc(c.from, c.to, c.a), c.clamped);
    }
    // The delta is the shorter way round with its sign, positive toward larger angles: from 6.0 to
    // 0.5 it is 0.5 + 6.2831853 - 6.0 = 0.7831853.
    const struct { float a, b, distance, delta; } turns[] = {
        {6.0f, 0.5f, 0.7831853f, 0.7831853f}, {0.5f, 6.0f, 0.7831853f, -0.7831853f},
        {1.0f, 2.5f, 1.5f, 1.5f},             {2.5f, 1.0f, 1.5f, -1.5f},
        {6.25f, 0.1f, 0.1331853f, 0.1331853f}, {-0.5f, two_pi - 0.5f, 0.0f, 0.0f},
    };
    for (const auto& c : turns) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        EXPECT_NEAR(angle_distance(c.a, c.b), c.distance, 1e-5f);
        EXPECT_NEAR(angle_delta(c.a, c.b), c.delta, 1e-5f);
    }
}

TEST(PickLockSettings, IterationsEndAtTheFirstIncompleteIndex)
{
    // An index counts only with both its angle and its depth. The gap at 2 hides index 3, and the
    // missing depth_0 hides the complete index 1.
    const struct { std::vector<const char*> keys; std::size_t count; } cases[] = {
        {{"angle_xoy_0", "depth_0", "angle_xoy_1", "depth_1", "angle_xoy_3", "depth_3"}, 2},
        {{"angle_xoy_0", "angle_xoy_1", "depth_1"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        corvel::XmlAttributesReader r;
        for (const char* k : c.keys)
            r[std::string("g/PickIterations/@") + k] = "1.5";
        EXPECT_EQ(PickLockSettings(r, "g", nullptr, nullptr, nullptr, nullptr, nullptr).pick_iterations.size(), c.count);
    }
}

TEST(PickLockSettings, ReadsTheGameAndReportsAFoulDeeperThanTheStart)
{
    const struct { const char* foul; int reports; } cases[] = {{"40", 0}, {"40.5", 1}};
    for (const auto& c : cases) {
        corvel::XmlAttributesReader r = settings_table();
        r["g/PickIterations/@depth_foul_threshold"] = c.foul;
        kovra::testing::LogCapture log;
        const PickLockSettings s(r, "g", nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(log.expectations("key_depth_initial >= depth_foul_threshold"), c.reports);
        // The total equals the one expected report, so nothing else in the standard table is
        // complained about.
        EXPECT_EQ(log.count("EXPECT: "), c.reports) << log.text();
    }
    const PickLockSettings s(settings_table(), "g", nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(s.pick_iterations.size(), 2u);
    EXPECT_FLOAT_EQ(s.pick_iterations[1].angle, 5.2f);
    EXPECT_EQ(s.key_angle_interval, math::Point2f(3.9f, 5.5f));
    EXPECT_EQ(s.door_handle_params.warning_click_frames, 4u);
    EXPECT_EQ(s.door_handle_params.warning_click_movement[1].speed_max_abs, 10.0f);
    EXPECT_EQ(s.pick_lock_plane.origin(), math::Vector3f(500.0f, 400.0f, 0.0f));  // the keyhole, always
    EXPECT_EQ(s.key_path(), "data/Gui/MiniGames/pick_lock/key");
    EXPECT_EQ(s.action_hint_image_path(action_pushing), "data/Gui/MiniGames/pick_lock/action_pushing_hint");
    EXPECT_EQ(s.action_hint_text_path(action_rotation), "menu/MiniGames/pick_lock/demo/action_rotation");
    // A value outside the named actions gets an empty name.
    EXPECT_EQ(action_name(static_cast<PickLockAction>(7)), "");
}

TEST(PickLockSettings, ABadNumberOrAMissingFontMakesNoGame)
{
    minigames::testing::GameFixture fixture;
    // One unreadable value each: a word for a number, a negative frame count and an unknown font.
    const char* tables[] = {
        "<mini_games><g key_catch_dist=\"near\"/></mini_games>",
        "<mini_games><g><door_handle success_click_frames=\"-3\"/></g></mini_games>",
        "<mini_games><g><action_hint><text font_id=\"NONE\"/></action_hint></g></mini_games>",
    };
    for (const char* xml : tables) {
        SCOPED_TRACE(xml);
        const auto& table = fixture.table(xml);
        kovra::testing::LogCapture log;
        EXPECT_FALSE(make_pick_lock(table, "g", fixture.services()));
        // The table's file is named exactly once, so a refused game can be traced to its table
        // without repeated reports.
        EXPECT_EQ(log.count(fixture.table_file()), 1) << log.text();
    }
}

TEST_F(PickLockGame, TwoMovesPerIterationOpenTheLockOnceTheHandleRests)
{
    EXPECT_EQ(events, std::vector<int>({48}));  // the first move is announced at once
    EXPECT_TRUE(key().hint_image());
    EXPECT_EQ(key().hint_text().text(), u"Turn the key until it catches.");
    take();
    hold_at(4.2f, 40.0f);
    EXPECT_EQ(key().action(), action_pushing);
    EXPECT_EQ(key().hint_text().text(), u"Now push the key in.");
    // The push target is the starting depth plus depth_0: 40 + 30.
    hold_at(4.2f, 70.0f);
    EXPECT_EQ(key().counter(), 1u);
    hold_at(5.2f, 70.0f);
    hold_at(5.2f, 100.0f);
    EXPECT_EQ(key().counter(), 2u);
    // The last push also announces a turn, although no iteration is left.
    EXPECT_EQ(events, std::vector<int>({48, 49, 48, 49, 48}));
    EXPECT_FALSE(game->is_complete());  // the last click still runs
    run(2.0f);
    EXPECT_TRUE(game->is_complete());
    EXPECT_EQ(std::count(events.begin(), events.end(), 52), 1);  // each click replaced the last
    EXPECT_FALSE(key().hint_image());
    // With no clicks the handle rests on frame 4, just past the warning frames; four successful
    // moves add 3 frames each, giving 16.
    EXPECT_EQ(handle().current_frame(), 4 + 4 * 3);
}

TEST_F(PickLockGame, FoulBoundsAreStrictAndValidBoundsInclusive)
{
    // Turning to the target with the depth exactly the foul threshold off is a success.
    corvel::XmlAttributesReader r = settings_table();
    // With the target at the starting angle the mouse can stay straight above the keyhole, where
    // distances are whole pixels and the depth is off by exactly 30.
    r["g/PickIterations/@angle_xoy_0"] = "4.712389";
    build(r);
    take();
    mouse = {500, 350};  // 50 from the keyhole: depth 70, 30 off
    game->update(0.02f);
    EXPECT_EQ(key().state(), PickLockKey::state_held);
    // Depth 70 is already the push target, but the update that ended the turn does not end the
    // push as well.
    EXPECT_EQ(key().action(), action_pushing);
    // While pushing, turning past the foul threshold ends the move.
    hold_at(4.712389f - 0.35f, 70.0f);
    // The depth is still on target, so the turn of 0.35 against the limit of 0.3 is the sole cause
    // of the foul.
    EXPECT_EQ(key().state(), PickLockKey::state_returning);
}

TEST_F(PickLockGame, AFoulSendsTheKeyBackAndStartsAllIterationsAgain)
{
    take();
    hold_at(4.2f, 40.0f);
    hold_at(4.2f, 70.0f);
    hold_at(5.2f, 70.0f);
    ASSERT_EQ(key().counter(), 1u);
    ASSERT_EQ(key().action(), action_pushing);
    // The mouse rests at the second target's angle meanwhile, so the handle's clicks can finish
    // and the key stays held.
    run(1.0f);
    hold_at(4.7f, 80.0f);  // the second push turned 0.5 away
    EXPECT_EQ(key().state(), PickLockKey::state_returning);
    EXPECT_EQ(handle().state(), PickLockDoorHandle::state_foul);
    // The handle drops its clicks at once, while the key's counter waits for the key to arrive.
    EXPECT_EQ(handle().clicks(), 0u);
    EXPECT_EQ(key().counter(), 1u);  // until the key is back
    game->lbutton_up();
    // Cleared after the foul, so the list below holds only what the return brings: the first turn
    // announced anew, then 53.
    events.clear();
    run(6.0f);
    EXPECT_EQ(key().state(), PickLockKey::state_free);
    EXPECT_EQ(key().counter(), 0u);
    EXPECT_EQ(key().action(), action_rotation);
    EXPECT_NEAR(key().angle(), up, 1e-4);
    EXPECT_FLOAT_EQ(key().depth(), 40.0f);
    EXPECT_EQ(events, std::vector<int>({48, 53}));
    EXPECT_EQ(key().hint_text().text(), u"Turn the key until it catches.");
    EXPECT_EQ(handle().current_frame(), 4);
}

TEST_F(PickLockGame, TheKeyIsTakenOnlyCloserThanTheCatchDistanceAndLetGoWhenPaused)
{
    // The key's axis runs from the keyhole (500, 400) 120 pixels up to (500, 280).
    const struct { math::Point2i at; bool taken; } cases[] = {
        {{520, 340}, false},  // exactly the catch distance beside the axis
        {{519, 340}, true},
        {{500, 420}, false},  // 20 below the keyhole, where the axis ends
        {{500, 262}, true},   // 18 beyond its outer end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        // Each case needs a new game, because a key taken in one would still be held in the next.
        build(settings_table());
        mouse = c.at;
        game->lbutton_down();
        EXPECT_EQ(key().state() == PickLockKey::state_held, c.taken);
    }
    build(settings_table());
    take();
    game->pause();
    Tulo::MemoryImage image(nullptr);
    image.SetSize(1024, 768);
    Tulo::Graphics g(&image);
    // The state is read after a draw in the paused game, so the test covers pause and draw
    // together, not pause alone.
    game->draw(&g);
    EXPECT_EQ(key().state(), PickLockKey::state_free);
}

TEST_F(PickLockGame, AWarningShakesTheHandleOutAndBackFasterTheFartherTheKeyStrays)
{
    take();
    hold_at(4.2f, 40.0f);
    hold_at(4.2f, 70.0f);
    run(2.0f);
    ASSERT_EQ(handle().current_frame(), 10);  // two clicks of 3 over the 4 warning frames
    events.clear();
    // The turn aims at 5.2, so at 5.0 it is 0.2 short and does not end. The depth is 90 instead of
    // 70: past the warning at 15, short of the foul at 30.
    hold_at(5.0f, 70.0f + 20.0f);  // turning, the depth 20 off: inside the warning band
    EXPECT_TRUE(key().is_warning());
    // The level is the deviation divided by its warning threshold. The tolerance covers pixel
    // rounding: the mouse lands on (509, 371), which makes the depth 89.6 and the level 1.31.
    EXPECT_NEAR(key().warning_level(), 20.0f / 15.0f, 0.1f);
    EXPECT_EQ(handle().state(), PickLockDoorHandle::state_warning);
    // The shake ends on the frame where it began, so only the lowest frame seen on the way proves
    // that it took place.
    int lowest = handle().current_frame();
    hold_at(5.0f, 70.0f);  // back in the band's middle: the shake still runs out and back
    EXPECT_FALSE(key().is_warning());
    // The limit of 200 steps, 4 seconds of game time, turns a handle that never settles into a
    // failure instead of an endless loop.
    for (int i = 0; i < 200 && handle().is_busy(); ++i) {
        game->update(0.02f);
        lowest = std::min(lowest, handle().current_frame());
    }
    // The shake goes back by the 4 warning frames, from 10 to 6.
    EXPECT_EQ(lowest, 6);
    EXPECT_EQ(handle().current_frame(), 10);
    // One excursion gives one warning, even though the shake lasts for many updates.
    EXPECT_EQ(events, std::vector<int>({51}));
}

TEST_F(PickLockGame, NearZeroTheAngleIsJudgedAroundTheCircle)
{
    // The arc passes 0; the first target lies just past it. Pushing with the key just before 0
    // is 0.13 away from the target, inside every tolerance, not a full turn away.
    corvel::XmlAttributesReader r = settings_table();
    r["g/@key_angle_initial"] = "6.0";
    r["g/@key_angle_interval"] = "5.5;0.8";
    r["g/PickIterations/@angle_xoy_0"] = "0.1";
    build(r);
    // take() presses straight above the keyhole, far from a key lying at 6.0. Pressing 80 out
    // along this key keeps the relation of depth = 120 - distance.
    mouse_at(6.0f, 80.0f);
    game->lbutton_down();
    ASSERT_EQ(key().state(), PickLockKey::state_held);
    hold_at(0.1f, 40.0f);
    ASSERT_EQ(key().action(), action_pushing);
    hold_at(6.25f, 50.0f);
    EXPECT_EQ(key().state(), PickLockKey::state_held);
    // Around the circle this is 0.1 + 6.283 - 6.25 = 0.133, where plain subtraction would give
    // 6.15. Rounding to (570, 398) makes it 0.129.
    EXPECT_NEAR(key().angle_deviation(), 0.133f, 0.02f);
}

TEST_F(PickLockGame, TheCursorShowsAHandOverTheKeyAndDraggingWhileHeld)
{
    // The last two cases share a position, so the button alone separates the hand from the
    // dragging cursor.
    const struct { math::Point2i at; bool press; int cursor; } cases[] = {
        {{700, 700}, false, corvel::mini_game_cursor_pointer},
        {{505, 330}, false, corvel::mini_game_cursor_hand},
        {{505, 330}, true, corvel::mini_game_cursor_dragging},
    };
    for (const auto& c : cases) {
        build(settings_table());
        mouse = c.at;
        if (c.press)
            game->lbutton_down();
        game->update(0.02f);
        EXPECT_EQ(game->cursor(), c.cursor);
    }
}

TEST_F(PickLockGame, WithoutIterationsTheLockIsOpenAtOnceAndRightClicksDoNothing)
{
    build(settings_table(false));
    game->rbutton_down();
    game->rbutton_up();
    // The list of iterations is empty and no click is running, so the lock counts as open before
    // any update.
    EXPECT_TRUE(game->is_complete());
}

}  // namespace
}  // namespace kovra::pick_lock
