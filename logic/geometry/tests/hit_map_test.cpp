#include "logic/objects/hit_map.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/material_obj_fixture.h"
#include "logic/testing/pixel_shape.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::LevelGame;

using testing::PixelShape;
using testing::solid;

const math::Rect2f no_pixels{-1000, -1000, -999, -999};

struct Placement {
    std::int32_t plane = 0;
    std::uint32_t level = 0;
    std::uint8_t visible = 1;
    TakingRegionType region = take_by_image;
    std::uint32_t window = 0;
};

// A started game with one 800x600 window at the origin and two planes: plane 0 covers the
// screen, plane 1 is 200 wider and so sits 100 to the left of it.
class HitMapScene : public ::testing::Test {
protected:
    HitMapScene()
    {
        // An empty configuration: the search box keeps its default side of 5.
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        level.start();
        level.game.windows() = make_windows(std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 800, 600)});
        level.game.planes() = make_planes(std::vector<math::Point2i>{{800, 600}, {1000, 600}}, 800, 600);
    }

    std::shared_ptr<StaticObj> add(const std::string& name, std::shared_ptr<Shape> shape, Placement at)
    {
        auto data = std::make_shared<StaticObjData>();
        data->name = BasicStrDup<char>(name);
        level.presentation(name.c_str()).taking_region_type = at.region;
        data->states.push_back({BasicStrDup<char>(name), {}});
        level.register_data(data);
        level.creator.shape = std::move(shape);
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(BasicStrDup<char>(name));
        obj->set_position(Position(at.window, at.plane, {0, 0}, at.level, at.visible));
        level.game.add_obj(obj);
        names[obj.get()] = name;
        return obj;
    }

    void refresh() { hit_map.refresh(level.game.objs_data_manager().get(), level.game.objects()); }

    std::string name_of(const std::weak_ptr<MaterialObj>& found) const
    {
        const auto obj = found.lock();
        return obj ? names.at(obj.get()) : std::string();
    }
    std::string top(math::Point2f p) const { return name_of(hit_map.top_obj_at_point(level.game.windows(), level.game.planes(), level.game.objs_data_manager().get(), p)); }
    std::vector<std::string> near(math::Point2f p) const
    {
        std::vector<std::string> out;
        for (const auto& found : hit_map.objs_at_point(level.game.windows(), level.game.planes(), level.game.objs_data_manager().get(), p))
            out.push_back(name_of(found));
        return out;
    }

    LevelGame level;
    HitMap hit_map;
    std::map<const MaterialObj*, std::string> names;
};

TEST_F(HitMapScene, FindsTheFrontObjectUnderAndTheObjectsNearAPoint)
{
    add("back", solid({10, 10, 60, 60}), {.level = 1});
    add("front", solid({30, 30, 80, 80}), {.level = 2});
    add("vase", std::make_shared<PixelShape>(math::Rect2f{63, 45, 70, 55}, math::Rect2f{63, 45, 70, 55}, no_pixels),
        {.level = 3, .region = take_by_image_box});
    add("ghost", solid({100, 10, 140, 50}), {.level = 5, .visible = 0});
    // Taken by a 20x20 box around the centre of its 40x40 image; only its middle has pixels.
    level.presentation("rug").taking_box = math::Rect2i({0, 0}, 20, 20);
    add("rug", std::make_shared<PixelShape>(math::Rect2f{300, 300, 340, 340}, math::Rect2f{300, 300, 340, 340},
                                            math::Rect2f{315, 315, 325, 325}),
        {.region = take_by_box});
    add("cup", solid({180, 220, 219, 240}), {.level = 9});
    add("lamp", std::make_shared<PixelShape>(math::Rect2f{200, 200, 260, 260}, math::Rect2f{210, 210, 250, 250},
                                             math::Rect2f{220, 220, 240, 240}),
        {.plane = 1, .region = take_by_image_box});
    refresh();

    struct Case {
        math::Point2f point;
        std::string top;
        std::vector<std::string> near;
    };
    const Case cases[] = {
        {{40, 40}, "front", {"front"}},            // both under the point: the higher level
        {{20, 20}, "back", {"back"}},
        {{62, 50}, "front", {"vase", "front"}},    // back is near but behind front: dropped
        {{60, 20}, "", {"back"}},                  // the right edge of back's box is outside it
        {{120, 30}, "", {}},                       // ghost is not shown
        {{320, 320}, "rug", {"rug"}},
        {{332, 320}, "", {"rug"}},                 // its taking box reaches the search box
        {{335, 320}, "", {}},                      // inside its image but far from its taking box
        {{230, 230}, "lamp", {"lamp"}},            // plane 1 holds it 100 further right
        {{245, 212}, "", {"lamp"}},                // its visible box is near, no pixel
        {{221, 230}, "lamp", {"cup", "lamp"}},     // plane 0 first, then plane 1
        {{700, 500}, "", {}},
        {{900, 100}, "", {}},                      // outside every window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(top(c.point), c.top) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(near(c.point), c.near) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(HitMapScene, EqualLevelsGoToTheObjectVisitedFirst)
{
    add("tall", solid({10, 10, 50, 50}), {.level = 4});  // size class 64
    add("small", solid({20, 20, 40, 30}), {.level = 4}); // size class 16: visited first
    refresh();
    EXPECT_EQ(top({30, 25}), "small");
    EXPECT_EQ(near({30, 25}), std::vector<std::string>{"small"});
}

TEST_F(HitMapScene, PlaneSlotsAreVisitedFromTheFirstAndStopAtAHit)
{
    add("far", solid({100, 100, 150, 150}), {.plane = 1, .level = 0});
    add("over", solid({100, 100, 150, 150}), {.plane = 0, .level = 0});
    refresh();
    ASSERT_EQ(hit_map.layers().plane_count(0), 2u);
    // Plane 0 answers first; the query stops there, whatever the levels.
    EXPECT_EQ(near({120, 120}), std::vector<std::string>{"over"});
    EXPECT_EQ(top({120, 120}), "over");
}

TEST_F(HitMapScene, ScrollingThePlanesMovesNoStoredBox)
{
    const auto shape = solid({200, 200, 260, 260});
    auto lamp = add("lamp", shape, {.plane = 1});
    refresh();
    const auto record = hit_map.layers().entry_of(lamp.get())->record;
    const math::Rect2f stored = record->second.box;

    // The view draws the object where its plane went.
    level.game.planes()[1]->set_position({-150, 0});
    shape->move_by(-50, 0);
    refresh();
    EXPECT_EQ(hit_map.layers().entry_of(lamp.get())->record, record);
    EXPECT_EQ(record->second.box, stored);
    EXPECT_EQ(top({160, 230}), "lamp");
    EXPECT_EQ(top({250, 230}), "");
}

TEST_F(HitMapScene, RefreshFollowsObjectsThatMoveChangeOrLeave)
{
    const auto shape = solid({10, 10, 50, 50});
    auto box = add("box", shape, {});
    auto still = add("still", solid({400, 400, 440, 440}), {});
    refresh();
    const auto still_record = hit_map.layers().entry_of(still.get())->record;

    shape->move_by(100, 0);
    refresh();
    EXPECT_EQ(top({30, 30}), "");
    EXPECT_EQ(top({130, 30}), "box");
    EXPECT_EQ(hit_map.layers().entry_of(still.get())->record, still_record);

    // Hidden: kept in the map, never returned.
    box->position.set_flag(0);
    refresh();
    EXPECT_NE(hit_map.layers().entry_of(box.get()), nullptr);
    EXPECT_EQ(top({130, 30}), "");
    EXPECT_TRUE(near({130, 30}).empty());
    box->position.set_flag(1);

    // Its presentation is gone: no box any more, and reported.
    level.creator.manager->data()->presentations.erase(BasicStrDup<char>(std::string("box")));
    {
        kovra::testing::LogCapture log;
        refresh();
        EXPECT_GE(log.expectations("presentation_data"), 1);
    }
    EXPECT_EQ(hit_map.layers().entry_of(box.get()), nullptr);
    EXPECT_EQ(top({130, 30}), "");

    // The object leaves the game and is destroyed: its entry is passed over.
    EXPECT_EQ(top({420, 420}), "still");
    level.game.remove_obj(still.get());
    level.game.remove_marked_objs();
    still.reset();
    EXPECT_EQ(top({420, 420}), "");
}

TEST_F(HitMapScene, AnObjectShowingNoPictureIsNoMissingData)
{
    // An animated object shows no picture of its own while its animation plays: its presentation
    // name is empty then, and the map, refreshed and asked every frame, reports nothing missing.
    auto data = std::make_shared<StaticObjData>();
    data->name = BasicStrDup<char>(std::string("leaping"));
    data->states.push_back({BasicStrDup<char>(), {}});
    level.register_data(data);
    level.creator.shape = solid({10, 10, 50, 50});
    auto obj = std::make_shared<StaticObj>();
    obj->set_name(data->name);
    obj->set_position(Position(0, 0, {0, 0}, 0, 1));
    level.game.add_obj(obj);
    names[obj.get()] = "leaping";
    ASSERT_TRUE(obj->presentation_curr_name().empty());
    kovra::testing::LogCapture log;
    refresh();
    (void)near({30, 30});
    EXPECT_EQ(log.expectations("presentation_data"), 0);
}

TEST_F(HitMapScene, AnObjectThatLeftTheGameButLivesOnIsPassedOverQuietly)
{
    // A taken object lives on while its take effect plays; until the next reset its entry
    // stands where it lay, and the cursor may rest there every frame.
    auto taken = add("box", solid({10, 10, 50, 50}), {});
    refresh();
    EXPECT_EQ(top({30, 30}), "box");
    level.game.remove_obj(taken.get());
    level.game.remove_marked_objs();
    ASSERT_EQ(taken->game(), nullptr);
    kovra::testing::LogCapture log;
    EXPECT_EQ(top({30, 30}), "");
    EXPECT_TRUE(near({30, 30}).empty());
    EXPECT_EQ(log.text(), "");
}

TEST_F(HitMapScene, ObjectsWithoutAnAreaOrAPlaneAreNotEntered)
{
    struct Case {
        const char* name;
        std::shared_ptr<Shape> shape;
        Placement at;
    };
    level.presentation("mat").taking_box = math::Rect2i({0, 0}, 10, 10);
    level.presentation("mat_no_plane").taking_box = math::Rect2i({0, 0}, 10, 10);
    const Case cases[] = {
        {"flat", solid({10, 10, 50, 10}), {}},
        {"thin", solid({10, 10, 10, 50}), {}},
        {"shapeless", nullptr, {}},
        {"no_plane", solid({10, 10, 50, 50}), {.plane = -1}},
        {"mat_no_plane", nullptr, {.plane = -1, .region = take_by_box}},
    };
    std::vector<std::shared_ptr<StaticObj>> objs;
    for (const Case& c : cases)
        objs.push_back(add(c.name, c.shape, c.at));
    // A shapeless take-by-box object is placed around the plane origin.
    auto mat = add("mat", nullptr, {.region = take_by_box});
    refresh();
    for (std::size_t i = 0; i < objs.size(); ++i)
        EXPECT_EQ(hit_map.layers().entry_of(objs[i].get()), nullptr) << cases[i].name;
    const auto* entry = hit_map.layers().entry_of(mat.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record->second.box, math::Rect2f(-5, -5, 5, 5));
    kovra::testing::LogCapture log;
    EXPECT_EQ(near({2, 2}), std::vector<std::string>{"mat"});
    EXPECT_GE(log.expectations("obj_shape"), 1);
}

TEST_F(HitMapScene, SavedAsOneByteAndEmptiedOnLoad)
{
    add("box", solid({10, 10, 50, 50}), {});
    refresh();
    testing::BytesOut out;
    hit_map.save(out.stream());
    EXPECT_EQ(out.bytes(), std::string(1, '\0'));

    testing::BytesIn in(out.bytes());
    hit_map.load(in.stream());
    EXPECT_EQ(hit_map.layers().window_count(), 0u);
    EXPECT_EQ(top({30, 30}), "");
    refresh();  // the next refresh rebuilds it
    EXPECT_EQ(top({30, 30}), "box");

    hit_map.reset();
    EXPECT_EQ(hit_map.layers().window_count(), 0u);
}

TEST_F(HitMapScene, TheGamesUpdateRefreshesItsOwnMap)
{
    add("cup", solid({10, 10, 60, 60}), {.level = 1});
    const auto top_of_game = [this](math::Point2f p) {
        return name_of(level.game.hash_rangers_map().top_obj_at_point(level.game.windows(), level.game.planes(),
                                                                      level.game.objs_data_manager().get(), p));
    };
    EXPECT_EQ(top_of_game({20, 20}), "");
    level.game.update(0.01f);
    EXPECT_EQ(top_of_game({20, 20}), "cup");
}

}  // namespace
}  // namespace kovra::game::logic
