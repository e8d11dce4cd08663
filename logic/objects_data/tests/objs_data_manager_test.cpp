/*
 * Tests lookups in the tables of objects, presentations, shadows and light sources, and the free
 * query functions that start from a single object. Such a query goes through the object's states
 * in order and looks their presentations up in the manager, so the expected answers depend on the
 * order of the states as well as on their content. The list functions filter the object table
 * instead. The first test pins down the loaded data on which the later tables of cases rest, and
 * log captures show which queries report a broken expectation.
 */
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/objs_data_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using Name = BasicStrDup<char>;

Name name(const char* text)
{
    return Name(std::string(text));
}

// A multiset leaves the order out of the comparison, which has its own test below, but still shows
// a record listed twice.
std::multiset<std::string> names_of(const ObjsDataManager::ObjDataList& list)
{
    std::multiset<std::string> names;
    for (const auto& record : list)
        names.insert(record->name.str());
    return names;
}

class ObjsDataManagerTest : public ::testing::Test {
protected:
    // The reference stays good after the local pointer is gone because the manager's table still
    // holds the record.
    const ObjData& record(const char* obj_name) const
    {
        const auto found = manager.obj_data(name(obj_name));
        EXPECT_TRUE(found) << obj_name;
        return *found;
    }

    // GoogleTest makes a new fixture object for each test, so the fixture function runs once per
    // test.
    ObjsDataManager manager = testing::static_objects_fixture();
};

TEST_F(ObjsDataManagerTest, FixtureHoldsTheObjectsAndPresentationsOfTheFile)
{
    EXPECT_EQ(names_of(manager.objs_data_list(false, false)),
              (std::multiset<std::string>{"barrel", "key", "vase", "lamp", "ghost"}));
    // These are barrel_closed, barrel_open, key, vase, vase_broken and lamp. The barrel and the
    // vase have two each, the key and the lamp one, and the ghost none.
    EXPECT_EQ(manager.data()->presentations.size(), 6u);
    EXPECT_TRUE(manager.presentation_exists(name("barrel_open")));
    // Objects and presentations have separate names, even though key, vase and lamp use the same
    // word for both.
    EXPECT_FALSE(manager.presentation_exists(name("barrel")));
    const auto lamp = manager.presentation_data(name("lamp"));
    ASSERT_TRUE(lamp && lamp->light_source);
    EXPECT_EQ(lamp->light_source->presentation_id, name("candle"));
    EXPECT_EQ(manager.objs_data_list(false, false).size(), 5u);
    EXPECT_EQ(record("lamp").presentations_names(), std::vector<Name>{name("lamp")});
}

TEST_F(ObjsDataManagerTest, RecordQueriesWalkThePresentationsInStateOrder)
{
    const struct {
        const char* obj;
        const char* first_name;
        const char* first_title;
        const char* takeable;  // id of the first takeable presentation, or null
        const char* takeable_title;
        int reports;  // expectation lines written by these queries
    } cases[] = {
        {"barrel", "barrel_closed", "t_barrel", "barrel_open", "t_barrel_open", 0},
        {"key", "key", "t_key", "key", "t_key", 0},
        {"vase", "vase", "", "vase", "", 1},  // the first takeable one has no title key
        {"lamp", "lamp", "t_lamp", "lamp", "t_lamp", 0},
        {"ghost", "", "", nullptr, "", 2},  // no presentations: reported by both first_... queries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj);
        const ObjData& obj = record(c.obj);
        // Made anew for each object, so that the count below does not include lines from the one
        // before.
        const kovra::testing::LogCapture log;
        EXPECT_EQ(first_presentation_name(manager, obj).str(), c.first_name);
        EXPECT_EQ(first_title_key(manager, obj), c.first_title);
        // The barrel's first presentation is not takeable, so the search goes on to barrel_open,
        // while the queries above stop at barrel_closed.
        const auto takeable = first_takeable_presentation_data(manager, obj);
        EXPECT_EQ(takeable ? takeable->id.str() : "(none)", c.takeable ? c.takeable : "(none)");
        EXPECT_EQ(has_takeable_presentation(manager, obj), c.takeable != nullptr);
        EXPECT_EQ(takeable_title_key(manager, obj), c.takeable_title);
        // For the vase first_title_key also returns an empty text, but without a report: an
        // untitled first presentation is accepted there, and only takeable_title_key expects a
        // title.
        EXPECT_EQ(log.count("EXPECT: "), c.reports) << log.text();
    }
    const kovra::testing::LogCapture log;
    (void)takeable_title_key(manager, record("vase"));
    (void)first_presentation_name(manager, record("ghost"));
    // Pins the exact wording, which the counts above do not look at.
    EXPECT_EQ(log.text(),
              "EXPECT: !presentation_data->title_key.empty()\nEXPECT: !presentations_names.empty()\n");
}

TEST_F(ObjsDataManagerTest, TitleKeyAndKeyQueriesFindTheFirstMatchingPresentation)
{
    const struct {
        const char* obj;
        const char* title_key;
        // An empty text means that no presentation fits. The key is compared for equality, so an
        // empty key finds the untitled "vase". "t_key" exists, but in another object, so the
        // barrel does not find it.
        const char* with_title;
    } titles[] = {
        {"barrel", "t_barrel_open", "barrel_open"}, {"barrel", "t_barrel", "barrel_closed"},
        {"vase", "t_vase_broken", "vase_broken"},   {"vase", "", "vase"},  // a presentation without title
        {"barrel", "t_key", ""},                    {"ghost", "t_barrel", ""},
    };
    for (const auto& c : titles) {
        SCOPED_TRACE(std::string(c.obj) + " / " + c.title_key);
        EXPECT_EQ(presentation_name_with_title_key(manager, record(c.obj), c.title_key).str(), c.with_title);
        // The first character tells whether a name is expected at all, so the yes-or-no form must
        // agree with the form that returns the name.
        EXPECT_EQ(has_presentation_with_title_key(manager, record(c.obj), c.title_key), *c.with_title != 0);
    }
    const struct {
        const char* obj;
        // A presentation fits when it has every key asked for; further keys do no harm. Both
        // barrel presentations have "wood" and the closed one comes first, while "wood" with
        // "open" fits only barrel_open. "metal" is in neither, so that pair finds nothing.
        KeysHolder keys;
        const char* with_keys;
    } keyed[] = {
        {"barrel", keys_of({"open"}), "barrel_open"},
        {"barrel", keys_of({"wood"}), "barrel_closed"},
        {"barrel", keys_of({"wood", "open"}), "barrel_open"},
        {"barrel", keys_of({}), "barrel_closed"},  // an empty set matches the first registered one
        {"barrel", keys_of({"open", "metal"}), ""},
        {"vase", keys_of({"glass"}), "vase_broken"},
        {"ghost", keys_of({}), ""},
    };
    for (const auto& c : keyed) {
        SCOPED_TRACE(c.obj);
        EXPECT_EQ(presentation_name_with_key(manager, record(c.obj), c.keys).str(), c.with_keys);
        EXPECT_EQ(has_presentation_with_key(manager, record(c.obj), c.keys), *c.with_keys != 0);
    }
}

TEST_F(ObjsDataManagerTest, PresentationsThatAreNotRegisteredCountOnlyForHasPresentation)
{
    StaticObjData obj;
    obj.name = name("half_known");
    // The first state names a presentation that is in no table, the second one that is registered.
    obj.states = {ObjDataState{name("nowhere"), {}}, ObjDataState{name("vase_broken"), {}}};
    EXPECT_TRUE(has_presentation(manager, obj, name("nowhere")));
    EXPECT_TRUE(has_presentation(manager, obj, name("vase_broken")));
    // "vase" is registered, but no state of this object names it; the answer rests on the states
    // alone.
    EXPECT_FALSE(has_presentation(manager, obj, name("vase")));
    // Returns the name from the first state without asking whether it is registered.
    EXPECT_EQ(first_presentation_name(manager, obj), name("nowhere"));
    // Looks up the first name only and gives null; it does not move on to vase_broken.
    EXPECT_EQ(first_presentation_data(manager, obj), nullptr);
    EXPECT_EQ(first_title_key(manager, obj), "");
    // This query and the two after it search on, so they pass over the unregistered name and reach
    // the second state.
    EXPECT_EQ(first_takeable_presentation_data(manager, obj)->id, name("vase_broken"));
    EXPECT_EQ(presentation_name_with_key(manager, obj, keys_of({})), name("vase_broken"));
    EXPECT_EQ(presentation_name_with_title_key(manager, obj, "t_vase_broken"), name("vase_broken"));
}

TEST_F(ObjsDataManagerTest, NameFormsAnswerLikeTheRecordFormsAndSilentlyForUnknownNames)
{
    // Spans the whole test, so the last check covers the known names as well as the unknown one.
    const kovra::testing::LogCapture log;
    EXPECT_TRUE(has_presentation(manager, name("barrel"), name("barrel_open")));
    EXPECT_EQ(first_presentation_name(manager, name("barrel")), name("barrel_closed"));
    EXPECT_EQ(first_presentation_data(manager, name("lamp"))->id, name("lamp"));
    EXPECT_EQ(first_title_key(manager, name("key")), "t_key");
    EXPECT_TRUE(has_takeable_presentation(manager, name("vase")));
    EXPECT_EQ(presentation_name_with_title_key(manager, name("vase"), "t_vase_broken"), name("vase_broken"));
    EXPECT_TRUE(has_presentation_with_title_key(manager, name("barrel"), "t_barrel"));
    EXPECT_EQ(presentation_name_with_key(manager, name("barrel"), keys_of({"open"})), name("barrel_open"));
    EXPECT_TRUE(has_presentation_with_key(manager, name("key"), keys_of({"metal"})));

    // An object that is not in the table gives false, null or an empty text and no report. That
    // differs from the ghost, which is in the table but has no presentations, and for which two of
    // the queries do write a line.
    const Name unknown = name("no_such_object");
    EXPECT_FALSE(has_presentation(manager, unknown, name("barrel_open")));
    EXPECT_TRUE(first_presentation_name(manager, unknown).empty());
    EXPECT_EQ(first_presentation_data(manager, unknown), nullptr);
    EXPECT_EQ(first_title_key(manager, unknown), "");
    EXPECT_FALSE(has_takeable_presentation(manager, unknown));
    EXPECT_TRUE(presentation_name_with_title_key(manager, unknown, "t_key").empty());
    EXPECT_FALSE(has_presentation_with_title_key(manager, unknown, "t_key"));
    // The empty key set would fit any registered presentation, but here there is no object whose
    // states could be searched.
    EXPECT_TRUE(presentation_name_with_key(manager, unknown, keys_of({})).empty());
    EXPECT_FALSE(has_presentation_with_key(manager, unknown, keys_of({})));
    EXPECT_EQ(log.text(), "");
}

TEST_F(ObjsDataManagerTest, ListsApplyTheirFilters)
{
    using Names = std::multiset<std::string>;
    const struct {
        const char* what;
        // Of the two flags passed, the first keeps only randomable objects, which leaves out the
        // vase and the ghost, and the second drops items, of which the key is the only one. They
        // work together with the other condition: the vase has the presentation asked for, yet
        // fails the first flag.
        ObjsDataManager::ObjDataList list;
        // In "with no keys" the ghost is missing because it has no presentation that could fit
        // even an empty set; the key is missing because it is an item.
        Names expected;
    } cases[] = {
        {"all", manager.objs_data_list(false, false), {"barrel", "key", "vase", "lamp", "ghost"}},
        {"randomable", manager.objs_data_list(true, false), {"barrel", "key", "lamp"}},
        {"no items", manager.objs_data_list(false, true), {"barrel", "vase", "lamp", "ghost"}},
        {"randomable, no items", manager.objs_data_list(true, true), {"barrel", "lamp"}},
        {"with presentation", manager.objs_data_with_presentation(name("lamp"), false, false), {"lamp"}},
        {"with presentation, randomable", manager.objs_data_with_presentation(name("vase"), true, false), {}},
        {"with keys", manager.objs_data_with_keys(keys_of({"wood"}), false, false), {"barrel"}},
        {"with no keys", manager.objs_data_with_keys(keys_of({}), false, true), {"barrel", "vase", "lamp"}},
        {"with title key", manager.objs_data_with_title_key("t_key", false, false), {"key"}},
        {"with title key, no items", manager.objs_data_with_title_key("t_key", false, true), {}},
        {"static kind", manager.objs_data_of_kind(ObjData::static_kind), {"barrel", "key", "vase", "lamp", "ghost"}},
        {"animated kind", manager.objs_data_of_kind(ObjData::animated_kind), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_of(c.list), c.expected) << c.what;
}

TEST_F(ObjsDataManagerTest, ListsFollowTheTableOrder)
{
    // Taken from the table itself instead of being written out, so the test holds whatever order
    // the table has.
    std::vector<Name> table_order;
    for (const auto& [key, record] : manager.data()->objs)
        if (record->randomable)
            table_order.push_back(key);
    std::vector<Name> listed;
    for (const auto& record : manager.objs_data_list(true, false))
        listed.push_back(record->name);
    // Compares table keys with record names, so it also requires each listed record to be stored
    // under its own name.
    EXPECT_EQ(listed, table_order);
}

TEST(ObjsDataManager, CopiesShareOneTableSet)
{
    ObjsDataManager first;
    // Copied while the tables are still empty; the entries below are added through the first
    // manager only.
    const ObjsDataManager copy = first;
    auto shadow = std::make_shared<ShadowData>();
    shadow->file_name = "barrel_open";
    // What is put in through one manager is found through the other, because a copy takes over the
    // tables themselves and not their contents. Copying therefore does not give a separate set to
    // change.
    first.data()->shadows[name("barrel_open")] = shadow;
    auto light = std::make_shared<LightSourcePresentationData>();
    first.data()->light_source_presentations[name("candle")] = light;

    EXPECT_TRUE(copy.shadow_exists(name("barrel_open")));
    EXPECT_EQ(copy.shadow_data(name("barrel_open")), shadow);
    EXPECT_EQ(copy.shadow_names(), std::vector<std::string>{"barrel_open"});
    EXPECT_EQ(copy.light_source_presentation_data(name("candle")), light);
    EXPECT_FALSE(copy.shadow_exists(name("lamp")));
    // A name that is not in a table gives null from the data lookups, false from the existence
    // checks and an empty title key.
    EXPECT_EQ(copy.shadow_data(name("lamp")), nullptr);
    EXPECT_EQ(copy.light_source_presentation_data(name("torch")), nullptr);
    EXPECT_EQ(copy.obj_data(name("barrel")), nullptr);
    EXPECT_FALSE(copy.obj_data_exists(name("barrel")));
    EXPECT_EQ(copy.title_key_of_presentation(name("barrel")), "");
}

TEST_F(ObjsDataManagerTest, TitleKeyOfPresentation)
{
    EXPECT_EQ(manager.title_key_of_presentation(name("barrel_closed")), "t_barrel");
    // An untitled presentation and, on the next line, an unknown one both give an empty text, so a
    // caller who must tell them apart has to ask presentation_exists.
    EXPECT_EQ(manager.title_key_of_presentation(name("vase")), "");
    EXPECT_EQ(manager.title_key_of_presentation(name("nowhere")), "");
}

}  // namespace
}  // namespace kovra::game::logic
