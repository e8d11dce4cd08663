// With the developers' completion check ("debug/@check_level_complete_ability") the generators
// aim at everything the level offers rather than the configured count.
#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/generators/necessary_objects_images.h"
#include "logic/generators/necessary_objects_pairs.h"
#include "logic/generators/necessary_objects_titles.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

// Turns the completion check on for each test and leaves every generator's num at 0, so what a
// generator aims at has to come from the level. The game member is built before SetUp runs, so it
// starts before the option is set.
class CheckAll : public ::testing::Test {
protected:
    void SetUp() override
    {
        corvel::ConfigStore& store = corvel::application_config();
        // The option is set before load_values runs. The first test asserts that the flag then
        // reads true.
        store.set("debug/@check_level_complete_ability", std::string("true"));
        (void)store.load_values();
        platform::srand(17);
    }
    // The configuration store is shared by the whole process, so the option must not leak into
    // later tests.
    void TearDown() override { testing::use_default_config(); }

    static NecessaryObjects::Places empty_places(std::size_t n) { return NecessaryObjects::Places(n); }

    testing::StartedGame started{std::make_shared<ObjsDataManager>(testing::static_objects_fixture())};
};

TEST_F(CheckAll, TitlesAimAtEveryGivenElement)
{
    NecessaryObjectsTitles generator;  // num 0
    auto compound = std::make_shared<TaskElementCompoundComplete>();
    compound->set_presentation_data_id(BasicStrDup<char>("clock"));
    generator.set_given_task_elements({make_task_element_obj_by_title("t_lamp"), compound});
    // Without this check a flag that did not take effect would look like a fault in the
    // generator's count.
    ASSERT_TRUE(check_level_complete_ability.value());
    const GenerationResult result = generator.generate_objs(started.game, empty_places(3), 0.0f, 100.0f);
    EXPECT_EQ(result.tasks_list->size(), 2u);  // the compound completion counts towards the target
}

// Six places make room for 6 / 2 = 3 pairs. The target of 3 differs from num, yet no report about
// the count may appear.
TEST_F(CheckAll, PairsAimAtHalfThePlacesWithoutCountReport)
{
    NecessaryObjectsPairs generator(SearchPairsTaskMode::num);  // num 0
    kovra::testing::LogCapture log;
    const GenerationResult result = generator.generate_objs(started.game, empty_places(6), 0.0f, 100.0f);
    EXPECT_EQ(dynamic_cast<const TasksListPairs&>(*result.tasks_list).num_left(), 3);
    EXPECT_EQ(log.count(platform::utf8_to_ansi("В задание не попало задаваемое число предметов")), 0);
    // The marking check still compares with num.
    EXPECT_FALSE(generator.check_marking(started.game, empty_places(6)));
}

// Two names give two pictures although num is 0, and the third place stays spare.
TEST_F(CheckAll, ImagesDrawEveryName)
{
    NecessaryObjectsImages generator(ImageType::icon);  // num 0
    generator.set_presentation_names({BasicStrDup<char>("lamp"), BasicStrDup<char>("barrel_open")});
    const GenerationResult result = generator.generate_objs(started.game, empty_places(3), 0.0f, 100.0f);
    EXPECT_EQ(result.tasks_list->size(), 2u);
}

}  // namespace
}  // namespace kovra::game::logic
