// The game-rule classes are known to the object streams by the names saved games carry.
#include "base/objects/abstract_factory.h"
#include "logic/bonuses/bonus_good_clicks.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/bonuses/bonus_tasks_schedule_manager.h"
#include "logic/bonuses/bonus_without_tips.h"
#include "logic/objects/compound_obj.h"
#include "logic/game/mission.h"
#include "logic/persons/person.h"
#include "logic/persons/persons_manager.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/tasks_list_differences.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_titles.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game::logic {
namespace {

// The test registers nothing itself: the factories must already be known when it runs. It takes
// each class through the steps a loading stream depends on: found by name, of the right type, able
// to make an object and delete it.
TEST(GameRuleFactories, RegisteredUnderTheirStreamNames)
{
    const struct {
        const char* name;
        // A reference, because std::type_info cannot be copied. The objects typeid names live
        // until the program ends, so the table may refer to them.
        const std::type_info& type;
    } cases[] = {
        {"Mission", typeid(Mission)},
        {"Person", typeid(Person)},
        {"PersonsManager", typeid(PersonsManager)},
        {"TasksListImages", typeid(TasksListImages)},
        {"TasksListTitles", typeid(TasksListTitles)},
        {"TasksListGroups", typeid(TasksListGroups)},
        {"TasksListPairs", typeid(TasksListPairs)},
        {"TasksListDifferences", typeid(TasksListDifferences)},
        {"TaskElementObjByTitle", typeid(TaskElementObjByTitle)},
        {"TaskElementCompoundComplete", typeid(TaskElementCompoundComplete)},
        {"CompoundObj", typeid(CompoundObj)},
        {"BonusTaskManager", typeid(BonusTaskManager)},
        {"BonusWithoutTips", typeid(BonusWithoutTips)},
        {"BonusGoodClicks", typeid(BonusGoodClicks)},
        {"BonusTasksScheduleManager", typeid(BonusTasksScheduleManager)},
    };
    for (const auto& c : cases) {
        // The full name has the word "class" and the namespace in front, as in "class
        // kovra::game::logic::Mission". It is spelled out here and not taken from typeid, whose
        // text depends on the compiler, so renaming a class or moving its namespace fails this
        // test before it breaks old saves.
        const std::string name = std::string("class kovra::game::logic::") + c.name;
        AbstractFactory* factory = AbstractFactory::find(name.c_str());
        // Fatal, since the next lines go through the pointer.
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ(*factory->type(), c.type) << name;
        // The factory returns an untyped pointer. as_object turns it into the common base, and
        // delete_obj must free it, because deleting through void* is undefined.
        void* made = factory->create_obj();
        EXPECT_NE(factory->as_object(made), nullptr) << name;
        factory->delete_obj(made);
    }
}

}  // namespace
}  // namespace kovra::game::logic
