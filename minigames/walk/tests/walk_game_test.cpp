/*
 * Tests the whole walk game as make_walk builds it from a settings table and a set of services.
 * The fixture fills the table, points the graphics folder into a temporary directory and lets
 * tests steer by assigning the mouse position. From there the tests cover refusal of bad settings
 * and data files, the finish circle, switching between play and edit, and the developer display.
 * The last one replays a recorded editing session and compares the saved files with the built
 * ones. In play the persons come from the editor's paths, so edited paths take effect when play
 * mode is set again.
 */
#include "minigames/walk/walk.h"

#include "minigames/walk/make_walk.h"
#include "minigames/walk/walk_edit_script.h"

#include "minigames/testing/pictures.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kovra::walk {
namespace {

using P = math::Point2<float>;

// Reads in binary mode, so line ends arrive unchanged and files can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class WalkGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        // The folder does not hold any data files yet, so a game made from this table starts
        // without walls and enemy paths.
        table["w/@graphics_dir"] = (folder / "walk").string();
        table["w/hero_speed_params/@speed_max_abs"] = "100";
        table["w/hero_speed_params/@rotation_speed_abs"] = "4";
        table["w/enemy_speed_params/@speed_max_abs"] = "50";
        table["w/enemy/@turn_to_hero_radius"] = "80";
        table["w/enemy/@turn_to_hero_speed"] = "2";
        table["w/hero_start/@position"] = "100;200";
        table["w/hero_start/@angle"] = "1.5";
        table["w/hero_finish/@position"] = "400;200";
        table["w/hero_finish/@radius"] = "30";
        // The lambda reads the fixture's mouse at each call, so a test moves the mouse of a
        // running game just by assigning the member.
        services.mouse_position = [this] { return mouse; };
        services.settings_file = "mini_games.xml";
    }

    // make_walk returns an owner of the base type, so ownership is released and taken up again as
    // a Walk. When no game was made, the cast of a null pointer stays null, and tests can check
    // for that.
    std::unique_ptr<Walk> make()
    {
        auto made = make_walk(table, "w", services);
        return std::unique_ptr<Walk>(dynamic_cast<Walk*>(made.release()));
    }

    platform::testing::TempDir folder;
    corvel::XmlAttributesReader table;
    minigames::MiniGameServices services;
    math::Point2i mouse;
};

TEST_F(WalkGameTest, SettingsReadTheTableAndDefaultTheRest)
{
    table["w/hero_speed_params/@back_acceleration_abs"] = "7";
    const WalkSettings s(table, "w", nullptr);
    EXPECT_EQ(s.persons.hero_speed_params.speed_max_abs, 100.0f);
    EXPECT_EQ(s.persons.hero_speed_params.back_acceleration_abs, 7.0f);
    // This key is not in the table, so the value falls back to 0. A missing key is no error,
    // unlike a key with an unreadable value.
    EXPECT_EQ(s.persons.hero_speed_params.acceleration_abs, 0.0f);
    EXPECT_EQ(s.persons.enemy_speed_params.speed_max_abs, 50.0f);
    EXPECT_EQ(s.persons.turn_to_hero_radius, 80.0f);
    EXPECT_EQ(s.persons.hero_start_position, (P{100, 200}));
    EXPECT_EQ(s.persons.hero_start_angle, 1.5f);
    EXPECT_EQ(s.hero_finish_radius, 30.0f);
    EXPECT_EQ(s.hero_finish_animation_play_time, 0.0f);
    EXPECT_EQ(s.path("enemy"), (folder / "walk").string() + "/enemy");

    // Even a table without a single key gives settings: empty text, zero numbers and a position at
    // the origin.
    const WalkSettings empty(corvel::XmlAttributesReader{}, "w", nullptr);
    EXPECT_EQ(empty.graphics_dir(), "");
    EXPECT_EQ(empty.persons.hero_start_angle, 0.0f);
    EXPECT_EQ(empty.hero_finish_position, (P{0, 0}));
}

TEST_F(WalkGameTest, ABadValueMakesNoGameAndNamesTableAndKey)
{
    // The value is present but is not a number. That must stop the game from being made, and the
    // log must name the settings file given in the services as well as the key.
    table["w/enemy/@turn_to_hero_speed"] = "fast";
    kovra::testing::LogCapture log;
    EXPECT_EQ(make(), nullptr);
    EXPECT_NE(log.text().find("mini_games.xml"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("turn_to_hero_speed"), std::string::npos) << log.text();
}

TEST_F(WalkGameTest, DamagedDataFilesAreRefusedByName)
{
    for (const char* name : {"obstacles.dat", "enemies.dat"}) {
        // Each round has its own folder with one damaged file in it, so the refusal and the name
        // in the log can only stem from that file.
        platform::testing::TempDir here;
        table["w/@graphics_dir"] = (here / "walk").string();
        (void)here.write(std::string("walk/") + name, "kovra::io::Stream\x02 damaged");
        kovra::testing::LogCapture log;
        EXPECT_EQ(make(), nullptr) << name;
        EXPECT_NE(log.text().find(name), std::string::npos) << log.text();
    }
}

TEST_F(WalkGameTest, CompleteOnTheFinishCircleNotAHairBeyond)
{
    auto game = make();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->is_complete());
    struct Case {
        P at;
        bool complete;
    };
    // The circle has its centre at (400, 200) and a radius of 30, and its edge counts as inside.
    // (430, 200) is exactly 30 away; the next larger float is not inside, nor is (430, 201), with
    // 900 + 1 = 901 against 30 * 30 = 900.
    for (const Case& c : {Case{{430, 200}, true}, Case{{400, 170}, true}, Case{{400, 200}, true},
                          Case{{std::nextafter(430.0f, 500.0f), 200}, false}, Case{{430, 201}, false}}) {
        // No update() is needed after moving the hero, because is_complete() works from its
        // present position.
        game->hero()->set_position(c.at);
        EXPECT_EQ(game->is_complete(), c.complete) << c.at.x() << "," << c.at.y();
    }
}

// Not complete without a hero: a game that could not be made never counts as won.
TEST_F(WalkGameTest, NeverCompleteWithoutSettingsOrHero)
{
    Walk game;
    kovra::testing::LogCapture log;
    EXPECT_FALSE(game.is_complete());
    // These are settings of the base type and not WalkSettings, so create() cannot set up the game
    // and it stays not ready.
    game.create(std::make_shared<corvel::MiniGameSettingsBase>());
    EXPECT_FALSE(game.ready());
    EXPECT_FALSE(game.is_complete());
    // A game that is not ready must still accept updates and input; returning from these three
    // calls is all that is checked.
    game.update(0.1f);
    game.lbutton_down();
    game.lbutton_up();
}

TEST_F(WalkGameTest, HeroFollowsTheHeldButtonAndPostsActivity)
{
    int actions = 0;
    // Has to be set before make(), which hands the services to the game.
    services.action_23 = [&actions] { ++actions; };
    auto game = make();
    ASSERT_NE(game, nullptr);
    mouse = {400, 200};
    game->lbutton_down();
    // The hero stands 300 pixels from the finish, so 270 from its circle, which takes 2.7 seconds
    // at 100 pixels a second. The 40 updates give it 4 seconds, and each one with the button held
    // posts an action, even after arrival.
    for (int i = 0; i < 40; ++i)
        game->update(0.1f);
    EXPECT_TRUE(game->is_complete());
    EXPECT_EQ(actions, 40);
    game->lbutton_up();
}

TEST_F(WalkGameTest, PlayModeRestartsFromTheEditorsPaths)
{
    auto game = make();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->persons().size(), 1u);  // no paths: only the hero

    game->set_mode(Walk::edit);
    game->toggle_editor_mode();
    EXPECT_EQ(game->editor().mode(), WalkEditor::enemies);
    mouse = {50, 50};
    // There is no update between press and release, so the press alone must set the marker from
    // which the right click then grows the path.
    game->lbutton_down();
    game->lbutton_up();
    mouse = {150, 50};
    game->rbutton_down();
    game->rbutton_up();
    EXPECT_EQ(game->hero()->position(), (P{100, 200}));  // held at the start while editing
    EXPECT_EQ(game->persons().size(), 1u);               // enemies change on the next play only
    game->set_mode(Walk::play);
    // The hero comes first in the list and the enemies follow, each starting on the first point of
    // its path.
    ASSERT_EQ(game->persons().size(), 2u);
    EXPECT_EQ(game->persons()[1]->position(), (P{50, 50}));

    game->hero()->set_position({300, 300});
    game->set_mode(Walk::play);  // again while playing: back to the start
    EXPECT_EQ(game->hero()->position(), (P{100, 200}));
    EXPECT_FLOAT_EQ(game->hero()->angle(), 1.5f);
}

// With the developer switch: walls white or green by sight, path points as red squares joined by
// red arrows, a closed path's way back in dark red, the editor's marker in blue.
TEST_F(WalkGameTest, DeveloperDisplayMarksWallsPathsAndMarker)
{
    corvel::ConfigStore& store = corvel::application_config();
    // The store is shared by all code in the process, so the switch is set back to 0 after
    // drawing.
    store.set("debug/@cheating", std::string("1"));
    (void)store.load_values();
    auto game = make();
    ASSERT_NE(game, nullptr);
    game->collisions().add_segment({{{100, 100}, {300, 100}}, true});
    game->collisions().add_segment({{{100, 400}, {300, 400}}, false});
    auto loop = std::make_shared<WalkEnemyPath>();
    loop->points = {{{500, 100}, {}}, {{700, 100}, {}}};
    loop->closed = true;
    auto lonely = std::make_shared<WalkEnemyPath>();
    lonely->points = {{{500, 500}, {}}};
    lonely->closed = true;  // one point: no way back to draw
    game->editor().paths() = {loop, lonely};
    game->set_mode(Walk::edit);
    // The editor is still in its first mode, where a left click away from any wall end places the
    // marker that is looked for at (50, 50).
    mouse = {50, 50};
    game->lbutton_down();
    game->lbutton_up();

    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(800, 600);
    Tulo::Graphics g(&picture);
    game->draw(&g);
    store.set("debug/@cheating", std::string("0"));
    (void)store.load_values();

    // A value of 0 means that nothing was painted. (498, 98) lies on the square around the point
    // (500, 100). At (600, 100) the way there and the way back share one line, and the dark red of
    // the way back is what shows. The lone point's square is hollow, so its centre at (500, 500)
    // would be painted only by a way back.
    const struct {
        int x, y;
        std::uint32_t argb;
    } cases[] = {
        {100, 100, 0xFFFFFFFF}, {200, 100, 0xFFFFFFFF}, {200, 400, 0xFF00FF00}, {498, 98, 0xFFFF0000},
        {600, 100, 0xFF9B0000}, {500, 500, 0x00000000}, {50, 50, 0xFF0000FF},  {600, 300, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minigames::testing::pixel(picture, c.x, c.y), c.argb) << c.x << "," << c.y;
}

TEST(WalkHeroFile, NumbersHaveEightFractionDigits)
{
    // Digits after the eighth are cut off, not rounded: the float nearest to 0.00000001 is
    // slightly smaller than that and gives all zeros. A negative zero loses its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {512.0f, "512.00000000"}, {384.5f, "384.50000000"},  {3.1415927f, "3.14159274"},
        {-0.25f, "-0.25000000"},  {3.0625f, "3.06250000"},   {-0.0f, "0.00000000"},
        {-12.5f, "-12.50000000"}, {0.00000001f, "0.00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hero_file_number(c.value), c.text) << c.value;
    EXPECT_EQ(hero_file_line({512.0f, 384.5f}, 3.1415927f),
              "position = \"512.00000000;384.50000000\" angle = \"3.14159274\"");
}

// The courtyard level's files are the recorded editing session replayed: the same bytes as the
// build's data, read back to the walls and paths drawn, and written again unchanged.
TEST_F(WalkGameTest, RecordedSessionMakesTheCourtyardFiles)
{
    std::ifstream session(KOVRA_MINIGAMES_SOURCE_DIR "/walk/tests/walk_courtyard.session");
    const std::string script(std::istreambuf_iterator<char>(session), {});
    // Without this check a session file that could not be read would replay as an empty script and
    // fail later with a less clear message.
    ASSERT_FALSE(script.empty());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());  // "hero.txt" goes to the current folder

    // The script needs the game, and the game needs a mouse source when it is made. The pointer
    // breaks this circle: the lambda holds a reference to it and reports (0, 0) until the script
    // exists.
    std::unique_ptr<WalkEditScript> run;
    services.mouse_position = [&run] { return run ? run->mouse() : math::Point2i{}; };
    auto game = make();
    ASSERT_NE(game, nullptr);
    run = std::make_unique<WalkEditScript>(*game);
    std::string error;
    const bool ran = run->run(script, error);
    // The old folder is restored before the script's result is asserted, so a failed replay does
    // not leave later tests in the temporary folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(ran) << error;

    const auto walls_file = folder / "walk/obstacles.dat";
    const auto paths_file = folder / "walk/enemies.dat";
    const std::string built = KOVRA_BUILD_DATA_DIR "/Gui/MiniGames/walk/";
    EXPECT_EQ(file_text(walls_file), file_text(built + "obstacles.dat"));
    EXPECT_EQ(file_text(paths_file), file_text(built + "enemies.dat"));
    EXPECT_EQ(file_text(folder / "hero.txt"), "Hero\nposition = \"100.00000000;200.00000000\" angle = \"1.50000000\"\n");

    // A second game made from the same table loads the files that the session has just saved, so
    // the checks below test reading as well.
    auto again = make();
    ASSERT_NE(again, nullptr);
    const auto& walls = again->collisions().segments();
    ASSERT_EQ(walls.size(), 7u);
    EXPECT_EQ(walls[4].segment, (math::Segment2<float>{{400, 60}, {400, 480}}));  // dragged back from 490
    EXPECT_EQ(std::count_if(walls.begin(), walls.end(), [](const WalkSegment& w) { return !w.blocks_sight; }), 1);
    auto& paths = again->editor().paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_FALSE(paths[0]->closed);
    EXPECT_EQ(paths[0]->points.size(), 3u);
    EXPECT_EQ(paths[0]->points[2].rotations.size(), 2u);
    EXPECT_TRUE(paths[1]->closed);
    EXPECT_EQ(paths[1]->points.size(), 4u);  // the stray point was deleted
    // The hero and one enemy for each of the two paths.
    EXPECT_EQ(again->persons().size(), 3u);

    const std::string walls_bytes = file_text(walls_file);
    const std::string paths_bytes = file_text(paths_file);
    // With the old files gone, a save that wrote nothing cannot pass by leaving them in place.
    // Walls are saved through the game and paths through the editor.
    std::filesystem::remove(walls_file);
    std::filesystem::remove(paths_file);
    ASSERT_TRUE(again->save_obstacles());
    ASSERT_TRUE(again->editor().save());
    EXPECT_EQ(file_text(walls_file), walls_bytes);
    EXPECT_EQ(file_text(paths_file), paths_bytes);
}

}  // namespace
}  // namespace kovra::walk
