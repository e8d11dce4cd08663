#include "logic/bonuses/bonus_tasks_schedule_manager.h"

#include "base/io/mem_buf.h"
#include "base/testing/log_capture.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/tasks_list_stub.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kovra::game::logic {
namespace {

// A list of n plain elements whose elements the test crosses off itself.
class PlainList final : public TasksListStub {
public:
    explicit PlainList(std::uint32_t n) : TasksListStub(TaskListType::titles), m_size(n) {}
    std::uint32_t size() const override { return m_size; }
    std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    void save(io::OStream& out) const override { save_base(out); }
    void load(io::IStream& in) override { load_base(in); }
    // Crosses off the first open element, bonus group first, as the player would take it.
    std::uint32_t take_next()
    {
        std::uint32_t index = 0;
        if (!output_group_1_cur().empty())
            index = *output_group_1_cur().begin();
        else
            while (is_taken(index) || output_group_1_src().count(index))
                ++index;
        cross_off(index);
        return index;
    }

private:
    std::uint32_t m_size;
};

std::shared_ptr<BonusGroupParams> groups(std::uint32_t num, std::uint32_t size)
{
    auto params = std::make_shared<BonusGroupParams>();
    params->enabled = true;
    params->groups_num = num;
    params->group_size = size;
    params->score_prize = 100;
    return params;
}

struct ScheduledLevel {
    ScheduledLevel(std::uint32_t shown, std::shared_ptr<BonusGroupParams> params)
    {
        list->set_output_group_0_required_size(shown);
        s.game.set_tasks_list(list);
        s.game.add_obj(manager);
        s.game.play_params().bonus_group_params = std::move(params);
        s.game.add_obj(schedule);
    }
    // The player crosses off one element: the list announces it with `erase_from_task`.
    void take()
    {
        const bool bonus = !list->output_group_1_cur().empty();
        const std::uint32_t index = list->take_next();
        GameAction erased = GameAction::with<GameActionId::erase_from_task>(std::make_shared<GameActionData_EraseFromTask>(bonus ? 1 : 0, index));
        s.bus.send(erased);
        s.game.update(0.01f);
    }

    testing::StartedGame s;
    std::shared_ptr<PlainList> list = std::make_shared<PlainList>(40);
    std::shared_ptr<BonusTaskManager> manager = std::make_shared<BonusTaskManager>();
    std::shared_ptr<BonusTasksScheduleManager> schedule = std::make_shared<BonusTasksScheduleManager>();
};

TEST(BonusTasksScheduleManager, ThresholdsSplitTheLevelIntoPeriods)
{
    const struct {
        std::uint32_t groups_num, group_size, started, erased, left, shown, threshold;
    } cases[] = {
        {2, 3, 0, 0, 40, 6, 11},           // period 20: the first group 9 before its end
        {2, 3, 1, 11, 29, 6, 31},          // the second one a period later
        {2, 3, 2, 31, 9, 6, 41},           // every group opened: beyond the whole level
        {1, 3, 0, 0, 8, 6, 0xFFFFFFFFu},   // period 8 too short for 3 + 6: wraps, never reached
        {3, 2, 0, 3, 27, 4, 4},            // period 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        BonusGroupParams params;
        params.enabled = true;
        params.groups_num = c.groups_num;
        params.group_size = c.group_size;
        EXPECT_EQ(BonusTasksScheduleManager::threshold(params, c.started, c.erased, c.left, c.shown), c.threshold);
    }
}

TEST(BonusTasksScheduleManager, OpensEachGroupWhenItsPeriodAllows)
{
    ScheduledLevel level(6, groups(2, 3));
    std::vector<std::int32_t> prizes;
    level.s.bus.subscribe(GameActionId::bonus_task_complete, [&prizes](GameAction& action) {
        if (const auto won = action.data<GameActionId::bonus_task_complete>())
            prizes.push_back(won->score_prize);
    });
    std::vector<std::uint32_t> opened_after;
    for (std::uint32_t erased = 1; erased <= 40; ++erased) {
        const std::uint32_t before = level.schedule->groups_started();
        level.take();
        if (level.schedule->groups_started() != before)
            opened_after.push_back(erased);
    }
    // Crossing off the bonus group's own elements moves the schedule forward too.
    EXPECT_EQ(opened_after, (std::vector<std::uint32_t>{11, 31}));
    EXPECT_EQ(level.schedule->erased(), 40u);
    // Both groups were taken in order: the bonus task manager announced two wins.
    const auto& posted = level.s.creator.posted;
    EXPECT_EQ(std::count(posted.begin(), posted.end(), GameActionId::bonus_task_complete), 2);
    // Each with the prize of the game's play parameters.
    EXPECT_EQ(prizes, (std::vector<std::int32_t>{100, 100}));
}

TEST(BonusTasksScheduleManager, RunningGroupDelaysTheNextAndIsReported)
{
    ScheduledLevel level(6, groups(2, 3));
    // Nothing taken, 40 left: period (21 + 40) / 2 = 30, due from 30 - 3 - 6 = 21 crossed off.
    for (int i = 0; i < 21; ++i) {
        GameAction erased = GameAction::with<GameActionId::erase_from_task>(std::make_shared<GameActionData_EraseFromTask>(0, 39));
        level.s.bus.send(erased);
    }
    ASSERT_TRUE(level.manager->start_bonus_task(3));  // a person's bonus task, still running
    kovra::testing::LogCapture log;
    level.s.game.update(0.01f);
    level.s.game.update(0.01f);
    EXPECT_EQ(level.schedule->groups_started(), 0u);
    EXPECT_EQ(log.expectations("ok"), 2);  // retried every frame
    level.list->clear_output_group_1();
    level.s.game.update(0.01f);
    EXPECT_EQ(level.schedule->groups_started(), 1u);
    EXPECT_EQ(level.list->output_group_1_cur().size(), 3u);
}

TEST(BonusTasksScheduleManager, WithoutTaskListOrGroupsItLeavesTheLevel)
{
    const struct {
        bool list;
        std::shared_ptr<BonusGroupParams> params;
    } cases[] = {{false, groups(2, 3)}, {true, nullptr}, {true, std::make_shared<BonusGroupParams>()},
                 {true, groups(0, 3)}};
    for (const auto& c : cases) {
        testing::StartedGame s;
        if (c.list)
            s.game.set_tasks_list(std::make_shared<PlainList>(10));
        auto schedule = std::make_shared<BonusTasksScheduleManager>();
        s.game.play_params().bonus_group_params = c.params;
        s.game.add_obj(schedule);
        s.game.update(0.01f);
        EXPECT_TRUE(s.game.objects().empty());
    }
}

TEST(BonusTasksScheduleManager, TooSmallLevelIsReportedOncePerRun)
{
    // The program's own text, in the ANSI code page as every log line of the game rules.
    const std::string warning = platform::utf8_to_ansi("Не хватает объектов в задании на все бонусные группы");
    kovra::testing::LogCapture log;
    int after_first_level = 0;
    for (int level_no = 0; level_no < 2; ++level_no) {
        ScheduledLevel level(30, groups(2, 3));  // period 20 < 3 + 30
        level.s.game.update(0.01f);
        level.s.game.update(0.01f);
        if (level_no == 0)
            after_first_level = log.count(warning);
    }
    // Once per process: an earlier test of this run may have given it already.
    EXPECT_LE(after_first_level, 1);
    EXPECT_EQ(log.count(warning), after_first_level);
}

TEST(BonusTasksScheduleManager, StoredFormRoundTripsByFactoryName)
{
    ScheduledLevel level(6, groups(2, 3));
    for (int i = 0; i < 12; ++i)
        level.take();
    testing::BytesOut out;
    level.schedule->save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).u8(0).u32(1).u32(12).str());

    io::MemBuf buffer;
    io::OStream stream_out(&buffer);
    stream_out.write_header();
    stream_out.write_object(level.schedule.get());
    ASSERT_TRUE(stream_out);
    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    const std::unique_ptr<BonusTasksScheduleManager> back(in.read_object<BonusTasksScheduleManager>());
    ASSERT_TRUE(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->groups_started(), 1u);
    EXPECT_EQ(back->erased(), 12u);
}

}  // namespace
}  // namespace kovra::game::logic
