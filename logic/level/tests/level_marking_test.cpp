/*
 * Checks LevelMarking's lookups, level numbering and choice of working list on markings filled in
 * memory, without level files or a game. The small builders at the top make positions, states,
 * objects and places, so a test spells out only the values it is about. Several tests give the
 * described list and the working list different contents, which shows which of the two a method
 * reads.
 */
#include "logic/level/level_marking.h"

#include "base/testing/log_capture.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Window and point are fixed, since these tests vary only the plane and the level.
Position on_plane(std::int32_t plane, std::uint32_t level)
{
    return Position(0, plane, {1, 2}, level, 1);
}

// A place id of -1 makes a state that stands on no place.
DynObjStateInfo state_on(std::int32_t place_id, Position position = on_plane(0, 0))
{
    DynObjStateInfo state;
    state.place_id = place_id;
    state.position = position;
    return state;
}

DynObjInfo dyn_obj(const char* id, std::vector<DynObjStateInfo> states)
{
    DynObjInfo info;
    info.id = id;
    info.states = std::move(states);
    return info;
}

Place place_named(std::uint32_t id, const char* obj_name, Position position = on_plane(0, 0))
{
    Place place(id, position);
    place.set_obj_name(BasicStrDup<char>(obj_name));
    return place;
}

TEST(LevelMarking, FindPlaceByObjNameGivesTheLastAndReportsFurtherMatches)
{
    LevelMarking marking;
    // Of the three vases the first is accepted silently and the two after it are reported, each
    // replacing the result. The last one, id 3, is returned.
    marking.places() = {place_named(0, "vase"), place_named(1, "cup"), place_named(2, "vase"), place_named(3, "vase")};
    kovra::testing::LogCapture log;
    const auto found = marking.find_place_by_obj_name(BasicStrDup<char>("vase"));
    ASSERT_NE(found, marking.places().end());
    EXPECT_EQ(found->id(), 3u);
    EXPECT_EQ(log.expectations("res == it_end"), 2) << log.text();

    // Emptied so that the final check covers only the two lookups below: a single match and no
    // match both stay silent.
    log.clear();
    EXPECT_EQ(marking.find_place_by_obj_name(BasicStrDup<char>("cup"))->id(), 1u);
    EXPECT_EQ(marking.find_place_by_obj_name(BasicStrDup<char>("lamp")), marking.places().end());
    EXPECT_EQ(log.text(), "");
}

TEST(LevelMarking, PlaceIsBoundByTheDescriptionsStatesAndNamedByTheWorkingList)
{
    LevelMarking marking;
    // Place 4 is used by the chest's second state and the door's first. The working list has the
    // same shape but other ids and no bound states, so an answer of "chest_work" means: found in
    // the description, named by the working record at the same index.
    marking.xml_dyn_obj_infos() = {dyn_obj("chest", {state_on(-1), state_on(4)}), dyn_obj("door", {state_on(4), state_on(7)})};
    marking.dyn_obj_infos() = {dyn_obj("chest_work", {state_on(-1), state_on(-1)}), dyn_obj("door_work", {state_on(-1), state_on(-1)})};
    const struct {
        std::uint32_t place_id;
        const char* id;
        std::size_t state;
    } cases[] = {
        {4, "chest_work", 1},  // the first match in record order
        {7, "door_work", 1},
        {5, "", 0},
        {0xFFFFFFFFu, "", 0},  // a state's -1 never matches a place id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place_id);
        const auto ref = marking.find_dyn_obj_state_by_place(c.place_id);
        EXPECT_EQ(ref.id, c.id);
        // The state index means something only when a state was found, so it is not compared for
        // misses.
        if (*c.id) {
            EXPECT_EQ(ref.state_index, c.state);
        }
        EXPECT_EQ(marking.is_place_bound(c.place_id), *c.id != 0);
    }
    EXPECT_TRUE(marking.has_unbound_dyn_obj_state());
    // The description's list still has a chest state without a place, so a false result here shows
    // that the working list is the one examined.
    marking.dyn_obj_infos() = {dyn_obj("chest", {state_on(4)})};
    EXPECT_FALSE(marking.has_unbound_dyn_obj_state());
}

TEST(LevelMarking, NormalizeLevelsRenumbersDynamicObjectsAndLiftsFreePlaces)
{
    LevelMarking marking;
    marking.set_planes({{800, 600}, {1200, 600}});
    // Levels are renumbered from 0 on each plane by itself. The two states at level 5 on plane 0
    // keep their record order, becoming 0 and 1, and the 9 becomes 2.
    marking.dyn_obj_infos() = {dyn_obj("a", {state_on(-1, on_plane(0, 5)), state_on(-1, on_plane(0, 9))}),
                               dyn_obj("b", {state_on(-1, on_plane(0, 5)), state_on(-1, on_plane(1, 3))})};
    // Only the description's list ties place 20 to a state, and that is what exempts the place
    // from lifting.
    marking.xml_dyn_obj_infos() = {dyn_obj("a", {state_on(-1), state_on(-1)}), dyn_obj("b", {state_on(-1), state_on(20)})};
    marking.places() = {place_named(10, "x", on_plane(0, 1)), place_named(11, "y", on_plane(0, 4)),
                        place_named(20, "bound", on_plane(0, 0)), place_named(12, "z", on_plane(1, 7))};
    // Plane 0 has three states, so free places must start at 3. The lowest is at 1, so the free
    // ones on that plane move up by 2 together and keep their distance.
    marking.normalize_levels();

    std::vector<std::uint32_t> dyn_levels;
    for (const DynObjInfo& info : marking.dyn_obj_infos())
        for (const DynObjStateInfo& state : info.states)
            dyn_levels.push_back(state.position.level());
    EXPECT_EQ(dyn_levels, (std::vector<std::uint32_t>{0, 2, 1, 0}));  // plane 0: 5, 9, 5 -> 0, 2, 1

    std::vector<std::uint32_t> place_levels;
    for (const Place& place : marking.places())
        place_levels.push_back(place.positions()[0].level());
    // Plane 0: 1 and 4 lifted to 3 and 6; the bound place stays; plane 1 already lies above 1.
    EXPECT_EQ(place_levels, (std::vector<std::uint32_t>{3, 6, 0, 7}));
}

TEST(LevelMarking, WorkingListIsTheSavedOneOnlyWhileTheDescriptionIsUnchanged)
{
    // The described levels are 4 and 8. The edited copy has 1 and 8, values that renumbering would
    // not give, so the result shows which list was taken.
    const DynObjInfo described = dyn_obj("chest", {state_on(-1, on_plane(0, 4)), state_on(3, on_plane(0, 8))});
    DynObjInfo edited = described;
    edited.states[0].position.set_level(1);
    DynObjInfo added = described;
    added.states.push_back(state_on(-1, on_plane(0, 2)));

    // With the third state the levels 4, 8, 2 are renumbered to 1, 2, 0. In the second case the
    // bytes are read as well, and the flag alone makes the choice fall on the description.
    const struct {
        const char* what;
        bool file_exists;
        std::vector<DynObjInfo> xml;
        std::vector<std::uint32_t> levels;  // of the chosen working list
    } cases[] = {
        {"unchanged: the editor's list", true, {described}, {1, 8}},
        {"no marking file: the description, renumbered", false, {described}, {0, 1}},
        {"a state added: the description, renumbered", true, {added}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelMarking marking;
        marking.set_planes({{800, 600}});
        // What a marking file saved by the editor holds: its working list and the description.
        {
            LevelMarking editor;
            editor.dyn_obj_infos() = {edited};
            editor.xml_dyn_obj_infos() = {described};
            testing::BytesOut out;
            editor.write_marking(out.stream());
            testing::BytesIn in(out.bytes());
            marking.read_marking(in.stream());
        }
        // Must follow read_marking, as the marking file brings its own copy of the description.
        // The freshly described list takes its place before choose_dyn_obj_infos decides.
        marking.xml_dyn_obj_infos() = c.xml;
        marking.choose_dyn_obj_infos(c.file_exists);
        std::vector<std::uint32_t> levels;
        for (const DynObjStateInfo& state : marking.dyn_obj_infos().at(0).states)
            levels.push_back(state.position.level());
        EXPECT_EQ(levels, c.levels);
    }
}

TEST(LevelMarking, SmallQueries)
{
    LevelMarking marking;
    // Taking an id returns the current value and then advances it: 7, then 8, leaving 9.
    marking.set_next_place_id(7);
    EXPECT_EQ(marking.take_next_place_id(), 7u);
    EXPECT_EQ(marking.take_next_place_id(), 8u);
    EXPECT_EQ(marking.next_place_id(), 9u);

    marking.dyn_obj_infos() = {dyn_obj("chest", {}), dyn_obj("door", {})};
    ASSERT_NE(marking.find_dyn_obj_info("door"), nullptr);
    EXPECT_EQ(marking.find_dyn_obj_info("door")->id, "door");
    // A prefix of an id is no match.
    EXPECT_EQ(marking.find_dyn_obj_info("doo"), nullptr);
    // Five characters including a trailing null, so the comparison has to use the full length and
    // not stop at the null as for a C string.
    EXPECT_EQ(marking.find_dyn_obj_info(std::string("door\0", 5)), nullptr);

    marking.set_places({place_named(1, "vase")});
    // The argument refers to the marking's own list, so the setter must not empty that list before
    // reading it.
    marking.set_places(marking.places());  // handing back its own list changes nothing
    EXPECT_EQ(marking.places().size(), 1u);

    marking.clear();
    EXPECT_TRUE(marking.places().empty());
    EXPECT_TRUE(marking.dyn_obj_infos().empty());
    // Clearing restarts the id count along with emptying the lists.
    EXPECT_EQ(marking.next_place_id(), 0u);
}

}  // namespace
}  // namespace kovra::game::logic
