/*
 * Checks check_complete_ability(), which decides whether the objects of the task can be taken by
 * clicking and reports the answer in a message box and the log. The fixture places objects with
 * pixel shapes in a level, and run() rebuilds the hit map before it calls the check. The tests
 * then read the recorded boxes, the log, the mission state and the check_done flag.
 */
#include "logic/game/level_complete_check.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/game/mission.h"
#include "logic/testing/pixel_shape.h"
#include "logic/testing/titles_level.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::PixelShape;
using testing::solid;

// A titles level of one 800x600 window and plane, whose message boxes are recorded and
// closed with their button.
class CompleteCheck : public ::testing::Test {
protected:
    CompleteCheck()
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
        titles.level.game.windows() = make_windows(std::vector<math::Rect2<int>>{math::Rect2<int>({0, 0}, 800, 600)});
        titles.level.game.planes() = make_planes(std::vector<math::Point2i>{{800, 600}}, 800, 600);
        // The handler captures this fixture, so the destructor has to put the previous one back
        // before the fixture is gone.
        m_previous = platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t, void*) {
            boxes.push_back(std::string(caption) + ": " + text);
            return static_cast<int>(platform::id_ok);
        });
    }
    ~CompleteCheck() override { platform::set_message_box_handler(m_previous); }

    std::shared_ptr<StaticObj> add(const std::string& name, const std::string& title, std::shared_ptr<Shape> shape,
                                   std::uint32_t level)
    {
        // The creator supplies the shape of the object made on the next line, so it has to be set
        // first.
        titles.level.creator.shape = std::move(shape);
        auto obj = titles.add(name, title);
        obj->set_position(Position(0, 0, {0, 0}, level, 1));
        return obj;
    }
    void run()
    {
        // Objects are added after the level is built, so the map has to be refreshed before the
        // check looks for them.
        titles.level.game.hash_rangers_map().refresh(titles.level.game.objs_data_manager().get(),
                                                     titles.level.game.objects());
        check_complete_ability(titles.level.game, check_done);
    }

    testing::TitlesLevel titles{{"cup", "lamp"}, 2};
    std::vector<std::string> boxes;
    // Kept between calls of run(), which is how a second run knows that the check is done.
    bool check_done = false;

private:
    platform::MessageBoxHandler m_previous;
};

TEST_F(CompleteCheck, EveryObjectHitAtTenPointsCompletesTheLevel)
{
    add("cup1", "cup", solid({10, 10, 40, 40}), 1);
    add("lamp1", "lamp", solid({100, 10, 140, 40}), 1);
    run();
    EXPECT_EQ(boxes, std::vector<std::string>{"level_complete_ability_checked: Все объекты задания можно взять"});
    EXPECT_EQ(titles.level.game.mission()->state(), Mission::State::complete);
    run();  // once per level
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CompleteCheck, ACoveredObjectIsReportedWithItsCount)
{
    add("cup1", "cup", solid({10, 10, 40, 40}), 1);
    // The rug is not in the task, yet its higher level, 2 against 1, takes the hits away from the
    // cup.
    add("rug", "rug", solid({0, 0, 50, 50}), 2);  // on top of the cup everywhere
    // The map hits only inside the box: x 101..103, y 11..12 give 6 points.
    add("lamp1", "lamp", solid({100, 10, 104, 13}), 1);
    kovra::testing::LogCapture log;
    run();
    EXPECT_EQ(log.expectations("Для объекта с obj_name = cup1 кол-во точек взятия = 0"), 1);
    // Three columns by two rows give 6, short of the ten points wanted, so a partly reachable
    // object is reported as well.
    EXPECT_EQ(log.expectations("Для объекта с obj_name = lamp1 кол-во точек взятия = 6"), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "level_complete_ability_checked: Не все объекты задания можно взять. Смотрите log"});
}

TEST_F(CompleteCheck, AShapeNotReadyPutsTheCheckOff)
{
    auto shape = solid({10, 10, 40, 40});
    // One shape that is not ready holds back the whole check, though the lamp could be tested
    // already. With check_done still false, a later call can try again.
    shape->ready = false;
    add("cup1", "cup", shape, 1);
    add("lamp1", "lamp", solid({100, 10, 140, 40}), 1);
    run();
    EXPECT_FALSE(check_done);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace kovra::game::logic
