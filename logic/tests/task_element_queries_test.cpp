/*
 * Checks two questions asked about level objects: whether an object is complete, and whether it
 * can serve as a part of a compound. A fixture starts a level game and adds objects, each with its
 * own data and a single presentation. The tests then alter the installed-part flags, leave the
 * data out, or add a compound with ordered steps, and compare the answers and the logged
 * expectations.
 */
#include "logic/task_element_queries.h"

#include "base/testing/log_capture.h"
#include "logic/compound_obj.h"
#include "logic/obj_action_data_compound_set_part.h"
#include "logic/static_obj.h"
#include "logic/static_obj_data.h"
#include "logic/tests/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

BasicStrDup<char> pooled(const std::string& text) { return BasicStrDup<char>(text); }

// The level is started in the constructor, so objects can be added to a running game straight
// away.
struct QueriesLevel {
    QueriesLevel() { level.start(); }

    // An object of its own data, showing one presentation.
    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& presentation, bool item = false,
                                   std::vector<ObjReaction> reactions = {})
    {
        // Asking again for a presentation that make_compound has set up keeps its parts: the vase
        // still has three after add.
        level.presentation(presentation.c_str());
        auto data = std::make_shared<StaticObjData>();
        data->name = pooled(name);
        data->item = item;
        data->states.push_back({pooled(presentation), std::move(reactions)});
        level.register_data(data);
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(pooled(name));
        level.game.add_obj(obj);
        return obj;
    }
    void make_compound(const std::string& presentation, std::size_t parts)
    {
        // A reference to the level's own record, so the compound type and the part count take
        // effect for objects that show this presentation.
        PresentationData& p = level.presentation(presentation.c_str());
        p.out_type = out_compound;
        p.compound_out_data.parts.resize(parts);
    }

    testing::LevelGame level;
};

TEST(TaskElementQueries, ACompoundIsCompleteOnlyWithEveryPartInstalled)
{
    QueriesLevel q;
    q.make_compound("vase_parts", 3);
    auto vase = q.add("vase", "vase_parts");
    auto plain = q.add("cup", "cup_plain");

    EXPECT_TRUE(obj_is_complete(*plain));
    // A reference to the object's live flags; each assignment below changes what obj_is_complete
    // sees.
    std::vector<bool>& parts = vase->presentation_curr_stats().compound_parts_stats;
    ASSERT_EQ(parts.size(), 3u);
    parts = {true, false, true};
    EXPECT_FALSE(obj_is_complete(*vase));
    parts = {true, true, true};
    EXPECT_TRUE(obj_is_complete(*vase));

    kovra::testing::LogCapture log;
    parts = {true, true};  // stats of another shape than the presentation's parts
    // Both flags are true, yet the answer is false: with 2 flags for 3 parts the sizes disagree,
    // which is reported as a failed expectation.
    EXPECT_FALSE(obj_is_complete(*vase));
    EXPECT_EQ(log.expectations("obj.presentation_curr_stats().compound_parts_stats.size() == "
                               "presentation_data->compound_out_data.parts.size()"),
              1);
}

TEST(TaskElementQueries, AnObjectWithoutPresentationDataCountsAsComplete)
{
    QueriesLevel q;
    // Added with a name but without registered data, so its presentation cannot be looked up. The
    // query reports that and still answers true.
    auto obj = std::make_shared<StaticObj>();
    obj->set_name(pooled("ghost"));
    q.level.game.add_obj(obj);
    kovra::testing::LogCapture log;
    EXPECT_TRUE(obj_is_complete(*obj));
    EXPECT_EQ(log.expectations("obj.game()->objs_data_manager().presentation_exists(obj.presentation_curr_name())"), 1);
}

TEST(TaskElementQueries, AnItemServesACompoundOnlyAsItsNextAwaitedItem)
{
    QueriesLevel q;
    auto hand = q.add("hand", "hand_p", true);
    auto face = q.add("face", "face_p", true);
    auto spoon = q.add("spoon", "spoon_p", false);
    auto clock = std::make_shared<CompoundObj>();
    CompoundObjData data;
    data.name = pooled("clock");
    // The steps are ordered, and none is done yet, so the clock awaits the hand. The face is an
    // item of the same compound but its turn has not come.
    data.steps = {{pooled("hand"), pooled("clock_hand")}, {pooled("face"), pooled("clock_face")}};
    clock->set_name(data.name);
    clock->set_data(data);
    q.level.game.add_obj(clock);

    EXPECT_TRUE(is_compound_part_obj(*hand));
    EXPECT_FALSE(is_compound_part_obj(*face));   // awaited second
    EXPECT_FALSE(is_compound_part_obj(*spoon));  // not an item

    // The other way to qualify: a click reaction that sets a compound part. The lid is no item and
    // no step names it, yet it counts.
    ObjReaction installs_a_part;
    installs_a_part.event_type = ObjEventType::click;
    installs_a_part.action_type = ObjActionId::compound_set_part;
    auto lid = q.add("lid", "lid_p", false, {installs_a_part});
    EXPECT_TRUE(is_compound_part_obj(*lid));
}

}  // namespace
}  // namespace kovra::game::logic
