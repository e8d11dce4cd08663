// The host's panels: the radio's knobs, the pick lock's developer buttons that turn the lock
// face, and the walk editor's field of a path point's turns with its loop box, driven through a
// real host screen.

#include "gui/minigame_host/minigame_screen.h"
#include "gui/minigame_host/pick_lock_panel.h"
#include "gui/minigame_host/walk_editor_panel.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/session/tests/session_fixture.h"

#include "minigames/common/mini_game_types.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_plane.h"
#include "minigames/pick_lock/pick_lock_settings.h"
#include "minigames/radio/radio.h"
#include "minigames/radio/radio_settings.h"
#include "minigames/walk/make_walk.h"
#include "minigames/walk/walk.h"

#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/basic_button.h"
#include "corvel/controls/edit_box.h"
#include "corvel/controls/image_check_button.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using walk::PathRotation;

// The clicks in the radio test aim at fixed points inside these rectangles: (60, 615) lies in
// inc_wave_user_length, which spans 40 to 120 across and 600 to 630 down. A knob moved here needs
// its click point moved with it.
constexpr const char* kPanelsHostSkin = R"(<menu>
  <MiniGameScreen position="0;0" dimensions="1024;768">
    <plane_normal_inc_along_x position="800;560" dimensions="100;30"/>
    <plane_normal_dec_along_x position="800;600" dimensions="100;30"/>
    <plane_normal_inc_along_y position="800;640" dimensions="100;30"/>
    <plane_normal_dec_along_y position="800;680" dimensions="100;30"/>
    <inc_wave_user_length position="40;600" dimensions="80;30"/>
    <dec_wave_user_length position="40;640" dimensions="80;30"/>
    <inc_wave_user_amplitude position="140;600" dimensions="80;30"/>
    <dec_wave_user_amplitude position="140;640" dimensions="80;30"/>
    <submit_wave_user position="240;600" dimensions="80;30"/>
    <transmitter_switch position="240;640" dimensions="80;30"/>
    <WalkEditor>
      <path_point_rotations position="600;728" dimensions="300;28"/>
      <path_circular position="920;730" dimensions="24;24"/>
    </WalkEditor>
  </MiniGameScreen>
</menu>)";

constexpr std::uintptr_t panels_vk_f4 = platform::vk_f4;

// Text outside the parentheses is passed over, so commas, spaces and words between groups change
// nothing, while "1;2" with no "(" gives an empty list.
TEST(WalkEditorPanel, RotationsTextGivesThePairsOfItsGroups)
{
    const struct {
        const char* text;
        std::vector<PathRotation> expect;
    } cases[] = {
        {"(1.5;2), (3;4)", {{1.5f, 2.0f}, {3.0f, 4.0f}}},
        {"(1.5; 2)(3 ;4)", {{1.5f, 2.0f}, {3.0f, 4.0f}}},
        {"turns: (-0.5;1) then (2;0.25) done", {{-0.5f, 1.0f}, {2.0f, 0.25f}}},
        {"(1;2), (3 4), (5;6)", {{1.0f, 2.0f}}},  // a group without ";" ends the list
        {"(5 6), (1;2)", {}},
        {"(1;2), (3;4", {{1.0f, 2.0f}, {3.0f, 4.0f}}},  // the last group needs no ")"
        {"(x;y)", {{0.0f, 0.0f}}},                       // numbers read as atof reads them
        {"(<dangle>;<dtime>), ...", {{0.0f, 0.0f}}},     // the field's first text
        {"", {}},
        {"1;2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_path_rotations(c.text), c.expect);
    }
}

// The comparison is exact, so the formatter has to write enough digits for a float to come back
// unchanged. Values such as 3.14159274f and 1e-7f would fail if the text were cut to a few
// decimals.
TEST(WalkEditorPanel, ShownTurnsReadBackToTheSameValues)
{
    const std::vector<std::vector<PathRotation>> cases = {
        {}, {{1.57f, 1.0f}, {-1.57f, 1.0f}}, {{0.1f, 0.3f}}, {{3.14159274f, 1e-7f}, {-0.0f, 12345.678f}}};
    for (const auto& rotations : cases) {
        const std::string text = format_path_rotations(rotations);
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_path_rotations(text), rotations);
    }
    // The round trip alone would also pass with other separators. This fixes the visible form: a
    // space after the semicolon, a comma between groups and no trailing zeros.
    EXPECT_EQ(format_path_rotations({{1.5f, 2.0f}, {3.0f, 4.0f}}), "(1.5; 2), (3; 4)");
}

// Calls the turning function directly, with no host, buttons or switch, so the frame time and any
// mix of held buttons can be chosen freely.
TEST(PickLockPanel, HeldButtonsTurnTheFaceTowardItsAxes)
{
    pick_lock::PickLockPlane plane;
    plane.set_origin({500.0f, 400.0f});
    plane.set_normal(math::normalized({0.25f, -0.3f, 1.0f}));
    // The axes are read once the normal is set, so they describe the same state of the plane that
    // the function reads for itself.
    const math::Vector3f n = plane.normal();
    const math::Vector3f x = plane.axis_x();
    const math::Vector3f y = plane.axis_y();
    const float dt = 0.25f;
    // Expected values are built from the plane's own vectors instead of written as numbers, so the
    // test does not depend on how the plane picks its axes for a given normal.
    const auto toward = [&](math::Vector3f t) { return math::normalized(n + (t - n) * dt); };
    const struct {
        const char* what;
        std::array<bool, 4> held;
        math::Vector3f expect;
    } cases[] = {
        {"none", {false, false, false, false}, n},
        {"+x", {true, false, false, false}, toward(x)},
        {"-x", {false, true, false, false}, toward(x * -1.0f)},
        {"+y", {false, false, true, false}, toward(y)},
        {"-y", {false, false, false, true}, toward(y * -1.0f)},
        {"+x and +y: the later wins", {true, false, true, false}, toward(y)},
        {"all: -y wins", {true, true, true, true}, toward(y * -1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const math::Vector3f got = turned_pick_lock_normal(plane, c.held, dt);
        EXPECT_NEAR(got.x(), c.expect.x(), 1e-6f);
        EXPECT_NEAR(got.y(), c.expect.y(), 1e-6f);
        EXPECT_NEAR(got.z(), c.expect.z(), 1e-6f);
        // Checked apart from the components, because the mix of two different unit vectors is
        // shorter than 1 until it is normalized.
        EXPECT_NEAR(math::length(got), 1.0f, 1e-6f);
    }
}

// A host over a session, with the game the test makes and the developer switch as given.
struct PanelsHost {
    using Make = std::function<std::unique_ptr<corvel::MiniGameBase>(const minigames::MiniGameServices&)>;
    // The skin and the configuration have to be ready before the host is built: the pick-lock
    // panel reads the switch in its constructor and hides its buttons there, and later frames do
    // not show them again.
    PanelsHost(const std::string& type, bool cheating, const Make& make)
    {
        // The pick lock's hint text needs its font in the skin.
        resources.add_font("PANELS_FONT", std::make_unique<corvel::testing::FixedAdvanceFont>(10, 20));
        corvel::testing::make_skin_with(f.skins, resources, kPanelsHostSkin);
        corvel::application_config().set("debug/@cheating", cheating);
        // Lessons are switched off because a lesson's overlay would pause the game and cover the
        // screen that the tests click on.
        corvel::application_config().set("debug/@tutor_disable", true);
        (void)corvel::application_config().load_values();
        f.system.set_session_controller(std::make_shared<testing::MenusController>(&f.system, &session));
        // A plain screen is pushed and ticked in first, so that the host goes up as a modal screen
        // over something. The tick after each push lets it take effect before the next step.
        f.system.request_push_screen(&plain);
        f.tick();
        host = std::make_shared<MiniGameScreen>(&f.system, "menu/MiniGameScreen", type, make);
        f.system.session_controller()->push_modal_screen(host);
        f.tick();
    }
    ~PanelsHost()
    {
        // The screens go first, while the session and the data the game was made from still exist.
        // The configuration is shared through application_config(), so both switches are put back,
        // or the tests that run later would inherit them.
        f.system.session_controller()->clear_screens();
        corvel::application_config().set("debug/@cheating", false);
        corvel::application_config().set("debug/@tutor_disable", false);
        (void)corvel::application_config().load_values();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            f.tick();
    }

    corvel::testing::TestResources resources;  // outlives the skin made over it
    testing::SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    // Members are destroyed in reverse order, so host and plain are gone before f, whose system
    // they were given a pointer to. Keep them declared after it.
    BasicScreen plain{&f.system, ""};
    std::shared_ptr<MiniGameScreen> host;
};

std::unique_ptr<corvel::MiniGameBase> make_panel_pick_lock(const minigames::MiniGameServices& services)
{
    // Settings are read from this table under the "g" prefix. The game is created before it is
    // returned, so the host receives it with its settings already applied.
    corvel::XmlAttributesReader table;
    table["g/@keyhole_pos"] = "500;400";
    table["g/action_hint/text/@font_id"] = "PANELS_FONT";
    table["g/pick_lock_plane/plane/@normal"] = "0.25;-0.3;1";
    table["g/pick_lock_plane/light_source/@axis"] = "0.4;0.5;1";
    table["g/pick_lock_plane/eye/@dist_to_screen"] = "1500";
    auto settings =
        std::make_shared<pick_lock::PickLockSettings>(table, "g", services.mouse_position, nullptr, nullptr, nullptr, nullptr);
    auto game = std::make_unique<pick_lock::PickLock>();
    game->create(settings);
    return game;
}

TEST(PickLockPanel, ButtonsShowAndTurnTheFaceOnlyWithTheDeveloperSwitch)
{
    // The host is rebuilt on each pass, because the buttons' visibility is settled when the panel
    // is constructed and changing the switch on a living host would not show them.
    for (const bool cheating : {false, true}) {
        SCOPED_TRACE(cheating ? "cheating" : "plain");
        PanelsHost h("pick_lock", cheating, make_panel_pick_lock);
        auto* game = dynamic_cast<pick_lock::PickLock*>(h.host->mini_game());
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->pick_lock_plane(), nullptr);
        // The buttons exist with the switch off as well; what differs is whether they can be seen.
        // A missing button is therefore a failure in both passes.
        for (const char* name : pick_lock_panel_buttons) {
            const corvel::BasicButton* button = h.host->panel_button(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->is_visible(), cheating) << name;
        }
        const math::Vector3f before = game->pick_lock_plane()->normal();
        // Taken before the press and kept, so that both dot products below measure against the
        // same direction even though the face turns in between.
        const math::Vector3f x = game->pick_lock_plane()->axis_x();
        // Pressed by a direct call and not by a click, so the plain pass tries it on a hidden
        // button too.
        h.host->panel_button("plane_normal_inc_along_x")->set_pressed(true);
        h.ticks(5);
        h.host->panel_button("plane_normal_inc_along_x")->set_pressed(false);
        const math::Vector3f after = game->pick_lock_plane()->normal();
        if (cheating) {
            // For unit vectors the dot product grows as the normal leans toward x. The margin of
            // 0.01 asks for a turn well beyond rounding noise.
            EXPECT_GT(math::dot(after, x), math::dot(before, x) + 0.01f);
            h.ticks(3);  // let go: the face stays
            // Exact equality rests on turned_pick_lock_normal handing back the very same normal
            // when nothing is held, since update goes on setting it on these frames.
            EXPECT_EQ(game->pick_lock_plane()->normal(), after);
        } else {
            // With the switch off update returns before it touches the plane, so the normal has to
            // be identical and not just close.
            EXPECT_EQ(after, before);
        }
    }
}

// A radio whose player wave starts at length 60 and amplitude 20, far from the target (length
// 100, amplitude 60); its knobs step by 10.
std::unique_ptr<corvel::MiniGameBase> make_panel_radio(const minigames::MiniGameServices& services)
{
    corvel::XmlAttributesReader table;
    table["r/@wave_dst_change_time_interval"] = "1000;1000";
    table["r/wave_dst_params/@length"] = "100";
    table["r/wave_dst_params/@amplitude"] = "60";
    table["r/wave_user_params/@length"] = "60";
    table["r/wave_user_params/@amplitude"] = "20";
    // Both knobs get the same limits and step. The values expected below run from 20 to 90, well
    // inside 10 to 200, so no step in the test meets a limit.
    for (const char* c : {"r/changing_length", "r/changing_amplitude"}) {
        table[std::string(c) + "/@value_min"] = "10";
        table[std::string(c) + "/@value_max"] = "200";
        table[std::string(c) + "/@step_abs"] = "10";
    }
    auto settings = std::make_shared<radio::RadioSettings>(table, "r", services.mouse_position);
    auto game = std::make_unique<radio::Radio>();
    game->create(settings);
    return game;
}

TEST(RadioPanel, EveryClickOnAKnobStepsTheWaveEvenWhenPressAndReleaseShareAFrame)
{
    PanelsHost h("radio", false, make_panel_radio);
    auto* game = dynamic_cast<radio::Radio*>(h.host->mini_game());
    ASSERT_NE(game, nullptr);
    // The rows run on one radio and build on each other: length 60 goes up three steps to 90 and
    // back one to 80, then amplitude 20 goes up two steps to 40 and back one to 30. Reordering
    // rows changes the expected numbers. Both values are listed in each row, so a knob that moves
    // the wrong one is caught.
    const struct {
        const char* knob;
        math::Point2i at;
        int clicks;
        float length;
        float amplitude;
    } steps[] = {
        {"inc_wave_user_length", {60, 615}, 3, 90.0f, 20.0f},
        {"dec_wave_user_length", {60, 655}, 1, 80.0f, 20.0f},
        {"inc_wave_user_amplitude", {160, 615}, 2, 80.0f, 40.0f},
        {"dec_wave_user_amplitude", {160, 655}, 1, 80.0f, 30.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.knob);
        ASSERT_NE(h.host->panel_button(step.knob), nullptr);
        for (int i = 0; i < step.clicks; ++i) {
            testing::click_at(h.f.system, step.at);  // pressed and let go before the next frame
            h.ticks(1);
        }
        // Exact comparison is fine here, because the start values and the steps of 10 are whole
        // numbers that a float holds without rounding.
        EXPECT_EQ(game->user_wave().length, step.length);
        EXPECT_EQ(game->user_wave().amplitude, step.amplitude);
    }
    // A knob held down has not been clicked yet.
    corvel::testing::send_move(h.f.system, 60, 615);
    corvel::testing::send_input(h.f.system, Tulo::InputEvent::pointer(Tulo::InputKind::button_down, 60, 615, Tulo::kClickLeft));
    // Two frames pass with the button down and the length stays at 80. A knob acts once on
    // release, unlike the pick-lock buttons, which act on the frames they are held.
    h.ticks(2);
    EXPECT_EQ(game->user_wave().length, 80.0f);
    corvel::testing::send_input(h.f.system, Tulo::InputEvent::pointer(Tulo::InputKind::button_up, 60, 615, Tulo::kClickLeft));
    h.ticks(1);
    // The release completes the click, which adds a single step of 10 to the 80, however many
    // frames the knob was held.
    EXPECT_EQ(game->user_wave().length, 90.0f);
}

// A walk game in a temporary graphics folder with one guard path of three points, the last with
// two turns.
struct WalkPanelGame {
    WalkPanelGame()
    {
        // The game's graphics folder is a temporary one, so a file saved by the editor would land
        // there. A later test looks in it for enemies.dat.
        table["w/@graphics_dir"] = (folder.path() / "walk").string();
        table["w/hero_start/@position"] = "100;200";
        table["w/hero_finish/@position"] = "900;600";
        table["w/hero_finish/@radius"] = "10";
    }
    // The returned function captures this and reads the table when the host makes its game, so a
    // WalkPanelGame has to be declared before its PanelsHost and outlive it, as the tests below
    // do.
    PanelsHost::Make maker()
    {
        return [this](const minigames::MiniGameServices& services) {
            auto made = walk::make_walk(table, "w", services);
            auto* game = dynamic_cast<walk::Walk*>(made.get());
            if (game) {
                auto path = std::make_shared<walk::WalkEnemyPath>();
                // The tests click on these coordinates to select a point: (340, 250) is the point
                // at index 2, with two turns, and (200, 130) is the one at index 0, with none.
                path->points = {{{200, 130}, {}}, {{340, 130}, {}}, {{340, 250}, {{1.57f, 1.0f}, {-1.57f, 1.0f}}}};
                // The path goes straight into the editor's list and not through its input. The
                // first test below relies on modified() still being false after this.
                game->editor().paths().push_back(path);
            }
            return made;
        };
    }
    platform::testing::TempDir folder;
    corvel::XmlAttributesReader table;
};

TEST(WalkEditorPanel, F4BuildsThePanelThatShowsAndEditsTheSelectedPoint)
{
    WalkPanelGame data;
    PanelsHost h("walk", true, data.maker());
    auto* game = dynamic_cast<walk::Walk*>(h.host->mini_game());
    ASSERT_NE(game, nullptr);
    // The panel is not built with the host. Until the first F4 there is no field to ask for, and
    // the accessor returns null.
    EXPECT_EQ(h.host->walk_rotations_box(), nullptr);

    testing::press_key(h.f.system, panels_vk_f4);
    h.ticks(1);
    EXPECT_EQ(game->mode(), walk::WalkWorld::edit);
    corvel::EditBox* box = h.host->walk_rotations_box();
    auto* closed = dynamic_cast<corvel::ImageCheckButton*>(h.host->panel_button("path_circular"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(closed, nullptr);
    // Walls first: the field is hidden, the box is the flag new walls take.
    EXPECT_FALSE(box->IsShown());
    EXPECT_TRUE(closed->is_visible());
    EXPECT_TRUE(closed->is_checked());
    // The change reaches the editor at once, with no frame needed: the flag is read on the next
    // line.
    closed->set_checked(false);
    EXPECT_FALSE(game->editor().segment_flag());

    testing::press_key(h.f.system, 'E');  // the editor works on the paths
    // The exact position of the path's last point, the one with turns, so that the field has text
    // to show.
    testing::click_at(h.f.system, {340, 250});
    h.ticks(1);
    ASSERT_NE(game->editor().selection().path.lock(), nullptr);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->text(), u"(1.57; 1), (-1.57; 1)");
    EXPECT_FALSE(closed->is_checked());
    h.f.root.TickAll();  // the field reports the text the panel put there: that edits nothing
    h.f.root.TickAll();
    // Filling the field must not count as an edit. If the panel's own text were taken as typed,
    // selecting a point would be enough to mark the paths as changed.
    EXPECT_FALSE(game->editor().modified());

    box->set_text(u"(0.5;2), (1;0.5)");  // as typed
    // One tick of the root is enough to carry the typed text through the parser into the selected
    // point; no frame of the host is run before the check.
    h.f.root.TickAll();
    const auto& point = game->editor().paths()[0]->points[2];
    EXPECT_EQ(point.rotations, (std::vector<PathRotation>{{0.5f, 2.0f}, {1.0f, 0.5f}}));
    closed->set_checked(true);
    EXPECT_TRUE(game->editor().paths()[0]->closed);
    EXPECT_TRUE(game->editor().modified());

    // Another point shows its own (no turns); the box follows its path.
    testing::click_at(h.f.system, {200, 130});
    h.ticks(1);
    // A point with no turns gives an empty text, so what the field showed for the previous point
    // is cleared and cannot be carried over to this one.
    EXPECT_EQ(box->text(), u"");
    EXPECT_TRUE(closed->is_checked());

    testing::press_key(h.f.system, panels_vk_f4);  // back to play: both hidden
    h.ticks(1);
    EXPECT_EQ(game->mode(), walk::WalkWorld::play);
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(closed->is_visible());
    EXPECT_EQ(h.host->walk_rotations_box(), box);  // built once
}

TEST(WalkEditorPanel, AnotherEditorModeFillsThePanelAgain)
{
    WalkPanelGame data;
    PanelsHost h("walk", true, data.maker());
    testing::press_key(h.f.system, panels_vk_f4);
    h.ticks(1);
    auto* closed = dynamic_cast<corvel::ImageCheckButton*>(h.host->panel_button("path_circular"));
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->is_checked());  // walls: new walls block sight
    testing::press_key(h.f.system, 'E');  // paths, nothing selected: no path is a loop
    h.ticks(1);
    EXPECT_FALSE(closed->is_checked());
    EXPECT_EQ(h.host->walk_rotations_box()->text(), u"");
    // The box went from checked to unchecked when the panel refilled it, yet the flag for new
    // walls is still true. A refill must not write back to the editor the way a click on the box
    // does, or switching modes would quietly change the flag.
    EXPECT_TRUE(dynamic_cast<walk::Walk*>(h.host->mini_game())->editor().segment_flag());
}

TEST(WalkEditorPanel, KeysTypedIntoTheRotationsFieldAreNotTheGamesCommands)
{
    WalkPanelGame data;
    PanelsHost h("walk", true, data.maker());
    auto* game = dynamic_cast<walk::Walk*>(h.host->mini_game());
    ASSERT_NE(game, nullptr);
    testing::press_key(h.f.system, panels_vk_f4);
    testing::press_key(h.f.system, 'E');  // the editor works on the paths
    testing::click_at(h.f.system, {340, 250});
    h.ticks(1);
    corvel::EditBox* box = h.host->walk_rotations_box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsShown());
    box->set_focus();  // as a click on the field gives it

    // Each of these is a command of the host while no field has the keys.
    for (const std::uintptr_t key : {std::uintptr_t{'E'}, std::uintptr_t{'C'}, std::uintptr_t{' '}, std::uintptr_t{'S'}}) {
        SCOPED_TRACE(key);
        testing::press_key(h.f.system, key);
        h.ticks(1);
        // The checks run after each key, so the trace names the key that got through. E would
        // change what the editor works on and C would start the completion, as the end of this
        // test shows once the field has lost the keys.
        EXPECT_EQ(game->mode(), walk::WalkWorld::edit);
        EXPECT_EQ(game->editor().mode(), walk::WalkEditor::enemies);
        EXPECT_FALSE(h.host->completion_started());
        EXPECT_FALSE(game->is_paused());
    }
    EXPECT_FALSE(std::filesystem::exists(data.folder.path() / "walk" / "enemies.dat"));

    // A click on the game gives the keys back to it.
    testing::click_at(h.f.system, {500, 400});
    // The click at (500, 400) lies outside the field, which starts at 600 across and 728 down, so
    // it takes the focus away from it.
    h.ticks(1);
    testing::press_key(h.f.system, 'E');
    h.ticks(1);
    // The first E went from the walls to the paths, so this one goes back to the walls. That the
    // mode changes at all shows the host hears its keys again.
    EXPECT_EQ(game->editor().mode(), walk::WalkEditor::obstacles);

    // F4 types nothing: it switches to play even from the field, whose keys end with it hidden.
    testing::press_key(h.f.system, 'E');
    box->set_focus();
    testing::press_key(h.f.system, panels_vk_f4);
    h.ticks(1);
    EXPECT_EQ(game->mode(), walk::WalkWorld::play);
    ASSERT_FALSE(box->IsShown());
    // If the hidden field still kept the focus, C would be swallowed and the completion would not
    // start.
    testing::press_key(h.f.system, 'C');
    h.ticks(1);
    EXPECT_TRUE(h.host->completion_started());
}

// The counterpart of the F4 test: the same key with the switch off neither builds the panel nor
// leaves play.
TEST(WalkEditorPanel, NeedsTheDeveloperSwitch)
{
    WalkPanelGame data;
    PanelsHost h("walk", false, data.maker());
    testing::press_key(h.f.system, panels_vk_f4);
    h.ticks(1);
    EXPECT_EQ(h.host->walk_rotations_box(), nullptr);
    EXPECT_EQ(dynamic_cast<walk::Walk*>(h.host->mini_game())->mode(), walk::WalkWorld::play);
}

}  // namespace
}  // namespace kovra::game::gui
