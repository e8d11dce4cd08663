/*
 * Plays the lock as the host would, with clicks and small time steps, and checks drums,
 * acceptance, notifications and reports. The fixture supplies pictures, texts, mouse position and
 * the count of notifications, while table_xml writes a settings table whose text key, radius and
 * drum count can be varied. Most cases build the game through its maker, so settings reading is
 * covered along the way. The last case tests the band geometry on its own, without a game.
 */
#include "minigames/combination_lock/combination_lock.h"
#include "minigames/combination_lock/combination_lock_maker.h"
#include "minigames/combination_lock/combination_lock_roller.h"
#include "minigames/combination_lock/drum_drawing.h"
#include "minigames/registry/mini_game_registry.h"
#include "minigames/testing/game_fixture.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace kovra::combination_lock {
namespace {

// Three drums 40 x 60 at x = 100, 150, 200 (y = 100); the combination "BCA" is set by one click
// on the first drum, two on the second and none on the third... of symbols "ABC", "ABC", "AXYZ".
const char* const texts =
    "<menu><lock>BCA<rollers><roller0>ABC</roller0><roller1>CAB</roller1><roller2>AXYZ</roller2></rollers></lock>"
    "<short>B<rollers><roller0>AB</roller0></rollers></short></menu>";

// The radius is passed as text so that a case can also supply one that is not a number. The
// rotation time of 0.2 and the opening's 0.5 seconds set the waits used in the cases below.
std::string table_xml(const std::string& folder, const std::string& key = "menu/lock", const std::string& radius = "40",
                      int rollers = 3)
{
    std::string xml = "<mini_games><lock graphics_dir=\"" + folder + "/lock\" lang_xml_path=\"" + key +
                      "\"><rollers image_fname=\"" + folder + "/lock/roller\" image_num_rows=\"4\" rotation_time=\"0.2\" radius=\"" +
                      radius + "\" symbol_ly_for_init_pos=\"30\" symbol_drawing_num_rows=\"16\">";
    for (int n = 0; n < rollers; ++n)
        xml += "<roller" + std::to_string(n) + " position=\"" + std::to_string(100 + 50 * n) + ";100\"/>";
    xml += "</rollers><complete_animation image_path=\"" + folder + "/lock/open\" play_time=\"0.5\" position=\"10;20\"/>";
    return xml + "</lock></mini_games>";
}

class LockGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table gives this picture 4 rows, so a frame is 240 / 4 = 60 tall and drum 0 covers y
        // 100 to 160.
        fixture.picture("lock/roller", 40, 240, 0xFF808080u);
        fixture.picture("lock/open", 50, 100, 0xFFFFFF00u);
        build(table_xml(fixture.folder()));
    }
    void build(const std::string& xml)
    {
        game = make_combination_lock(fixture.table(xml), "lock", fixture.services());
        ASSERT_TRUE(game);
        // lock points into game, so it has to be taken again whenever build replaces the game.
        lock = dynamic_cast<CombinationLock*>(game.get());
    }
    CombinationLockRoller& roller(int n) { return *lock->rollers()[static_cast<std::size_t>(n)]; }
    void click_roller(int n)
    {
        // The point lies 10 right of and 30 below the drum's top left corner: (110, 130) for drum
        // 0 and (210, 130) for drum 2.
        fixture.mouse = {110 + 50 * n, 130};
        game->lbutton_down();
        game->lbutton_up();
    }
    void run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest count, so 0.3 seconds makes 30 steps
        // even if the product falls just below 30.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            game->update(0.01f);
    }

    // Declared before game, so it is destroyed after it; the game was built from the fixture's
    // services.
    minigames::testing::GameFixture fixture{texts};
    std::unique_ptr<corvel::MiniGameBase> game;
    CombinationLock* lock = nullptr;
};

TEST_F(LockGame, EachClickMovesTheDrumOnByOneSymbolCyclically)
{
    ASSERT_EQ(lock->rollers().size(), 3u);
    EXPECT_EQ(roller(0).rect(), math::Rect2i(100, 100, 140, 160));
    // The drum starts at index 0 and has three symbols, so the third click wraps from 2 to 0.
    const int expected[] = {1, 2, 0, 1};
    for (const int shown : expected) {
        click_roller(0);
        EXPECT_EQ(roller(0).state(), CombinationLockRoller::turning);
        // 0.3 seconds outlasts the 0.2 second turn, so the drum is at rest again.
        run(0.3f);
        EXPECT_EQ(roller(0).state(), CombinationLockRoller::idle);
        EXPECT_EQ(roller(0).symbol_index(), shown);
    }
    EXPECT_EQ(fixture.actions_23, 4);
    EXPECT_EQ(roller(1).symbol_index(), 0);
}

TEST_F(LockGame, AClickOnATurningDrumQueuesNothingButIsStillNoticed)
{
    click_roller(1);
    // A quarter of the turn has passed, so the next two clicks meet a turning drum.
    run(0.05f);
    click_roller(1);
    click_roller(1);
    EXPECT_EQ(fixture.actions_23, 3);
    run(0.5f);
    // Queued clicks would have carried the drum past index 1 within the 0.5 seconds.
    EXPECT_EQ(roller(1).symbol_index(), 1);
    fixture.mouse = {145, 130};  // between two drums
    game->lbutton_down();
    EXPECT_EQ(fixture.actions_23, 3);
}

TEST_F(LockGame, TheDrumAngleAdvancesByOneStepPerTurn)
{
    const float rest = roller(0).rest_angle(0);
    const float step = 2.0f * std::asin(30.0f / 2.0f / 40.0f);
    EXPECT_FLOAT_EQ(roller(0).step(), step);
    click_roller(0);
    run(0.1f);
    // Half of the 0.2 seconds gives half a step. The tolerance covers the rounding of ten added
    // shares.
    EXPECT_NEAR(roller(0).angle(), rest + step / 2.0f, 1e-4f);
}

TEST_F(LockGame, CheckOpensTheLockOnlyWhenEveryDrumRestsOnItsCharacter)
{
    // The drums start on A, C and A against the wanted BCA, so the first one is still wrong.
    lock->check();
    EXPECT_FALSE(game->is_complete());
    click_roller(0);  // A -> B
    click_roller(1);  // C -> A
    run(0.3f);
    click_roller(1);  // A -> B ... one short
    run(0.3f);
    click_roller(1);  // B -> C
    EXPECT_TRUE(lock->rollers()[1]->state() == CombinationLockRoller::turning);
    // The second drum still holds the index of B during its last turn and is refused for turning
    // before symbols are compared.
    lock->check();  // right symbols once at rest, but a drum is turning
    EXPECT_FALSE(game->is_complete());
    run(0.3f);
    EXPECT_TRUE(lock->is_combination_set());
    lock->check();
    EXPECT_FALSE(game->is_complete());  // the opening plays first
    // The opening lasts 0.5 seconds: it is still playing after 0.3 and has ended after 0.6.
    run(0.3f);
    EXPECT_FALSE(game->is_complete());
    run(0.3f);
    EXPECT_TRUE(game->is_complete());
    const int noticed = fixture.actions_23;
    click_roller(2);
    EXPECT_EQ(fixture.actions_23, noticed);  // clicks are ignored once the lock is open
}

TEST_F(LockGame, TheHostsTestButtonRunsCheck)
{
    const auto& types = minigames::mini_game_types();
    // Looking the entry up by name covers the type table as well as the check itself.
    const auto entry = std::find_if(types.begin(), types.end(), [](const auto& t) { return t.name == "combination_lock"; });
    ASSERT_NE(entry, types.end());
    ASSERT_TRUE(entry->test);
    click_roller(0);
    // Three clicks take the second drum through A and B back to C, where it started, so the first
    // drum's click is the one that sets the combination.
    click_roller(1);
    run(0.3f);
    click_roller(1);
    run(0.3f);
    click_roller(1);
    run(0.3f);
    entry->test(*game, true);
    run(0.6f);
    EXPECT_TRUE(game->is_complete());
}

TEST_F(LockGame, ACombinationShorterThanTheDrumsNeverOpens)
{
    // The short text is "B" with symbols for one drum, while the table has positions for two.
    build(table_xml(fixture.folder(), "menu/short", "40", 2));
    // Moves the first drum from A to B so that it matches and the comparison goes on to the
    // second.
    click_roller(0);
    run(0.3f);
    // Capturing starts after the build, so reports made while the drums were constructed are not
    // counted.
    kovra::testing::LogCapture log;
    EXPECT_FALSE(lock->is_combination_set());
    // The index test runs before the length test, so the empty second drum is reported once and
    // ends the comparison.
    EXPECT_EQ(log.expectations("(UInt)char_index < roller_chars_.size()"), 1);  // the second drum has no symbols
}

TEST_F(LockGame, ADrumWithoutSymbolsShowsNothingAndIgnoresClicks)
{
    kovra::testing::LogCapture log;
    build(table_xml(fixture.folder(), "menu/missing"));
    // One report for each of the three drums, made in its constructor; capturing therefore starts
    // before the build.
    EXPECT_EQ(log.expectations("!str.empty()"), 3);
    EXPECT_EQ(roller(0).symbol_index(), -1);
    click_roller(0);
    run(0.3f);
    EXPECT_EQ(roller(0).symbol_index(), -1);
    // turn returns before it posts the notification when there are no symbols.
    EXPECT_EQ(fixture.actions_23, 0);
    lock->check();
    run(1.0f);
    EXPECT_FALSE(game->is_complete());
}

TEST_F(LockGame, ASymbolTallerThanTheDrumTurnsItByHalfATurn)
{
    kovra::testing::LogCapture log;
    build(table_xml(fixture.folder(), "menu/lock", "10"));
    // 30 / 2 / 10 is 1.5, held to 1; asin(1) is a quarter turn and doubling it gives pi.
    EXPECT_FLOAT_EQ(roller(0).step(), std::numbers::pi_v<float>);
    EXPECT_EQ(log.expectations("ly <= 2*m_roller_radius"), 3);  // once per drum
    click_roller(0);
    run(0.3f);
    // The step is worked out once in the constructor, so a later turn adds no report.
    EXPECT_EQ(log.expectations("ly <= 2*m_roller_radius"), 3);
}

TEST(LockTexts, TheSameSettingsServeEveryLanguage)
{
    const struct { const char* texts; std::u16string combination; std::u16string first_drum; } languages[] = {
        {"<menu><lock>KEY<rollers><roller0>ABK</roller0></rollers></lock></menu>", u"KEY", u"ABK"},
        // The Russian text file in Windows-1251, as the game reads it.
        {"<menu><lock>\xC4\xCE\xCC<rollers><roller0>\xC0\xC1\xC4</roller0></rollers></lock></menu>",
         u"ДОМ", u"АБД"},
    };
    // The settings table is the same in both rounds; the texts alone change, so symbols and
    // combination must come from them.
    for (const auto& language : languages) {
        minigames::testing::GameFixture fixture(language.texts);
        const auto game = make_combination_lock(fixture.table(table_xml(fixture.folder(), "menu/lock", "40", 1)), "lock",
                                                fixture.services());
        ASSERT_TRUE(game);
        const auto& lock = dynamic_cast<CombinationLock&>(*game);
        EXPECT_EQ(lock.combination(), language.combination);
        // A fatal assertion, because the next line indexes the first drum.
        ASSERT_EQ(lock.rollers().size(), 1u);
        EXPECT_EQ(lock.rollers()[0]->symbols(), language.first_drum);
    }
}

TEST(LockSettings, ADrumWithoutARadiusIsRefusedNamingTheFileAndKey)
{
    minigames::testing::GameFixture fixture;
    // "0" and "-3" convert and fail the test for a positive radius, while "wide" does not convert
    // at all. Both ways must end in a null game and a single mention of file and key.
    for (const char* radius : {"0", "-3", "wide"}) {
        SCOPED_TRACE(radius);
        const auto& table = fixture.table(table_xml(fixture.folder(), "menu/lock", radius));
        kovra::testing::LogCapture log;
        EXPECT_EQ(make_combination_lock(table, "lock", fixture.services()), nullptr);
        EXPECT_EQ(log.count(fixture.table_file()), 1) << log.text();
        EXPECT_EQ(log.count("lock/rollers/@radius"), 1) << log.text();
    }
}

TEST(DrumDrawing, BandsFollowTheDrumAndAreLimitedTo128)
{
    const math::Rect2i drum{0, 0, 40, 100};  // centre (20, 50)
    const float radius = 40.0f;
    const float half_turn = std::numbers::pi_v<float>;
    // A band has six vertices: 16 rows give 96 and 128 give 768. 500 is held to 128, and -2 to 0.
    const struct { int rows; std::size_t vertices; } counts[] = {{0, 0}, {1, 6}, {16, 96}, {128, 768}, {500, 768}, {-2, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(drum_triangles(20, 30, 1.0f, radius, c.rows, drum).size(), c.vertices) << c.rows;

    // A symbol at its rest angle lies centred on the drum's middle line, from x 10 to 30.
    const float rest = half_turn / 2.0f - (30.0f / radius) / 2.0f;
    const auto bands = drum_triangles(20, 30, rest, radius, 4, drum);
    ASSERT_EQ(bands.size(), 24u);
    // The picture is 20 wide around centre x 20, so it runs from 10 to 30; vertex 1 is the top
    // right corner.
    EXPECT_FLOAT_EQ(bands.front().x, 10.0f);
    EXPECT_FLOAT_EQ(bands[1].x, 30.0f);
    // Of the 24 vertices, index 22 is the last band's bottom right corner. Edges mirrored about y
    // = 50 add up to 100.
    EXPECT_NEAR(bands.front().y + bands[bands.size() - 2].y, 100.0f, 1e-3f);  // top and bottom edges mirror
    // cos(pi/2 - a) equals sin(a), so the top edge is at 50 - 40 sin(0.375), about 35.35.
    EXPECT_NEAR(bands.front().y, 50.0f - radius * std::sin(15.0f / radius), 1e-3f);
    EXPECT_FLOAT_EQ(bands.front().v, 0.0f);
    EXPECT_FLOAT_EQ(bands[bands.size() - 2].v, 1.0f);
}

}  // namespace
}  // namespace kovra::combination_lock
