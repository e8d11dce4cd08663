/*
 * Creates game objects from stored records and from descriptions of dynamic objects, and checks
 * their kind, place, owner, lock and enabled state. The fixture registers one data entry of each
 * kind and starts the level; the name in a record selects the entry, and the kind of the entry
 * selects the class. Objects made this way are added to the game. Later tests let the game create
 * its objects from the marking and follow them through frames, a task list and a changed marking.
 */
#include "logic/objects/obj_creation.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects/animated_obj.h"
#include "logic/objects_data/animated_obj_data.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/material_obj_fixture.h"
#include "logic/testing/tasks_list_stub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;

// A started level that knows one object of each kind.
class ObjCreationTest : public ::testing::Test {
protected:
    // The vase gets its name and its only presentation in one call, the cocoon needs a state and a
    // valid index to show anything, and the clock starts with its first presentation. The entries
    // are registered before the level starts.
    ObjCreationTest()
    {
        auto vase = std::make_shared<StaticObjData>();
        vase->set_presentation(pooled("vase"), pooled("vase"));
        auto cocoon = std::make_shared<AnimatedObjData>();
        cocoon->name = pooled("cocoon");
        AnimatedObjStateData state;
        state.presentation_name = pooled("cocoon_closed");
        cocoon->animated_states.states = {state};
        cocoon->animated_states.index = 0;
        auto clock = std::make_shared<CompoundObjData>();
        clock->name = pooled("clock");
        clock->first_presentation_id = pooled("clock_empty");
        clock->steps = {{pooled("hand"), pooled("clock_hand")}};
        auto chest = std::make_shared<DynamicObjData>();
        chest->name = pooled("chest");
        for (const auto& data : std::vector<std::shared_ptr<ObjData>>{vase, cocoon, clock, chest})
            level.register_data(data);
        level.start();
    }

    // Two different positions let a test tell whether the first one or the whole list was used.
    // The parent id is optional; without it the object stands by itself.
    static ObjCreationData record(const char* name, std::string parent_id = {})
    {
        return ObjCreationData(pooled(name), pooled("round_shadow"), {2, 3},
                               {Position(0, 0, {10, 20}, 4, 1), Position(0, 0, {30, 40}, 4, 1)}, std::move(parent_id),
                               true, 2);
    }

    // The name finds the registered data, while the id identifies this one object, which is what
    // parent ids and necessary actions refer to.
    static DynObjInfo chest_info()
    {
        DynObjInfo info;
        info.name = pooled("chest");
        info.id = "chest_id";
        info.states.resize(2);
        info.states[0].position = Position(0, 0, {50, 60}, 1, 1);
        info.states[1].position = Position(0, 0, {70, 80}, 1, 1);
        return info;
    }

    LevelGame level;
};

TEST_F(ObjCreationTest, MakesTheObjectOfTheDataKindPlacedAsTheRecordSays)
{
    const struct {
        const char* name;
        const std::type_info& type;
        const char* shown;
    } cases[] = {
        {"vase", typeid(StaticObj), "vase"},
        {"cocoon", typeid(AnimatedObj), "cocoon_closed"},
        {"clock", typeid(CompoundObj), "clock_empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjCreationData data = record(c.name);
        const auto obj = create_material_obj(level.game, data);
        ASSERT_TRUE(obj);
        const MaterialObj& made = *obj;
        // typeid on a reference to a polymorphic class gives the type of the object itself, so a
        // wrong subclass is noticed although the function returns a pointer to the base.
        EXPECT_STREQ(typeid(made).name(), c.type.name());
        EXPECT_EQ(obj->name.str(), c.name);
        // Without a parent only the first of the two positions is used and the list for an owner's
        // states stays empty. The full record is still kept as creation data.
        EXPECT_EQ(obj->position, data.positions[0]);
        EXPECT_EQ(obj->shadow_name.str(), "round_shadow");
        EXPECT_EQ(obj->shadow_shift, math::Vector2f(2, 3));
        EXPECT_TRUE(obj->lit);
        EXPECT_EQ(obj->creation_data(), data);
        EXPECT_TRUE(obj->owner().expired());
        EXPECT_TRUE(obj->state_positions().empty());
        EXPECT_EQ(obj->game(), &level.game);
        EXPECT_EQ(level.game.objects().back(), obj);
        EXPECT_EQ(obj->presentation_curr_name().str(), c.shown);
    }
}

TEST_F(ObjCreationTest, AParentIdSitsTheObjectOnThatDynamicObject)
{
    // The parent has to be in the game before the vase is made, because its id is looked up at
    // that moment.
    const auto chest = create_dyn_obj(level.game, chest_info());
    const ObjCreationData on_chest = record("vase", "chest_id");
    const auto vase = create_material_obj(level.game, on_chest);
    ASSERT_TRUE(vase);
    EXPECT_EQ(vase->owner().lock(), chest);
    EXPECT_EQ(vase->state_positions(), on_chest.positions);

    // An id that names no dynamic object keeps the positions without an owner.
    const auto lost = create_material_obj(level.game, record("vase", "nowhere"));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->owner().expired());
    EXPECT_EQ(lost->state_positions(), on_chest.positions);
}

TEST_F(ObjCreationTest, MakesNothingForUnknownOrDynamicData)
{
    kovra::testing::LogCapture log;
    // An unknown name is reported. The chest below is found but is of a kind this function does
    // not make, so it gives null without a report about the kind.
    EXPECT_FALSE(create_material_obj(level.game, record("unknown")));
    EXPECT_EQ(log.expectations("obj_data"), 1);
    EXPECT_FALSE(create_material_obj(level.game, record("chest")));  // dynamic objects come from descriptions
    EXPECT_EQ(log.expectations("kind"), 0);
    EXPECT_TRUE(level.game.objects().empty());
}

// A key counts only if the description is marked locked, so the open case drops chest_key. A
// mini-game locks the object by itself, but only if both its type and its id are given.
TEST_F(ObjCreationTest, ADynamicObjectIsLockedByItsKeyOrItsMiniGame)
{
    const struct {
        const char* what;
        bool locked;
        const char* key;
        const char* mini_game_type;
        const char* mini_game_id;
        bool expect_locked;
        const char* expect_key;
        const char* expect_mini_game;
    } cases[] = {
        {"open", false, "chest_key", "", "", false, "", ""},
        {"key", true, "chest_key", "", "", true, "chest_key", ""},
        {"mini-game, not marked locked", false, "", "pick_lock", "lock_3", true, "", "pick_lock"},
        {"half a mini-game", false, "", "pick_lock", "", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DynObjInfo info = chest_info();
        info.locked = c.locked;
        info.key_name = c.key;
        info.mini_game_type = c.mini_game_type;
        info.mini_game_id = c.mini_game_id;
        // The level is shared by the cases, so chests with the same id pile up in it. The checks
        // therefore use the returned pointer and the last object in the game.
        const auto chest = create_dyn_obj(level.game, info);
        ASSERT_TRUE(chest);
        EXPECT_EQ(chest->name.str(), "chest");
        EXPECT_EQ(chest->id(), "chest_id");
        EXPECT_EQ(chest->states(), info.states);
        EXPECT_EQ(chest->position, info.states[0].position);
        EXPECT_EQ(chest->state().locked, c.expect_locked);
        EXPECT_EQ(chest->key_name(), c.expect_key);
        EXPECT_EQ(chest->mini_game_type(), c.expect_mini_game);
        EXPECT_EQ(level.game.objects().back(), chest);
    }
}

// Elements that are crossed off by hand.
class OneElementList final : public TasksListStub {
public:
    OneElementList() : TasksListStub(TaskListType::titles) {}
    std::uint32_t size() const override { return 1; }
    // The one element is needed until it has been crossed off, and the needed number then falls
    // from 1 to 0.
    std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    void save(io::OStream&) const override {}
    void load(io::IStream&) override {}
    void take() { (void)cross_off(0); }
};

TEST_F(ObjCreationTest, TheGameMakesTheMarkingsDynamicObjectsAndHoldsBackTheNecessaryOne)
{
    DynObjInfo box = chest_info();
    box.id = "box_id";
    level.game.marking().dyn_obj_infos() = {chest_info(), box};
    // The task generated with the objects carries the play parameters' necessary action.
    level.game.play_params().necessary_action = {"t_open_chest", "chest_id"};
    level.game.create_level_objs();
    auto tasks = std::make_shared<OneElementList>();
    tasks->set_necessary_action({"t_open_chest", "chest_id"});
    level.game.set_tasks_list(tasks);
    ASSERT_EQ(level.game.objects().size(), 2u);
    const auto chest = std::dynamic_pointer_cast<DynamicObj>(level.game.objects()[0]);
    const auto other = std::dynamic_pointer_cast<DynamicObj>(level.game.objects()[1]);
    ASSERT_TRUE(chest && other);
    EXPECT_EQ(chest->id(), "chest_id");
    // The two descriptions differ only in their id, so the disabled state can come only from the
    // match with the necessary action.
    EXPECT_FALSE(chest->state().enable);
    EXPECT_TRUE(other->state().enable);

    level.creator.posted.clear();
    // A frame with the element still open must not release the chest.
    level.game.update(0.1f);
    EXPECT_FALSE(chest->state().enable);
    tasks->take();
    // Two frames run after the last element was taken: the chest must be enabled by then, and the
    // count of one below shows that the second frame does not announce it again.
    level.game.update(0.1f);
    level.game.update(0.1f);
    EXPECT_TRUE(chest->state().enable);
    const std::vector<GameActionId> ids = level.posted_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), GameActionId::dyn_obj_enabled), 1);

    // Entering a new state clears the necessary action.
    chest->on_click();
    EXPECT_FALSE(tasks->necessary_action().present());
}

// After a marking_changed action each description is matched to an existing object by id, and that
// object takes over the new states.
TEST_F(ObjCreationTest, AChangedMarkingGivesTheDynamicObjectsTheirNewStates)
{
    level.game.marking().dyn_obj_infos() = {chest_info()};
    level.game.create_level_objs();
    DynObjInfo changed = chest_info();
    // The chest is in state 0, so moving this state from (50, 60) to (55, 66) must also move the
    // object itself, not just its stored list.
    changed.states[0].position = Position(0, 0, {55, 66}, 1, 1);
    DynObjInfo missing = chest_info();
    // No object has this id. The description is reported once, and the one before it is still
    // applied.
    missing.id = "gone";
    level.game.marking().dyn_obj_infos() = {changed, missing};

    kovra::testing::LogCapture log;
    GameAction marking_changed(GameActionId::marking_changed);
    level.bus.send(marking_changed);
    const auto chest = std::dynamic_pointer_cast<DynamicObj>(level.game.objects()[0]);
    EXPECT_EQ(chest->states(), changed.states);
    EXPECT_EQ(chest->position, changed.states[0].position);
    EXPECT_EQ(log.expectations("dyn_obj_"), 1);
}

}  // namespace
}  // namespace kovra::game::logic
