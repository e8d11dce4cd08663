// The gears game driven as the host drives it: the loose gears' column, attaching and the
// places refused, the spreading rotation and its "connected" sound, completion, lifting, the
// edit mode and its dump, and settings that cannot make a game.
// 12 teeth of 20 pixels give r = 38.2 and R = 46.2; two such gears mesh from 84.4 to 92.4 apart.

#include "minigames/gears/gears.h"
#include "minigames/gears/make_gears.h"
#include "minigames/testing/fake_media.h"
#include "minigames/testing/xml_text.h"
#include "platform/testing/temp_dir.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace kovra::gears {
namespace {

using minigames::testing::FakeMedia;
using minigames::testing::table_from;

const std::string kConnected = "data//sound//game//gears//gears_connected";

struct Level {
    std::string points = "point0=\"100;300\" point1=\"188;300\" point2=\"276;300\"";
    std::string ends = "<start point=\"0\" gear=\"0\" speed=\"1.2\"/><finish point=\"2\" gear=\"0\"/>";
    std::string loose12 = "1";
    std::string loose18 = "0";

    [[nodiscard]] std::string xml() const
    {
        return "<t><g gears_images_dir=\"img\" game_field_border=\"img/border\">"
               "<gear_attach distance=\"30\" initial_speed=\"0.5\" speed_max=\"4\" acceleration=\"12\" back_acceleration=\"12\"/>"
               "<gear_shadow_shift free=\"10;14\" attached=\"4;5\"/>"
               "<gears alpha_min=\"120\"><tooth h=\"8\" l0=\"10\" l1=\"6\" d=\"10\"/>"
               "<gear0 image=\"g12\" n=\"12\" num=\"" + loose12 + "\"/><gear1 image=\"g18\" n=\"18\" num=\"" + loose18 + "\"/></gears>"
               "<game_field min=\"560;80\" max=\"940;640\"/><points " + points + "/><ends>" + ends + "</ends></g></t>";
    }
};

struct Rig {
    explicit Rig(const Level& level = {})
    {
        const auto table = table_from(level.xml());
        settings = std::make_shared<GearsSettings>(table, "g", [this] { return mouse; }, [this] { ++attached; });
        game = std::make_unique<Gears>(media.media());
        game->create(settings);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            game->update(0.02f);
    }
    // Presses on the point, drags in a few steps and lets go at `to`.
    void drag(math::Point2<float> from, math::Point2<float> to)
    {
        mouse = {static_cast<int>(std::lround(from.x())), static_cast<int>(std::lround(from.y()))};
        frames(1);
        game->lbutton_down();
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4.0f;
            mouse = {static_cast<int>(std::lround(from.x() + (to.x() - from.x()) * t)),
                     static_cast<int>(std::lround(from.y() + (to.y() - from.y()) * t))};
            frames(1);
        }
        game->lbutton_up();
    }
    [[nodiscard]] std::shared_ptr<Gear> gear(std::size_t i) const { return game->gears().at(i); }

    FakeMedia media;
    math::Point2i mouse;
    int attached = 0;
    std::shared_ptr<GearsSettings> settings;
    std::unique_ptr<Gears> game;
};

constexpr float kR12 = 46.197186f;

TEST(GearsGame, TheLooseGearsLieInAColumnLargestFirst)
{
    Level one;
    Rig single(one);
    ASSERT_TRUE(single.game->ready());
    ASSERT_EQ(single.game->gears().size(), 3u);
    EXPECT_FLOAT_EQ(single.gear(2)->position().x(), 750.0f);
    EXPECT_NEAR(single.gear(2)->position().y(), 80.0f + kR12, 1e-3f);
    EXPECT_EQ(single.gear(2)->state(), gear_free);
    EXPECT_EQ(single.gear(0)->state(), gear_attached);

    Level mixed;
    mixed.loose12 = "2";
    mixed.loose18 = "1";
    Rig column(mixed);
    ASSERT_EQ(column.game->gears().size(), 5u);
    EXPECT_EQ(column.gear(2)->type(), 1u);  // the 18 teeth first
    EXPECT_NEAR(column.gear(2)->position().y(), 80.0f + 65.29578f, 1e-3f);
    EXPECT_NEAR(column.gear(4)->position().y(), 640.0f - kR12, 1e-3f);
}

TEST(GearsGame, AChainFromStartToFinishCompletesTheGameAndConnectsOnce)
{
    Rig rig;
    EXPECT_FALSE(rig.game->is_complete());
    const auto loose = rig.gear(2);
    rig.drag(loose->position(), {188.0f, 300.0f});
    EXPECT_EQ(loose->state(), gear_attaching);
    EXPECT_EQ(rig.attached, 1);
    EXPECT_TRUE(rig.game->is_complete());  // while the gear still moves onto its axis
    rig.frames(100);
    EXPECT_EQ(loose->state(), gear_attached);
    EXPECT_TRUE(rig.game->is_driven(*loose));
    EXPECT_TRUE(rig.game->is_driven(*rig.gear(1)));
    // The finish gear (an idle train) was turned to fit during the approach and engaged silently;
    // the new gear engaged with the turning start gear once, with the sound.
    rig.frames(300);
    EXPECT_EQ(rig.media.count(kConnected), 1);
    const float start_before = rig.gear(0)->angle();
    const float middle_before = loose->angle();
    const float finish_before = rig.gear(1)->angle();
    rig.frames(1);
    const float turn = std::remainder(rig.gear(0)->angle() - start_before, 2.0f * pi);
    EXPECT_NEAR(turn, 1.2f * 0.02f, 1e-4f);
    EXPECT_NEAR(std::remainder(loose->angle() - middle_before, 2.0f * pi), -turn, 1e-4f);  // equal teeth: opposite
    EXPECT_NEAR(std::remainder(rig.gear(1)->angle() - finish_before, 2.0f * pi), turn, 1e-4f);
}

TEST(GearsGame, AGearReleasedWithItsShadowNearAFreeAxisAttaches)
{
    Rig rig;
    // The centre 34 pixels from the axis, the shadow (10, 14) further on 17 pixels from it.
    const auto loose = rig.gear(2);
    rig.drag(loose->position(), {168.0f, 272.0f});
    EXPECT_EQ(loose->state(), gear_attaching);
    rig.frames(100);
    EXPECT_FLOAT_EQ(loose->position().x(), 188.0f);
    EXPECT_FLOAT_EQ(loose->position().y(), 300.0f);
}

TEST(GearsGame, GearsAreNotAttachedWhereTheyWouldOverlapCoverAnAxisOrCloseARing)
{
    struct Case {
        const char* name;
        std::string points;
        math::Point2<float> drop;
        bool attaches;
    };
    // Start on point 0 at (100, 300); the finish far away on point 1.
    const Case cases[] = {
        {"meshing with the start gear", "point0=\"100;300\" point1=\"600;600\" point2=\"188;300\"", {188, 300}, true},
        {"deeper than a tooth into the start gear", "point0=\"100;300\" point1=\"600;600\" point2=\"170;300\"", {170, 300}, false},
        {"just beyond the meshing distance", "point0=\"100;300\" point1=\"600;600\" point2=\"184.4;300\"", {184, 300}, true},
        {"covering another free axis", "point0=\"100;300\" point1=\"600;600\" point2=\"300;300\" point3=\"330;300\"", {300, 300}, false},
        {"free and alone", "point0=\"100;300\" point1=\"600;600\" point2=\"300;300\"", {300, 300}, true},
        {"too far from the axis", "point0=\"100;300\" point1=\"600;600\" point2=\"300;300\"", {300, 340}, false},
    };
    for (const Case& c : cases) {
        Level level;
        level.points = c.points;
        level.ends = "<start point=\"0\" gear=\"0\" speed=\"1.2\"/><finish point=\"1\" gear=\"0\"/>";
        Rig rig(level);
        const auto loose = rig.gear(2);
        rig.drag(loose->position(), c.drop);
        EXPECT_EQ(loose->state() == gear_attaching, c.attaches) << c.name;
        EXPECT_EQ(rig.attached, c.attaches ? 1 : 0) << c.name;
        if (!c.attaches) {
            EXPECT_EQ(loose->state(), gear_free) << c.name;
            EXPECT_NEAR(loose->position().x(), c.drop.x(), 1.0f) << c.name;  // it stays where it was dropped
        }
    }
}

TEST(GearsGame, AGearThatWouldMeshWithTwoJoinedGearsIsRefused)
{
    // Point 3 is 88 pixels from both the start axis and point 1: a gear there would close a ring.
    Level level;
    level.points = "point0=\"100;300\" point1=\"188;300\" point2=\"600;600\" point3=\"144;223.7898\"";
    level.ends = "<start point=\"0\" gear=\"0\" speed=\"1.2\"/><finish point=\"2\" gear=\"0\"/>";
    level.loose12 = "2";
    Rig rig(level);
    const auto first = rig.gear(2);
    const auto second = rig.gear(3);
    rig.drag(second->position(), {144.0f, 223.79f});
    EXPECT_EQ(second->state(), gear_attaching);  // alone beside the start gear it may go there
    rig.frames(100);
    rig.drag(first->position(), {188.0f, 300.0f});
    EXPECT_EQ(first->state(), gear_free);  // start and point 3 are joined already
    EXPECT_EQ(rig.attached, 1);
}

TEST(GearsGame, WithoutLooseGearsTheGameIsCompleteOnlyWhenTheEndsMesh)
{
    for (const auto& [finish_x, complete] : {std::pair{"188", true}, std::pair{"200", false}}) {
        Level level;
        level.points = std::string("point0=\"100;300\" point1=\"") + finish_x + ";300\"";
        level.ends = "<start point=\"0\" gear=\"0\" speed=\"1.2\"/><finish point=\"1\" gear=\"0\"/>";
        level.loose12 = "0";
        Rig rig(level);
        ASSERT_EQ(rig.game->gears().size(), 2u);
        rig.frames(10);
        EXPECT_EQ(rig.game->is_complete(), complete) << finish_x;
    }
}

TEST(GearsGame, AStartSpeedOfZeroTurnsNothing)
{
    Level level;
    level.ends = "<start point=\"0\" gear=\"0\" speed=\"0\"/><finish point=\"2\" gear=\"0\"/>";
    Rig rig(level);
    const auto loose = rig.gear(2);
    rig.drag(loose->position(), {188.0f, 300.0f});
    rig.frames(200);
    EXPECT_EQ(loose->state(), gear_attached);
    EXPECT_FALSE(rig.game->is_driven(*loose));
    EXPECT_FALSE(rig.game->is_driven(*rig.gear(0)));
    const float before = rig.gear(0)->angle();
    rig.frames(50);
    EXPECT_EQ(rig.gear(0)->angle(), before);
    EXPECT_EQ(rig.media.count(kConnected), 0);
}

TEST(GearsGame, LiftingAGearOutOfARunningTrainStopsEverythingBeyondIt)
{
    Rig rig;
    const auto middle = rig.gear(2);
    rig.drag(middle->position(), {188.0f, 300.0f});
    rig.frames(300);
    ASSERT_TRUE(rig.game->is_driven(*rig.gear(1)));
    // Pressing the start or the finish gear lifts nothing.
    rig.mouse = {100, 300};
    rig.game->lbutton_down();
    rig.game->lbutton_up();
    EXPECT_EQ(rig.gear(0)->state(), gear_attached);

    rig.mouse = {188, 300};
    rig.game->lbutton_down();
    EXPECT_EQ(middle->state(), gear_lifting);
    EXPECT_TRUE(middle->is_caught());
    rig.frames(5);
    const float finish = rig.gear(1)->angle();
    rig.frames(50);
    EXPECT_EQ(rig.gear(1)->angle(), finish);
    EXPECT_EQ(middle->state(), gear_free);
    EXPECT_FALSE(rig.game->is_complete());
}

TEST(GearsGame, EditModeMovesTheAxesWithTheDroppedGears)
{
    Level level;
    level.points = "point0=\"100;300\" point1=\"188;300\" point2=\"276;300\" point3=\"400;500\"";
    Rig rig(level);
    rig.game->set_mode(1);
    const auto loose = rig.gear(2);
    rig.drag(loose->position(), {188.0f, 300.0f});
    rig.frames(100);
    // The press removed the free axes 1 and 3 (the ends stay), so the gear found nothing to
    // attach to and an axis was made under it, to which it attached.
    ASSERT_EQ(rig.game->axes().size(), 3u);
    EXPECT_EQ(loose->state(), gear_attached);
    EXPECT_FLOAT_EQ(rig.game->axes()[2].position.x(), 188.0f);
    // The finish point was renumbered when the last axis moved into a freed place.
    EXPECT_TRUE(rig.game->is_end_axis(1));
    EXPECT_TRUE(rig.game->is_complete());

    // Lifting the gear removes its axis at the same press.
    rig.mouse = {188, 300};
    rig.game->lbutton_down();
    EXPECT_EQ(rig.game->axes().size(), 2u);
    rig.game->lbutton_up();
}

TEST(GearsGame, TheDumpOfAnUntouchedLevelRepeatsItsPointsAndEnds)
{
    Level level;
    level.points = "point0=\"100;300\" point1=\"188.5;300\" point2=\"276.25;-12\"";
    level.ends = "<start point=\"0\" gear=\"0\" speed=\"1.25\"/><finish point=\"2\" gear=\"0\"/>";
    Rig rig(level);
    const platform::testing::TempDir folder;
    const std::string path = (folder / "gears_points.xml").string();
    ASSERT_TRUE(rig.game->dump_points(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "<points\n"
              "  point0 = \"100; 300\"\n"
              "  point1 = \"188.5; 300\"\n"
              "  point2 = \"276.25; -12\"\n"
              "/>\n"
              "\n"
              "<ends>\n"
              "  <start point=\"0\" gear=\"0\" speed = \"1.25\"/>\n"
              "  <finish point=\"2\" gear=\"0\"/>\n"
              "</ends>\n");
    EXPECT_FALSE(rig.game->dump_points((folder / "no/such/folder/gears_points.xml").string()));
}

TEST(GearsGame, SettingsThatNameNoPointOrGearTypeAreRefused)
{
    struct Case {
        const char* name;
        std::string ends;
    };
    const Case cases[] = {
        {"start point", "<start point=\"7\" gear=\"0\" speed=\"1\"/><finish point=\"2\" gear=\"0\"/>"},
        {"finish point", "<start point=\"0\" gear=\"0\" speed=\"1\"/><finish point=\"3\" gear=\"0\"/>"},
        {"start gear", "<start point=\"0\" gear=\"2\" speed=\"1\"/><finish point=\"2\" gear=\"0\"/>"},
        {"finish gear", "<start point=\"0\" gear=\"0\" speed=\"1\"/><finish point=\"2\" gear=\"5\"/>"},
        {"one axis for both", "<start point=\"1\" gear=\"0\" speed=\"1\"/><finish point=\"1\" gear=\"0\"/>"},
        {"a speed that is no number", "<start point=\"0\" gear=\"0\" speed=\"fast\"/><finish point=\"2\" gear=\"0\"/>"},
    };
    for (const Case& c : cases) {
        Level level;
        level.ends = c.ends;
        EXPECT_EQ(make_gears(table_from(level.xml()), "g", {}), nullptr) << c.name;
    }
    EXPECT_THROW(GearsSettings("/no/such/gears.xml", "g", nullptr, nullptr), std::runtime_error);

    // Settings that are fine but whose axis pictures are missing leave a game that does nothing.
    FakeMedia media;
    media.missing.insert("img/axis_busy");
    Gears game(media.media());
    game.create(std::make_shared<GearsSettings>(table_from(Level{}.xml()), "g", nullptr, nullptr));
    EXPECT_FALSE(game.ready());
    game.lbutton_down();
    game.update(0.02f);
    game.lbutton_up();
    EXPECT_FALSE(game.is_complete());
}

TEST(GearsGame, TheRotationSoundRunsFromCreateUntilTheGameIsDestroyed)
{
    FakeMedia media;
    {
        Gears game(media.media());
        game.create(std::make_shared<GearsSettings>(table_from(Level{}.xml()), "g", nullptr, nullptr));
        ASSERT_EQ(media.sounds, std::vector<std::string>{"data//sound//game//gears//gears_rotation"});
        EXPECT_TRUE(media.stopped.empty());
    }
    EXPECT_EQ(media.stopped, std::vector<int>{1});
}

TEST(GearsGame, TheToothOutlinesAreTracedOverTheGears)
{
    Rig rig;
    Tulo::MemoryImage plain(nullptr);
    plain.SetSize(400, 400);
    Tulo::Graphics g(&plain);
    rig.game->draw(&g);
    // Light pixels: the pictures here are grey, the outlines white.
    const auto count_white = [](Tulo::MemoryImage& image) {
        return std::count_if(image.GetBits(), image.GetBits() + 400 * 400, [](std::uint32_t p) {
            return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
        });
    };
    EXPECT_EQ(count_white(plain), 0);
    rig.game->toggle_outlines();
    EXPECT_TRUE(rig.game->outlines());
    Tulo::MemoryImage outlined(nullptr);
    outlined.SetSize(400, 400);
    Tulo::Graphics h(&outlined);
    rig.game->draw(&h);
    EXPECT_GT(count_white(outlined), 100);  // the teeth of the start and finish gears
}

}  // namespace
}  // namespace kovra::gears
