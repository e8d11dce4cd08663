// What the object under the cursor does each frame: its cursor-pointing reactions and the
// cursor a light source asks for.

#include "base/config/config_store.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/testing/pixel_shape.h"
#include "logic/testing/titles_level.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using testing::solid;

// Scene with one 200 by 200 window over a plane of the same size, so the coordinates given to
// cursor_at can be read directly against the boxes given to add. The constructor loads the
// application configuration before it sets up the window and the plane.
class CursorScene : public ::testing::Test {
protected:
    CursorScene()
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        titles.level.game.windows() = make_windows(std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 200, 200)});
        titles.level.game.planes() = make_planes(std::vector<math::Point2i>{{200, 200}}, 200, 200);
    }
    std::shared_ptr<StaticObj> add(const std::string& name, math::Rect2f box, std::uint32_t level)
    {
        // The creator has a single shape slot, and an object picks its shape up while it is being
        // added. The slot must therefore be filled first: two calls to add with different boxes
        // give two objects with different shapes.
        titles.level.creator.shape = solid(box);
        auto obj = titles.add(name, name);
        // The level decides which of two overlapping objects is on top; the higher one wins.
        obj->set_position(Position(0, 0, {box.left(), box.top()}, level, 1));
        return obj;
    }
    // Two frames: the first enters the objects in the hit map, the second sees the cursor.
    cursor_type cursor_at(float x, float y)
    {
        titles.level.creator.cursor = math::Point2f(x, y);
        titles.level.game.update(0.01f);
        titles.level.game.update(0.01f);
        return static_cast<cursor_type>(titles.level.game.cursor_kind());
    }

    testing::TitlesLevel titles{{"cup"}, 1};
};

// The light source is attached to the presentation after the lamp was added and is changed between
// the checks, so each answer comes from its present settings. Unlit without a key gives turn_on.
TEST_F(CursorScene, ALightSourceAsksForTheCursorOfWhatAClickWouldDo)
{
    auto lamp = add("lamp", {10, 10, 50, 50}, 1);
    auto light = std::make_shared<presentation_data::LightSource>();
    titles.level.presentation("p_lamp").light_source = light;

    EXPECT_EQ(cursor_at(30, 30), cursor_type::turn_on);
    EXPECT_EQ(cursor_at(100, 100), cursor_type::usual);  // not under the cursor

    light->turn_on_obj_key = "fire";
    EXPECT_EQ(cursor_at(30, 30), cursor_type::usual);  // no match in the player's items
    lamp->set_lit(true);
    EXPECT_EQ(cursor_at(30, 30), cursor_type::usual);  // lit, and it cannot be turned off
    light->turn_off_available = true;
    EXPECT_EQ(cursor_at(30, 30), cursor_type::turn_off);
}

TEST_F(CursorScene, OnlyTheTopObjectRunsItsCursorPointingReactions)
{
    // Builds a cursor_pointing reaction that sets the given cursor, so the cursor seen in a frame
    // tells which object reacted.
    auto pointing = [](cursor_type type) {
        ObjReaction reaction;
        reaction.event_type = ObjEventType::cursor_pointing;
        reaction.action_type = ObjActionId::set_cursor_type;
        auto data = std::make_shared<ObjActionData_CursorType>();
        data->cursor_type = type;
        reaction.action_data = data;
        return reaction;
    };
    auto back = add("back", {0, 0, 100, 100}, 1);
    auto front = add("front", {20, 20, 60, 60}, 2);
    back->obj_data()->states[0].reactions = {pointing(cursor_type::attach)};
    front->obj_data()->states[0].reactions = {pointing(cursor_type::magnify)};

    // Both boxes cover (40, 40), where front on level 2 hides back on level 1. At (80, 80) back
    // alone is hit.
    EXPECT_EQ(cursor_at(40, 40), cursor_type::magnify);
    EXPECT_EQ(cursor_at(80, 80), cursor_type::attach);
}

TEST_F(CursorScene, ACompoundAsksToAttachTheItemItWaitsFor)
{
    CompoundObjData data;
    data.name = BasicStrDup<char>(std::string("clock"));
    // One step: the item hand goes in, and the clock then shows clock_hand.
    data.steps = {{BasicStrDup<char>(std::string("hand")), BasicStrDup<char>(std::string("clock_hand"))}};
    data.first_presentation_id = BasicStrDup<char>(std::string("clock_empty"));
    titles.level.presentation("clock_empty");
    titles.level.register_data(std::make_shared<CompoundObjData>(data));
    auto clock = std::make_shared<CompoundObj>();
    clock->set_name(data.name);
    clock->set_data(data);
    // The clock does not go through add, so its shape is set here, again before the object joins
    // the game.
    titles.level.creator.shape = solid({10, 10, 50, 50});
    titles.level.game.add_obj(clock);
    clock->set_position(Position(0, 0, {10, 10}, 1, 1));

    EXPECT_EQ(cursor_at(30, 30), cursor_type::usual);  // the player has no hand yet
    titles.level.creator.campaign.add_item(0, BasicStrDup<char>(std::string("hand")));
    EXPECT_EQ(cursor_at(30, 30), cursor_type::attach);
    EXPECT_EQ(cursor_at(100, 100), cursor_type::usual);
}

}  // namespace
}  // namespace kovra::game::logic
