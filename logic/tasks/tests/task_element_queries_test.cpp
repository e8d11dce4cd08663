/*
 * Tests the queries that ask a level's objects about task elements: whether an object is complete,
 * whether it serves a compound, which objects and picture belong to an element, and the take
 * cheat. Each test builds its own QueriesLevel, adds objects to it, then calls the queries and
 * compares results, captured log reports or posted actions. The titles list goes through the
 * general entry points such as objs_for_task_element, and the last test gives those a list whose
 * type and class disagree.
 */
#include "logic/tasks/task_element_queries.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/material_obj_fixture.h"
#include "logic/testing/tasks_list_stub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

struct QueriesLevel {
    QueriesLevel() { level.start(); }

    // An object of its own data, showing one presentation.
    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& presentation, bool item = false,
                                   std::vector<ObjReaction> reactions = {})
    {
        // The presentation and the data are registered before the object joins the game. No data
        // is set on the object itself; the shared name is what links the two.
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
    // An object showing a presentation that carries the title key.
    std::shared_ptr<StaticObj> add_titled(const std::string& name, const std::string& title)
    {
        auto obj = add(name, "p_" + name);
        // Asks for the presentation again by name to set its key. add has already registered it,
        // so the name must be built the same way, p_cup1 for cup1.
        level.presentation(("p_" + name).c_str()).title_key = pooled(title);
        return obj;
    }
    // Turns the named presentation into a compound of that many parts. The tests call it before
    // adding the object that shows it, and add then reuses the same presentation.
    void make_compound(const std::string& presentation, std::size_t parts)
    {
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
    // A reference into the object's own stats, so each assignment below changes what
    // obj_is_complete sees.
    std::vector<bool>& parts = vase->presentation_curr_stats().compound_parts_stats;
    ASSERT_EQ(parts.size(), 3u);
    // The gap sits in the middle, so a check of only the first or last part would not notice it.
    parts = {true, false, true};
    EXPECT_FALSE(obj_is_complete(*vase));
    parts = {true, true, true};
    EXPECT_TRUE(obj_is_complete(*vase));

    kovra::testing::LogCapture log;
    parts = {true, true};  // stats of another shape than the presentation's parts
    EXPECT_FALSE(obj_is_complete(*vase));
    EXPECT_EQ(log.expectations("obj.presentation_curr_stats().compound_parts_stats.size() == "
                               "presentation_data->compound_out_data.parts.size()"),
              1);
}

// The object is added by hand, without data or a presentation, so the lookup by its presentation
// name finds nothing: the answer is still true, with one report.
TEST(TaskElementQueries, AnObjectWithoutPresentationDataCountsAsComplete)
{
    QueriesLevel q;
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
    // Steps are awaited in order: with none done, only hand is next. spoon is in no step and is
    // not an item either.
    data.steps = {{pooled("hand"), pooled("clock_hand")}, {pooled("face"), pooled("clock_face")}};
    clock->set_name(data.name);
    clock->set_data(data);
    q.level.game.add_obj(clock);

    EXPECT_TRUE(is_compound_part_obj(*hand));
    EXPECT_FALSE(is_compound_part_obj(*face));   // awaited second
    EXPECT_FALSE(is_compound_part_obj(*spoon));  // not an item

    // lid is neither an item nor named by a step; its click reaction with compound_set_part is
    // enough on its own.
    ObjReaction installs_a_part;
    installs_a_part.event_type = ObjEventType::click;
    installs_a_part.action_type = ObjActionId::compound_set_part;
    auto lid = q.add("lid", "lid_p", false, {installs_a_part});
    EXPECT_TRUE(is_compound_part_obj(*lid));
}

TEST(TaskElementQueries, TitlesElementsFindTheirObjectsAndPictures)
{
    QueriesLevel q;
    auto cup1 = q.add_titled("cup1", "cup");
    q.add_titled("key1", "key");
    auto cup2 = q.add_titled("cup2", "cup");
    TasksListTitles list;
    list.add_title("cup");
    list.add_title("lamp");

    // key1 stands between the two cups in the level and must be left out, while the cups keep
    // their order.
    const TasksList::MaterialObjs cups = objs_for_task_element(q.level.game, list, 0, true);
    EXPECT_EQ(cups, (TasksList::MaterialObjs{cup1, cup2}));
    EXPECT_EQ(presentation_for_task_element(q.level.game, list, 0).str(), "p_cup1");

    kovra::testing::LogCapture log;
    EXPECT_TRUE(objs_for_task_element(q.level.game, list, 1, true).empty());
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 1"), 1);
    // Without check_completeness the same empty answer adds no report, so the running count stays
    // at 1.
    EXPECT_TRUE(objs_for_task_element(q.level.game, list, 1, false).empty());
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 1"), 1);
    EXPECT_TRUE(presentation_for_task_element(q.level.game, list, 1).empty());
}

TEST(TaskElementQueries, TheTakeCheatSkipsAnIncompleteCompound)
{
    QueriesLevel q;
    q.make_compound("p_vase", 2);
    auto vase = q.add_titled("vase", "vase");
    TasksListTitles list;
    list.add_title("vase");
    // Drops whatever the setup posted, so the checks below see only the actions of the take.
    q.level.creator.posted.clear();

    kovra::testing::LogCapture log;
    take_obj_for_task_element(q.level.game, list, 0);
    EXPECT_EQ(log.expectations("Не найден объект в необходимом состоянии с title_key = vase"), 1);
    EXPECT_TRUE(q.level.posted_ids().empty());

    vase->presentation_curr_stats().compound_parts_stats = {true, true};
    take_obj_for_task_element(q.level.game, list, 0);
    EXPECT_EQ(q.level.posted_ids(), (std::vector<GameActionId>{GameActionId::before_take_obj, GameActionId::take_obj}));  // asked, then taken
}

// A list whose type word names a kind it is not.
class Impostor final : public TasksListStub {
public:
    explicit Impostor(TaskListType type) : TasksListStub(type) {}
    std::uint32_t size() const override { return 1; }
    std::uint32_t num_needed(std::uint32_t) const override { return 1; }
    void save(io::OStream&) const override {}
    void load(io::IStream&) override {}
};

// The type word selects the kind, and a dynamic_cast then has to confirm it, which fails for an
// Impostor: both queries must answer empty and report the cast.
TEST(TaskElementQueries, AListOfAnotherClassThanItsTypeIsReported)
{
    QueriesLevel q;
    q.add_titled("cup1", "cup");
    const struct {
        TaskListType type;
        const char* check;  // empty: the kind is not asked
    } cases[] = {
        {TaskListType::titles, "dynamic_cast<const TasksListTitles*>(&task_list)"},
        {TaskListType::differences, "dynamic_cast<const TasksListDifferences*>(&task_list)"},
        {TaskListType::images, "dynamic_cast<const TasksListImages*>(&task_list)"},
        {TaskListType::groups, "dynamic_cast<const TasksListGroups*>(&task_list)"},
        {static_cast<TaskListType>(5), ""},
    };
    for (const auto& c : cases) {
        Impostor list(c.type);
        kovra::testing::LogCapture log;
        EXPECT_TRUE(objs_for_task_element(q.level.game, list, 0, true).empty()) << c.check;
        EXPECT_TRUE(presentation_for_task_element(q.level.game, list, 0).empty()) << c.check;
        // Two queries normally give two reports; differences gives one. Type 5 has an empty check
        // and must leave the log empty.
        if (*c.check)
            EXPECT_EQ(log.expectations(c.check), c.type == TaskListType::differences ? 1 : 2) << c.check;
        else
            EXPECT_EQ(log.text(), "");
    }
}

}  // namespace
}  // namespace kovra::game::logic
