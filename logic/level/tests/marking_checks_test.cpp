/*
 * Exercises the checks a level marking runs on its places and object states: shared levels, empty
 * places, positions outside their window, and whether the generators accept the marking. Small
 * builders make the input, the check runs on it, and a log capture or a flattened list of levels
 * shows the outcome. The last two tests go through load instead, where config switches decide
 * which reports appear and a replaced handler collects the message boxes. That handler and the
 * config outlive a single test, so the fixture puts both back.
 */
#include "logic/level/level_marking.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/generators/necessary_objects.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/testing/level_load_fixture.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Plane and level come first because they are what the level checks vary; point and window matter
// only to the window test and otherwise keep their defaults.
Position placed_on_plane(std::int32_t plane, std::uint32_t level, math::Point2f point = {1, 2}, std::uint32_t window = 0)
{
    return Position(window, plane, point, level, 1);
}

DynObjInfo dyn_obj(const char* id, std::vector<Position> positions)
{
    DynObjInfo info;
    info.id = id;
    for (const Position& position : positions) {
        DynObjStateInfo state;
        state.position = position;
        info.states.push_back(state);
    }
    return info;
}

// The list must hold at least one position: front() is read to construct the place, and only then
// is the whole list moved in. Moving first would leave front() reading an emptied vector.
Place place_at(std::uint32_t id, std::vector<Position> positions, const char* obj_name = "vase")
{
    Place place(id, positions.front());
    place.positions() = std::move(positions);
    place.set_obj_name(BasicStrDup<char>(obj_name));
    return place;
}

// Flattens in list order, object by object and state by state, so an expected value such as {3, 1,
// 3} means a's only state followed by b's two.
std::vector<std::uint32_t> dyn_levels(const LevelMarking& marking)
{
    std::vector<std::uint32_t> levels;
    for (const DynObjInfo& info : marking.dyn_obj_infos())
        for (const DynObjStateInfo& state : info.states)
            levels.push_back(state.position.level());
    return levels;
}

std::vector<std::uint32_t> place_levels(const LevelMarking& marking)
{
    std::vector<std::uint32_t> levels;
    for (const Place& place : marking.places())
        for (const Position& position : place.positions())
            levels.push_back(position.level());
    return levels;
}

const std::string shared_level_report = platform::utf8_to_ansi("Есть позиции у объектов одной плоскости с одинаковым уровнем");
const std::string renumbered_report = platform::utf8_to_ansi("Уровни позиций скорректированы. Проверьте и сохраните разметку");

// Cases two and three hold the same objects in opposite order. With a (3) before b (1, 3) nothing
// is reported, because the clash sits at b's second state; with b first, a's own first state meets
// level 3 and the plane is renumbered. In the fourth case plane 0 holds old levels 4, 4, 7, 4.
// They are numbered from 0 by old level, ties keeping list order with objects before places: the
// state gets 0, place 1 gets 1, and place 2 gets 3 for its 7 and 2 for its 4.
TEST(MarkingChecks, SharedLevelsFoundAtFirstPositionsRenumberTheWholePlane)
{
    const struct {
        const char* what;
        std::vector<DynObjInfo> dyn_objs;
        std::vector<Place> places;
        std::vector<std::uint32_t> dyn_levels;    // afterwards
        std::vector<std::uint32_t> place_levels;  // afterwards
        bool reported;
    } cases[] = {
        {"two first states share a level",
         {dyn_obj("a", {placed_on_plane(0, 3)}), dyn_obj("b", {placed_on_plane(0, 3)})}, {}, {0, 1}, {}, true},
        {"a second state meets a first one: not looked at",
         {dyn_obj("a", {placed_on_plane(0, 3)}), dyn_obj("b", {placed_on_plane(0, 1), placed_on_plane(0, 3)})}, {}, {3, 1, 3}, {}, false},
        {"a first state meets a second one",
         {dyn_obj("b", {placed_on_plane(0, 1), placed_on_plane(0, 3)}), dyn_obj("a", {placed_on_plane(0, 3)})}, {}, {0, 1, 2}, {}, true},
        {"a free place meets a state; other planes keep theirs",
         {dyn_obj("a", {placed_on_plane(0, 4), placed_on_plane(1, 9)})},
         {place_at(1, {placed_on_plane(0, 4)}), place_at(2, {placed_on_plane(0, 7), placed_on_plane(0, 4)}), place_at(3, {placed_on_plane(1, 8)})},
         {0, 9},
         {1, 3, 2, 8},
         true},
        {"a place's second position is not looked at",
         {dyn_obj("a", {placed_on_plane(0, 4)})}, {place_at(2, {placed_on_plane(0, 7), placed_on_plane(0, 4)})}, {4}, {7, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelMarking marking;
        // Two planes, since the fourth case puts levels 9 and 8 on plane 1 to show that
        // renumbering plane 0 leaves them alone.
        marking.set_planes({{800, 600}, {800, 600}});
        marking.dyn_obj_infos() = c.dyn_objs;
        marking.xml_dyn_obj_infos() = c.dyn_objs;
        marking.places() = {c.places.begin(), c.places.end()};
        // A new capture for each case keeps the counts from adding up over the table.
        kovra::testing::LogCapture log;
        marking.check_levels();
        EXPECT_EQ(dyn_levels(marking), c.dyn_levels);
        EXPECT_EQ(place_levels(marking), c.place_levels);
        // The two reports go together: one of each when a shared level was found, neither when the
        // levels were left as they were.
        EXPECT_EQ(log.expectations(shared_level_report), c.reported ? 1 : 0) << log.text();
        EXPECT_EQ(log.expectations(renumbered_report), c.reported ? 1 : 0);
    }
}

// State and place share plane 0 and level 2, which for a free place is a clash, as the table above
// shows. Here the state's place_id equals the place's id, 5, and that link alone exempts the pair.
TEST(MarkingChecks, BoundPlacesAreLeftToTheirObject)
{
    LevelMarking marking;
    marking.set_planes({{800, 600}});
    DynObjInfo chest = dyn_obj("chest", {placed_on_plane(0, 2)});
    // The link has to be set before chest is copied into the two lists below, as the copies would
    // not see a later change.
    chest.states[0].place_id = 5;
    marking.dyn_obj_infos() = {chest};
    marking.xml_dyn_obj_infos() = {chest};
    marking.places() = {place_at(5, {placed_on_plane(0, 2)})};  // the chest's own place shares its level
    kovra::testing::LogCapture log;
    marking.check_levels();
    // Comparing the whole text also rules out messages other than the two level reports.
    EXPECT_EQ(log.text(), "");
}

// Coordinates are truncated toward zero before the comparison, so -0.5 counts as 0 and 799.9 as
// 799, both inside, while -1.5 becomes -1 and falls outside. The far edge is exclusive: x = 800 is
// already out of a window 800 wide.
TEST(MarkingChecks, EmptyPlacesAndPlacesOutsideTheirWindowAreReported)
{
    LevelMarking marking;
    marking.set_windows({{{0, 0}, {800, 600}}, {{100, 50}, {200, 100}}});
    marking.places() = {
        place_at(1, {placed_on_plane(0, 0, {-0.5f, 10}), placed_on_plane(0, 0, {799.9f, 599.9f})}, ""),  // truncated: inside
        place_at(2, {placed_on_plane(0, 0, {800, 10}), placed_on_plane(0, 0, {10, -1.5f})}),                 // both outside
        place_at(3, {placed_on_plane(0, 0, {150, 60}, 1), placed_on_plane(0, 0, {99, 60}, 1)}, ""),           // second outside
        place_at(4, {placed_on_plane(0, 0, {10, 10}, 2)}),  // no such window
    };
    kovra::testing::LogCapture log;
    marking.report_empty_places();
    // One message carries the total: places 1 and 3 have no object name, which makes 2.
    EXPECT_EQ(log.expectations(platform::utf8_to_ansi("Пустых точек разметки: ") + "2"), 1) << log.text();

    // The next comparison is on the exact text, so the report on empty places has to be dropped
    // first.
    log.clear();
    marking.report_places_outside_window();
    const std::string outside = platform::utf8_to_ansi("Точка разметки вне окна: ");
    // Reports follow the order of places and of positions within a place, and one bad position
    // does not stop the rest. They print the coordinates as stored, -1.5 and not -1. Window index
    // 2 with only two windows logs the failed condition in place of a point.
    EXPECT_EQ(log.text(), "EXPECT: " + outside + "800; 10\nEXPECT: " + outside + "10; -1.5\nEXPECT: " + outside +
                              "99; 60\nEXPECT: position.window() < m_windows.size()\n");

    log.clear();
    marking.places() = {place_at(1, {placed_on_plane(0, 0)})};
    marking.report_empty_places();
    // With nothing to count the report is left out altogether; no line with a zero is written.
    EXPECT_EQ(log.text(), "");
}

// Accepts or refuses every marking, counting how often it was asked.
class FixedGenerator final : public NecessaryObjects {
public:
    explicit FixedGenerator(bool accepts) : m_accepts(accepts) {}
    // Records the call and gives the fixed answer whatever the places are. Only the size from the
    // latest call is kept, which is enough because the test also requires exactly one call.
    bool check_marking(const ObjContext&, const Places& places) const override
    {
        ++asked;
        given = places.size();
        return m_accepts;
    }
    GenerationResult generate_objs(const ObjContext&, Places, float, float) const override { return {}; }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }

    // Both counters are mutable because check_marking is const in the interface and still has to
    // record that it ran.
    mutable int asked = 0;
    mutable std::size_t given = 0;

private:
    bool m_accepts;
};

// The result is the logical AND of the answers, and true with no records at all. It must not stop
// at the first refusal: in {false, true} the second generator is still expected to have been asked
// once.
TEST(MarkingChecks, AutoMarkingAsksEveryRecordWithAllPlaces)
{
    testing::LoadingGame level;
    const struct {
        std::vector<bool> accepts;
        bool result;
    } cases[] = {{{true, true}, true}, {{false, true}, false}, {{true, false}, false}, {{}, true}};
    for (const auto& c : cases) {
        LevelMarking marking;
        marking.places() = {place_at(1, {placed_on_plane(0, 0)}), place_at(2, {placed_on_plane(0, 1)}, "")};
        std::vector<std::shared_ptr<FixedGenerator>> generators;
        for (const bool accepts : c.accepts) {
            generators.push_back(std::make_shared<FixedGenerator>(accepts));
            // The pointer is shared between the record and the local vector, so the counters can
            // be read after the check.
            marking.play_params().emplace_back().necessary_objects = generators.back();
        }
        EXPECT_EQ(marking.can_auto_mark(level.game), c.result);
        for (const auto& generator : generators) {
            EXPECT_EQ(generator->asked, 1);
            // Two places, though the second has an empty object name: places are handed over
            // unfiltered.
            EXPECT_EQ(generator->given, 2u);
        }
    }
}

// Replaces the message box handler for the length of one test, so a box becomes a string in boxes
// and is answered with id_ok at once. The handler captures this, so it must not stay installed
// after the fixture is gone.
class MarkingChecksOnLoad : public ::testing::Test {
protected:
    MarkingChecksOnLoad()
        : m_previous(platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t style, void*) {
              // Joined as caption, style and text, for example "Error|0|..." for a box of style 0.
              boxes.push_back(std::string(caption) + "|" + std::to_string(style) + "|" + text);
              return static_cast<int>(platform::id_ok);
          }))
    {
    }
    ~MarkingChecksOnLoad() override
    {
        platform::set_message_box_handler(m_previous);
        testing::use_default_config();
    }
    // Sets each key between load and load_values. An empty list still runs both steps, which the
    // first case of the load table relies on.
    static void switch_on(const std::vector<const char*>& keys)
    {
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        for (const char* key : keys)
            store.set(key, true);
        (void)store.load_values();
    }

    testing::LoadingGame level;
    std::vector<std::string> boxes;

private:
    // Declared after boxes, so boxes already exists when this member's initialiser installs the
    // handler that writes to it.
    platform::MessageBoxHandler m_previous;
};

// Only "vase" is registered, so load clears the name "removed" from the second place, even with
// both switches off. With run_checks false the name stays and the switches have no effect.
TEST_F(MarkingChecksOnLoad, PlacesOfRemovedObjectsBecomeEmptyAndTheSwitchesAddReports)
{
    level.add_static("vase", "vase_p");
    LevelMarking saved;
    saved.places() = {place_at(1, {placed_on_plane(0, 0, {10, 10})}), place_at(2, {placed_on_plane(0, 1, {900, 10})}, "removed")};
    level.files.write_marking(saved);
    const std::string path = level.files.describe(
        R"(prize="1")", std::string(testing::keys_play_params) + testing::level_results +
                            R"(<window0 position="0;0" dimensions="800;600"/><plane0 dimensions="800;600"/>)");
    level.start(path);

    const struct {
        std::vector<const char*> switches;
        bool run_checks;
        int empty_reports;
        int outside_reports;
        const char* second_name;
    } cases[] = {
        {{}, true, 0, 0, ""},
        {{"debug/@check_empty_places", "debug/@check_places_in_window"}, true, 1, 1, ""},
        {{"debug/@check_empty_places", "debug/@check_places_in_window"}, false, 0, 0, "removed"},
    };
    for (const auto& c : cases) {
        switch_on(c.switches);
        kovra::testing::LogCapture log;
        // Each case loads into a new marking from the same file. The last one still finds
        // "removed", so the earlier loads did not write the cleared name back.
        LevelMarking marking;
        marking.load(level.game, path, c.run_checks);
        EXPECT_EQ(marking.places().back().obj_name().str(), c.second_name);
        // The saved file has no empty place. The count of 1 is reached only because clearing
        // unknown names comes before the empty-place report.
        EXPECT_EQ(log.count(platform::utf8_to_ansi("Пустых точек разметки: 1")), c.empty_reports) << log.text();
        EXPECT_EQ(log.count(platform::utf8_to_ansi("Точка разметки вне окна: 900; 10")), c.outside_reports);
    }
    EXPECT_TRUE(boxes.empty());
}

// Both records ask for two wooden objects and only "log" has that key. Two records share the
// problem, yet a single box is expected.
TEST_F(MarkingChecksOnLoad, MarkingTheGeneratorsCannotFillIsShownOnce)
{
    level.add_static("log", "log_p");  // one wooden object where a group needs two places
    level.creator.manager->presentation_data(BasicStrDup<char>("log_p"))->keys.add("wood");
    level.creator.manager->obj_data(BasicStrDup<char>("log"))->randomable = true;
    // The index goes into both the opening and the closing tag, giving play_params0 and
    // play_params1, so each element closes under its own name.
    const std::string keys_play_params = [] {
        std::string records;
        for (int i = 0; i < 2; ++i)
            records += "<play_params" + std::to_string(i) +
                       R"( play_mode="by_keys" not_everpresent_objects_percentage="50">)"
                       R"(<necessary_objects num="0" output_group="0"><group title_key="g" num="2" key0="wood"/>)"
                       R"(</necessary_objects></play_params)" + std::to_string(i) + ">";
        return records;
    }();
    const std::string path = level.files.describe(R"(prize="1")", keys_play_params + testing::level_results);
    level.start(path);

    switch_on({"debug/@check_level_marking"});
    LevelMarking marking;
    marking.load(level.game, path, true);
    // An ASSERT, because boxes[0] is read next and would be out of range if no box was shown.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|0|" +
                            platform::utf8_to_ansi("Алгоритм авторазметки не всегда сможет заполнить уровень в "
                                                   "соответствии с заданием (m_level_file_path_without_ext = ") +
                            path + ")");

    marking.load(level.game, path, false);  // no checks: no box
    // The list is not cleared and the switch is still on, so a size of 1 means that run_checks
    // alone kept the second load quiet.
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace kovra::game::logic
