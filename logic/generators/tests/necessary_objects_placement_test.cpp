/*
 * Checks the building blocks that put objects on places: candidate pools, random placing,
 * thinning, feasibility checks for lists and groups, and placing one object in several windows. An
 * object fits a place through a presentation with the keys the place asks for; a place without
 * keys takes the barrel and the lamp alike. Several functions change the lists passed in, and many
 * results are positions in those lists, which swap-remove may have reordered. The shared seed
 * makes draws repeatable, and the test that expects exact picks sets its own.
 */
#include "logic/generators/necessary_objects_placement.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kovra::game::logic {
namespace {

// The fixture's objects: barrel (keys wood; wood+open), key (an item, metal), vase (not
// randomable; glass), lamp (no keys), ghost (no presentation at all).
class Placement : public ::testing::Test {
protected:
    void SetUp() override { platform::srand(7); }

    std::shared_ptr<ObjData> obj(const char* name) const { return objs_data.obj_data(BasicStrDup<char>(name)); }
    static Place place_with_keys(std::initializer_list<const char*> keys, const char* obj_name = "")
    {
        Place place;
        for (const char* key : keys)
            place.keys().add(key);
        place.set_obj_name(BasicStrDup<char>(obj_name));
        return place;
    }
    static std::vector<std::string> names(const ObjList& objs)
    {
        std::vector<std::string> result;
        for (const auto& o : objs)
            result.push_back(o ? o->name.str() : "-");
        return result;
    }

    ObjsDataManager objs_data = testing::static_objects_fixture();
};

TEST_F(Placement, PoolsHoldRandomableObjectsThatAreNoItems)
{
    const auto pool_names = [](const ObjPool& pool) {
        std::vector<std::string> result;
        for (const auto& [name, o] : pool)
            result.push_back(name);
        return result;
    };
    // The vase is not randomable, the key is an item and the ghost has no presentation, which
    // leaves two.
    EXPECT_EQ(pool_names(objs_pool(objs_data, false)), (std::vector<std::string>{"barrel", "lamp"}));
    KeysHolder open;
    open.add("open");
    EXPECT_EQ(pool_names(objs_pool(objs_data, open, false)), std::vector<std::string>{"barrel"});

    ObjPool pool = objs_pool(objs_data, false);
    KeysHolder wood;
    wood.add("wood");
    erase_objs_with_keys(objs_data, pool, wood);
    EXPECT_EQ(pool_names(pool), std::vector<std::string>{"lamp"});
}

TEST_F(Placement, RandomObjectGoesOnAPlaceItFits)
{
    // Only the barrel fits anywhere, and only on the second place, through its state with wood and
    // open; the lamp has no keys and the ghost no presentation.
    PlaceList places{place_with_keys({"glass"}), place_with_keys({"wood", "open"}), place_with_keys({"metal"})};
    ObjList objs{obj("lamp"), obj("barrel"), obj("ghost")};
    const PlaceAndObj chosen = place_random_obj(objs_data, objs, places);
    ASSERT_EQ(chosen.place, 1);
    ASSERT_GE(chosen.obj, 0);
    // The index refers to objs as the call left it: objects found to fit no place are dropped from
    // the list, so a position taken before the call could be stale.
    EXPECT_EQ(objs[static_cast<std::size_t>(chosen.obj)]->name.str(), "barrel");
    EXPECT_EQ(places[1].obj_name().str(), "barrel");

    ObjList none_fit{obj("lamp"), obj("ghost")};
    // When nothing fits, the objects are dropped until the list is empty, and the place is -1.
    EXPECT_EQ(place_random_obj(objs_data, none_fit, places).place, -1);
    EXPECT_TRUE(none_fit.empty());
}

TEST_F(Placement, ThinningRemovesItsShareOfThePlacesThatMayGo)
{
    // The argument is the share to keep, and the number removed is truncated. For 50, half of five
    // is 2.5, so 2 go and 5 of 7 stay; for 20, 4 go and 3 stay. Values outside 0 to 100 act like
    // the nearest limit.
    const struct {
        float percent;
        std::size_t left;  // of five that may go, plus two always present
    } cases[] = {{100.0f, 7}, {50.0f, 5}, {0.0f, 2}, {20.0f, 3}, {150.0f, 7}, {-10.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        PlaceList places;
        for (std::uint32_t id = 0; id < 7; ++id) {
            places.push_back(place_with_keys({}));
            places.back().set_id(id);
            places.back().set_obj_everpresent(id == 1 || id == 5);
        }
        thin_out_not_everpresent(places, c.percent);
        EXPECT_EQ(places.size(), c.left);
        std::set<std::uint32_t> ids;
        for (const Place& place : places)
            ids.insert(place.id());
        EXPECT_EQ(ids.size(), places.size());
        EXPECT_TRUE(ids.count(1) && ids.count(5));
    }
}

TEST_F(Placement, RandomSampleDrawsWithoutRepeats)
{
    const std::vector<std::int32_t> indices{4, 8, 15, 16, 23};
    // Asking for nine of five gives all five; the sort is needed because they come in the order
    // drawn.
    std::vector<std::int32_t> all = random_sample(indices, 9);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, indices);
    EXPECT_EQ(random_sample(indices, 2).size(), 2u);
    EXPECT_TRUE(random_sample({}, 3).empty());
}

TEST_F(Placement, DrawsFollowTheFixedOrderForOneSeed)
{
    // Seed 1 draws 41, 18467, 6334, 26500, ...; each draw is taken modulo the list's size and
    // lists lose entries by swap-remove, so which entries a seed picks is fixed.
    platform::srand(1);
    // 41 % 5 is 1 and takes 11, and 14 moves into its slot; 18467 % 4 is 3 and takes 13 from the
    // end; 6334 % 3 is 1 and takes the moved 14.
    EXPECT_EQ(random_sample({10, 11, 12, 13, 14}, 3), (std::vector<std::int32_t>{11, 13, 14}));

    platform::srand(1);
    PlaceList places{place_with_keys({"glass"}), place_with_keys({}), place_with_keys({"wood"}), place_with_keys({})};
    ObjList objs{obj("lamp"), obj("barrel")};
    // 41 % 2 picks the barrel, which fits places 1, 2 and 3; 18467 % 3 picks the third of them.
    const PlaceAndObj first = place_random_obj(objs_data, objs, places);
    EXPECT_EQ(first.place, 3);
    // The barrel stays in objs after it is placed, so the next draw is again modulo 2.
    EXPECT_EQ(first.obj, 1);
    // 6334 % 2 picks the lamp, which fits places 1 and 3 (held or not); 26500 % 2 the first.
    const PlaceAndObj second = place_random_obj(objs_data, objs, places);
    EXPECT_EQ(second.place, 1);
    EXPECT_EQ(second.obj, 0);
    EXPECT_EQ(places[1].obj_name().str(), "lamp");
    EXPECT_EQ(places[3].obj_name().str(), "barrel");

    // Five of six places may go; half of five, truncated, is 2: the sample of the indices
    // 0, 1, 3, 4, 5 is 1 then 4, removed from the largest index down by swap-remove.
    platform::srand(1);
    PlaceList six;
    for (std::uint32_t id = 0; id < 6; ++id) {
        six.push_back(place_with_keys({}));
        six.back().set_id(id);
        six.back().set_obj_everpresent(id == 2);
    }
    thin_out_not_everpresent(six, 50.0f);
    std::vector<std::uint32_t> ids;
    for (const Place& place : six)
        ids.push_back(place.id());
    // Removing index 4 moves id 5 there and leaves 0, 1, 2, 3, 5; removing index 1 then moves id 5
    // into that slot. Going down keeps the smaller indices valid.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 5, 2, 3}));
}

TEST_F(Placement, ObjectsOfEveryTaskListNeedTheirOwnPlace)
{
    const PlaceList one_wood{place_with_keys({"wood"})};
    const PlaceList wood_and_any{place_with_keys({"wood"}), place_with_keys({})};
    // The places pointers refer to the two lists above, which must outlive the table. In the third
    // row the lamp fits only the place without keys, so the answer is true only if the barrel
    // takes the wood one, though it would fit both. In the fourth row one barrel and two extras
    // exceed two places.
    const struct {
        const char* name;
        std::vector<ObjList> lists;
        ObjList extras;
        std::uint32_t extra_needed;
        const PlaceList* places;
        bool ok;
    } cases[] = {
        {"two lists, one place", {{obj("barrel")}, {obj("barrel"), obj("vase")}}, {}, 0, &one_wood, false},
        {"two lists, two places", {{obj("barrel")}, {obj("lamp")}}, {}, 0, &wood_and_any, true},
        {"list needs the only wood place", {{obj("barrel")}}, {obj("lamp")}, 1, &wood_and_any, true},
        {"extras beyond the places", {{obj("barrel")}}, {obj("lamp"), obj("vase")}, 2, &wood_and_any, false},
        {"extras that fit nothing", {}, {obj("ghost")}, 1, &wood_and_any, false},
        {"nothing asked", {}, {}, 0, &one_wood, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(can_place_objs(objs_data, c.lists, c.extras, c.extra_needed, *c.places), c.ok);
    }
}

TEST_F(Placement, GroupDemandIsSpreadOverTheLeastUsedCandidates)
{
    const ObjList three{obj("barrel"), obj("lamp"), obj("vase")};
    // Each unit of need goes to a least used object, and only undecided units become a choice.
    // With counts 1, 0, 3 and need 4, the lamp rises to 1, then lamp and barrel rise to 2: three
    // certain uses. The fourth may go to either, so both are in choice and rest is 1.
    const struct {
        std::vector<std::int32_t> counts;
        std::int32_t need;
        std::vector<std::string> must;
        std::vector<std::string> choice;
        std::int32_t rest;
    } cases[] = {
        {{0, 2, 0}, 4, {"barrel", "vase", "barrel", "vase"}, {}, 0},
        {{0, 0, 0}, 2, {}, {"barrel", "lamp", "vase"}, 2},
        {{0, 0, 0}, 4, {"barrel", "lamp", "vase"}, {"barrel", "lamp", "vase"}, 1},
        {{1, 0, 3}, 3, {"lamp", "lamp", "barrel"}, {}, 0},
        {{1, 0, 3}, 4, {"lamp", "lamp", "barrel"}, {"lamp", "barrel"}, 1},
        {{0, 0, 0}, 0, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        const GroupInfo info = group_info({three, c.counts, c.need});
        EXPECT_EQ(names(info.must), c.must);
        EXPECT_EQ(names(info.choice), c.choice);
        EXPECT_EQ(info.rest, c.rest);
    }
    // Without candidates there is nothing to hand out, so rest is 0 despite the need of 3.
    EXPECT_EQ(group_info({{}, {}, 3}).rest, 0);
}

TEST_F(Placement, GroupsTradeTheirChoicesToMakeRoom)
{
    // Both groups may take a barrel, which fits only the wood place; the first group may take
    // the vase instead, and must, for the second group to be placed.
    const PlaceList places{place_with_keys({"wood", "open"}), place_with_keys({"glass"})};
    const GroupDemand first{{obj("barrel"), obj("vase")}, {0, 0}, 1};
    const GroupDemand second{{obj("barrel"), obj("ghost")}, {0, 0}, 1};
    EXPECT_TRUE(can_place_groups(objs_data, {first, second}, places));
    // Both groups can use nothing but the barrel, and only one place fits it.
    EXPECT_FALSE(can_place_groups(objs_data, {second, second}, places));

    // One candidate and a need of 1 make the ghost a must, so there is no choice to trade.
    const GroupDemand must_fit_nothing{{obj("ghost")}, {0}, 1};
    EXPECT_FALSE(can_place_groups(objs_data, {must_fit_nothing}, places));
    EXPECT_TRUE(can_place_groups(objs_data, {}, places));
}

TEST_F(Placement, EmptyPlaceAndObjectAreChosenTogether)
{
    // The first wood place is already held and nothing offered fits glass, so the barrel on the
    // third place is the only combination. The list is const: the call reports a choice and places
    // nothing.
    const PlaceList places{place_with_keys({"wood"}, "barrel"), place_with_keys({"glass"}), place_with_keys({"wood"})};
    const EmptyPlaceAndObj chosen = random_empty_place_and_obj(objs_data, ObjList{obj("lamp"), obj("barrel")}, places);
    ASSERT_TRUE(chosen.found);
    EXPECT_EQ(chosen.place, 2);
    EXPECT_EQ(chosen.obj_name.str(), "barrel");
    EXPECT_FALSE(random_empty_place_and_obj(objs_data, ObjList{obj("lamp")}, places).found);

    // The overload by presentation name finds the vase although it is not randomable.
    const EmptyPlaceAndObj by_presentation = random_empty_place_and_obj(objs_data, places, BasicStrDup<char>("vase_broken"));
    ASSERT_TRUE(by_presentation.found);
    EXPECT_EQ(by_presentation.place, 1);
    EXPECT_EQ(by_presentation.obj_name.str(), "vase");
}

TEST_F(Placement, PlacedObjectStandsInEachWindow)
{
    PlaceList places{place_with_keys({"glass"}), place_with_keys({"wood"})};
    ObjList objs{obj("barrel"), obj("vase")};
    std::vector<ObjCreationData> out;
    std::set<std::string> placed_names;
    for (std::size_t left = 1; left <= 2; ++left) {
        // One call uses up one object and one place but appends two entries to out, one per
        // window.
        const auto placed = place_obj_in_windows(objs_data, out, objs, places, 2);
        ASSERT_TRUE(placed);
        const std::string name = placed->obj->name.str();
        placed_names.insert(name);
        EXPECT_EQ(placed->place.obj_name().str(), name);
        EXPECT_TRUE(placed->place.keys().contains(name == "barrel" ? "wood" : "glass"));
        ASSERT_EQ(out.size(), 2 * left);
        EXPECT_EQ(out[out.size() - 2].obj_name.str(), name);
        EXPECT_EQ(out.back().obj_name.str(), name);
        EXPECT_EQ(places.size(), 2 - left);
        EXPECT_EQ(objs.size(), 2 - left);
    }
    // Which object comes first depends on the draws, so the names are compared as a set.
    EXPECT_EQ(placed_names, (std::set<std::string>{"barrel", "vase"}));
    EXPECT_FALSE(place_obj_in_windows(objs_data, out, objs, places, 2));

    ObjList with_presentation{obj("barrel"), obj("lamp"), obj("vase")};
    erase_objs_with_presentation(objs_data, with_presentation, BasicStrDup<char>("barrel_open"));
    // The barrel goes and the last entry, the vase, takes its slot.
    EXPECT_EQ(names(with_presentation), (std::vector<std::string>{"vase", "lamp"}));
}

}  // namespace
}  // namespace kovra::game::logic
