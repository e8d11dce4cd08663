/*
 * Checks whole levels made from a task of titles: which titles enter the task, which objects end
 * up on the places, and how thinning and filling change the rest. Each test builds a TitlesLevel,
 * calls generate with its places and reads the stored result through task() and objs(). Given
 * titles are served first, by objects already standing if there are some, a short task is topped
 * up at random, and the remaining objects follow the two percentages.
 */
#include "logic/generators/necessary_objects_titles.h"

#include "base/testing/log_capture.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::logic {
namespace {

// The fixture's objects: barrel (titles t_barrel, t_barrel_open; keys wood, wood+open; only the
// open state takeable), lamp (t_lamp, no keys), vase (not randomable; t_vase_broken, glass),
// key (an item; t_key, metal).
struct TitlesLevel {
    // num is the wanted task length and may exceed the number of given titles; the difference is
    // drawn at random. The seed is set here, so each level starts with the same draws.
    explicit TitlesLevel(std::int32_t num, std::vector<const char*> titles = {})
    {
        platform::srand(9);
        generator.set_num(num);
        generator.set_output_group(2);
        NecessaryObjectsTitles::Elements elements;
        for (const char* title : titles)
            elements.push_back(make_task_element_obj_by_title(title));
        generator.set_given_task_elements(elements);
    }
    static Place place(const char* obj_name, bool everpresent = false, std::initializer_list<const char*> keys = {})
    {
        Place result;
        for (const char* key : keys)
            result.keys().add(key);
        result.set_obj_name(BasicStrDup<char>(obj_name));
        result.set_obj_everpresent(everpresent);
        return result;
    }
    // Keeps the result in the member that task() and objs() read, so they need this call first.
    // The default percentages fill no ordinary empty place and thin out nothing.
    GenerationResult generate(const NecessaryObjects::Places& places, float filling = 0.0f, float kept = 100.0f)
    {
        result = generator.generate_objs(started.game, places, filling, kept);
        return result;
    }
    [[nodiscard]] std::vector<std::string> task() const
    {
        return dynamic_cast<const TasksListTitles&>(*result.tasks_list).titles();
    }
    [[nodiscard]] std::vector<std::string> objs() const
    {
        std::vector<std::string> names;
        for (const ObjCreationData& data : result.objs)
            names.push_back(data.obj_name.str());
        return names;
    }

    testing::StartedGame started{std::make_shared<ObjsDataManager>(testing::static_objects_fixture())};
    NecessaryObjectsTitles generator;
    GenerationResult result;
};

TEST(TitleTaskGeneration, AlwaysPresentObjectsBringTheirTitlesFirst)
{
    TitlesLevel level(3, {"t_barrel", "t_lamp"});
    // The always-present objects serve the two given titles, which leaves one title to draw. That
    // one adds a third object, while the remaining place stays free because filling is 0.
    level.generate({TitlesLevel::place("barrel", true), TitlesLevel::place("lamp", true), TitlesLevel::place(""),
                    TitlesLevel::place("", false, {"wood"})});
    const std::vector<std::string> task = level.task();
    ASSERT_EQ(task.size(), 3u);
    EXPECT_EQ(task[0], "t_lamp");  // the batch adds its titles from the last given one down
    EXPECT_EQ(task[1], "t_barrel");
    EXPECT_TRUE(task[2] == "t_lamp" || task[2] == "t_barrel_open") << task[2];  // a random title of a fitting object
    EXPECT_EQ(level.objs().size(), 3u);
    // The constructor's set_output_group(2) arrives here.
    EXPECT_EQ(level.result.tasks_list->output_group_0_required_size(), 2u);
}

TEST(TitleTaskGeneration, PlacedObjectServesItsTitleAndSurvivesThinning)
{
    TitlesLevel level(1, {"t_lamp"});
    // Keeping 0 percent removes the barrel; the lamp stays because the task needs it.
    level.generate({TitlesLevel::place("barrel"), TitlesLevel::place("lamp"), TitlesLevel::place("")}, 0.0f, 0.0f);
    EXPECT_EQ(level.task(), std::vector<std::string>{"t_lamp"});
    EXPECT_EQ(level.objs(), std::vector<std::string>{"lamp"});  // the barrel is thinned out, nothing filled

    TitlesLevel kept_all(1, {"t_lamp"});
    kept_all.generate({TitlesLevel::place("barrel"), TitlesLevel::place("lamp")}, 0.0f, 100.0f);
    std::vector<std::string> objs = kept_all.objs();
    // Sorted because the order of the objects is not part of this check.
    std::sort(objs.begin(), objs.end());
    EXPECT_EQ(objs, (std::vector<std::string>{"barrel", "lamp"}));
}

TEST(TitleTaskGeneration, UnknownTitleIsDroppedAndReplacedAtRandom)
{
    // t_none has no object, so it is reported once and dropped; the task is then one short of two,
    // and a random title fills the gap.
    TitlesLevel level(2, {"t_none", "t_lamp"});
    kovra::testing::LogCapture log;
    level.generate({TitlesLevel::place(""), TitlesLevel::place("")});
    const std::vector<std::string> task = level.task();
    ASSERT_EQ(task.size(), 2u);
    EXPECT_NE(std::find(task.begin(), task.end(), "t_lamp"), task.end());
    EXPECT_EQ(std::find(task.begin(), task.end(), "t_none"), task.end());
    EXPECT_EQ(log.expectations("!objs.empty()"), 1);
    EXPECT_EQ(log.count("title_key = t_none\n"), 1);
    EXPECT_EQ(level.objs().size(), 2u);
}

TEST(TitleTaskGeneration, NoFreePlaceGivesAnEmptyLevel)
{
    TitlesLevel level(1, {"t_lamp"});
    kovra::testing::LogCapture log;
    // Two steps fail and each reports: placing t_lamp, then topping up the task. The call still
    // returns a result with a task list, only an empty one.
    level.generate({});
    EXPECT_TRUE(level.task().empty());
    EXPECT_TRUE(level.objs().empty());
    EXPECT_EQ(log.count("title_key = t_lamp\n"), 1);
    EXPECT_EQ(log.expectations(platform::utf8_to_ansi("Не смог дополнить задание до нужного количества элементов")), 1);
}

TEST(TitleTaskGeneration, EmptyPlacesAreFilledByTheirShare)
{
    const struct {
        float filling;
        float kept;
        std::size_t objs;
        int unfilled;  // places offered that no object was left for
    } cases[] = {
        {0.0f, 100.0f, 0, 0},
        {50.0f, 50.0f, 1, 0},   // 7 x 50 x 50 / 10000 = 1.75: one place offered
        {100.0f, 100.0f, 2, 5},  // every place offered; only the barrel and the lamp may fill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filling);
        // With num 0 there are no task objects, so whatever stands at the end came from filling.
        TitlesLevel level(0);
        NecessaryObjects::Places places(7, TitlesLevel::place(""));
        kovra::testing::LogCapture log;
        level.generate(places, c.filling, c.kept);
        EXPECT_EQ(level.objs().size(), c.objs);
        // With all 7 places offered, two objects fill two of them and the other 5 each report that
        // nothing was left.
        EXPECT_EQ(log.expectations("obj_index < objs_variants.size()"), c.unfilled);
    }

    TitlesLevel over(0);
    kovra::testing::LogCapture log;
    over.generate({TitlesLevel::place("")}, 120.0f, 100.0f);
    EXPECT_EQ(log.expectations("0 <= empty_places_filling_percentage && empty_places_filling_percentage <= 100"), 1);
}

TEST(TitleTaskGeneration, AlwaysPresentEmptyPlacesAreFilledEvenWithoutFilling)
{
    TitlesLevel level(1, {"t_lamp"});
    kovra::testing::LogCapture log;
    // The placed lamp serves the title, the two always-present places are offered for filling
    // although the percentage is 0, and the last place is an ordinary empty one.
    level.generate({TitlesLevel::place("lamp"), TitlesLevel::place("", true, {}), TitlesLevel::place("", true, {"glass"}),
                    TitlesLevel::place("")});
    EXPECT_EQ(level.task(), std::vector<std::string>{"t_lamp"});
    // The empty always-present place gets a randomable object (the lamp may come twice: an
    // object already standing stays a candidate); nothing randomable fits the glass place, and
    // the ordinary empty place stays empty.
    const std::vector<std::string> objs = level.objs();
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0], "lamp");
    EXPECT_TRUE(objs[1] == "barrel" || objs[1] == "lamp") << objs[1];
    // The one report comes from the glass place: the vase has that key but is not randomable.
    EXPECT_EQ(log.expectations("obj_index < objs_variants.size()"), 1);
}

}  // namespace
}  // namespace kovra::game::logic
