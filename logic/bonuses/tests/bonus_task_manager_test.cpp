/*
 * Tests the bonus task manager where no task list is present: what it subscribes to when attached,
 * what it reports when it cannot work, and what it stores. Actions go through the started game's
 * bus, while the fixture records the posted actions and a log capture counts the failed
 * expectations.
 */
#include "logic/bonuses/bonus_task_manager.h"

#include "base/io/mem_buf.h"
#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra::game::logic {
namespace {

TEST(BonusTaskManager, AttachingListensToTheBonusActions)
{
    testing::StartedGame started;
    auto manager = std::make_shared<BonusTaskManager>();
    // Counted before attaching, so handlers that the fixture may have of its own do not affect the
    // comparison.
    const std::size_t before[] = {started.bus.handler_count(GameActionId::before_take_obj), started.bus.handler_count(GameActionId::take_obj_confirmed),
                                  started.bus.handler_count(GameActionId::erase_from_task)};
    started.game.add_obj(manager);
    EXPECT_EQ(started.creator.posted, (std::vector<GameActionId>{GameActionId::game_packet_sender_request}));
    EXPECT_EQ(started.bus.handler_count(GameActionId::before_take_obj), before[0] + 1);
    EXPECT_EQ(started.bus.handler_count(GameActionId::take_obj_confirmed), before[1] + 1);
    EXPECT_EQ(started.bus.handler_count(GameActionId::erase_from_task), before[2] + 1);
    EXPECT_FALSE(manager->on_click());

    // Leaving the game drops the handlers with the object.
    started.game.remove_obj(manager.get());
    // The manager is taken out in two steps, marking and then removal. The test's own pointer is
    // released last, since the handlers go with the object itself.
    started.game.remove_marked_objs();
    manager.reset();
    EXPECT_EQ(started.bus.handler_count(GameActionId::erase_from_task), before[2]);
}

TEST(BonusTaskManager, WithoutTaskListNothingHappensButReports)
{
    testing::StartedGame started;
    auto manager = std::make_shared<BonusTaskManager>();
    started.game.add_obj(manager);
    // Forgets the registry request posted while attaching, so the later check for an empty list
    // sees only what the actions cause.
    started.creator.posted.clear();

    kovra::testing::LogCapture log;
    EXPECT_FALSE(manager->start_bonus_task(2));
    GameAction before_take = GameAction::with<GameActionId::before_take_obj>(std::make_shared<GameActionBeforeTakeObj>(nullptr, 3));
    started.bus.send(before_take);
    // Without a task list the manager does not refuse the object: allowed stays true.
    EXPECT_TRUE(before_take.data<GameActionId::before_take_obj>()->allowed);
    GameAction erase = GameAction::with<GameActionId::erase_from_task>(std::make_shared<GameActionData_EraseFromTask>(1, 3));
    started.bus.send(erase);
    // One report each from the start, the take and the erase, and neither a win nor a loss is
    // posted.
    EXPECT_EQ(log.expectations("tasks_list"), 3);
    EXPECT_TRUE(started.creator.posted.empty());

    // A missing payload is reported under its own condition and leaves nothing pending.
    GameAction no_payload(GameActionId::before_take_obj);
    started.bus.send(no_payload);
    EXPECT_EQ(log.expectations("action.data<GameActionBeforeTakeObj>()"), 1);
    GameAction no_answer(GameActionId::take_obj_confirmed);
    started.bus.send(no_answer);
    EXPECT_EQ(log.expectations("action.data<GameActionData_Bool>()"), 1);
    EXPECT_EQ(manager->pending_count(), 0u);
}

TEST(BonusTaskManager, RecordIsTheObjPartAndAVersion)
{
    const BonusTaskManager manager;
    testing::BytesOut out;
    manager.save(out.stream());
    // One version byte for the Obj part and one for the manager.
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).u8(0).str());

    io::MemBuf buffer;
    io::OStream stream_out(&buffer);
    stream_out.write_header();
    stream_out.write_object(&manager);
    ASSERT_TRUE(stream_out);
    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    const std::unique_ptr<BonusTaskManager> read(in.read_object<BonusTaskManager>());
    EXPECT_TRUE(in);
    ASSERT_NE(read, nullptr);
    // Reading creates the object only; it belongs to no game until it is attached.
    EXPECT_EQ(read->game(), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
