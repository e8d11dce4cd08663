/*
 * Sends clicks and takes into a started game and checks what it posts in answer. Listeners on the
 * bus reply by writing into the action's data, so a test subscribes them before it makes the game
 * post. The results are read from two places: the ids the creator recorded, in posting order, and
 * the game's object list. Every case runs on a game of its own, so nothing carries over from one
 * row to the next.
 */
#include "logic/game/game.h"

#include "base/testing/log_capture.h"
#include "logic/objects/static_obj.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/objs_data_manager_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using testing::StartedGame;
using Ids = std::vector<GameActionId>;

// The name goes in before add_obj, so the object is never in the game's list without one. The
// shared pointer comes back so that a test can compare identity and not just names, which matters
// where two objects are called the same.
std::shared_ptr<StaticObj> add_static(Game& game, const char* name)
{
    auto obj = std::make_shared<StaticObj>();
    obj->set_name(BasicStrDup<char>(std::string(name)));
    game.add_obj(obj);
    return obj;
}

int count(const Ids& ids, GameActionId id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

TEST(GameBadClicks, MeterFillsToAFoulAndSinksWithTime)
{
    const struct {
        const char* name;
        float seconds_between;
        bool count_error;
        bool reset_after_foul;
        int fouls;  // after four clicks
    } cases[] = {
        {"quick clicks: the third is a foul, then the meter starts again", 0.3f, true, true, 1},
        {"three seconds apart: never a foul", 3.0f, true, true, 0},
        {"listener does not count them", 0.3f, false, true, 0},
        {"no reset after a foul: the next click is a foul again", 0.3f, true, false, 2},
    };
    // Row one: clicks 1 and 2 fill the meter, click 3 is the foul and starts it again, click 4 is
    // the first of a new run, so one foul. In the last row the meter is not reset, so clicks 3 and
    // 4 are both fouls: two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedGame s;
        // The listener captures the row by reference. That holds because s, with the bus inside
        // it, is destroyed at the end of the loop body, before the row is.
        s.bus.subscribe(GameActionId::bad_click, [&](GameAction& action) {
            auto data = action.data<GameActionId::bad_click>();
            data->count_error = c.count_error;
            data->reset_after_foul = c.reset_after_foul;
        });
        for (int i = 0; i < 4; ++i) {
            s.game.bad_click();
            // Time passes for the game through update alone, so this argument is the gap between
            // clicks, whatever the test takes to run.
            s.game.update(c.seconds_between);
        }
        // A click the listener refuses to count is still posted as a bad_click; the answer affects
        // the fouls.
        EXPECT_EQ(count(s.creator.posted, GameActionId::bad_click), 4);
        EXPECT_EQ(count(s.creator.posted, GameActionId::foul), c.fouls);
    }
}

// The play screen's press: on_click goes out first, and the click follows only while no
// handler cleared proceed (on an empty level the click finds nothing).
TEST(GamePress, OnClickGoesFirstAndAClearedProceedKeepsTheClickBack)
{
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        StartedGame s;
        s.bus.subscribe(GameActionId::on_click,
                        [&](GameAction& action) { action.data<GameActionId::on_click>()->proceed = !cleared; });
        s.game.press_on_field({10.0f, 10.0f});
        const Ids expected = cleared ? Ids{GameActionId::on_click} : Ids{GameActionId::on_click, GameActionId::bad_click};
        // The whole list is compared, so a bad_click that slipped out after proceed was cleared
        // would fail here, and so would a wrong order.
        EXPECT_EQ(s.creator.posted, expected);
    }
}

TEST(GameTake, ListenerOfTheQuestionCanKeepTheObject)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        StartedGame s(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
        const auto key = add_static(s.game, "key");
        std::shared_ptr<MaterialObj> asked;
        s.bus.subscribe(GameActionId::before_take_obj, [&](GameAction& action) {
            auto data = action.data<GameActionId::before_take_obj>();
            asked = data->obj;
            data->allowed = allowed;
        });
        // Starts false and stays so when the take is refused, since the take_obj listener then has
        // nothing to hear. That is why one comparison with allowed serves both rows.
        bool item = false;
        s.bus.subscribe(GameActionId::take_obj, [&](GameAction& action) { item = action.data<GameActionId::take_obj>()->item; });
        s.creator.posted.clear();
        s.game.take(*key);
        EXPECT_EQ(asked, key);
        EXPECT_EQ(count(s.creator.posted, GameActionId::take_obj), allowed ? 1 : 0);
        // An allowed take leaves the object marked; this pass is what drops it from the list, so
        // the lookup has to come after it.
        s.game.remove_marked_objs();
        EXPECT_EQ(s.game.obj_shared_ptr(key.get()) == nullptr, allowed);
        EXPECT_EQ(item, allowed);  // "key" is an inventory item of the fixture
    }
}

TEST(GameLookups, MaterialObjIsTheLastOfItsName)
{
    StartedGame s;
    add_static(s.game, "vase");
    const auto second = add_static(s.game, "vase");
    const auto key = add_static(s.game, "key");
    // An object that is no MaterialObj sits in the list as well, and the lookups by name have to
    // pass over it.
    s.add("not material");
    kovra::testing::LogCapture log;
    // Two objects carry this name: the one added later is the answer, and the duplicate is
    // reported.
    EXPECT_EQ(s.game.material_obj(BasicStrDup<char>(std::string("vase"))), second);
    EXPECT_EQ(log.expectations("!res"), 1);
    EXPECT_EQ(s.game.material_obj(BasicStrDup<char>(std::string("key"))), key);
    EXPECT_EQ(s.game.material_obj(BasicStrDup<char>(std::string("lamp"))), nullptr);
    EXPECT_EQ(log.expectations("!res"), 1);
}

}  // namespace
}  // namespace kovra::game::logic
