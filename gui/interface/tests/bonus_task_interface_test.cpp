// The bonus task panel over a started game whose title list carries a bonus task: its numbered
// items, the cross-out of a taken object, and the slide in and out.

#include "gui/interface/bonus_task_interface.h"

#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/memory_image.h"
#include "gui/view/tests/effects_desktop.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_titles.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// One line per text, as wide as the text has characters, the texts kept in order.
class RecordedText final : public lib::LaidOutText {
public:
    explicit RecordedText(std::u16string text) : m_text(std::move(text)) {}
    // The height of 4 per text is what makes the item positions in the tests predictable, such as
    // 4 + 6 for the first item below the title.
    math::Dimensions2<int> extent() const override { return {static_cast<int>(m_text.size()), 4}; }
    int lines_count() const override { return 1; }
    std::u16string line_text(int i) const override { return i == 0 ? m_text : std::u16string(); }
    math::Point2<int> line_offset(int) const override { return {}; }
    void draw(Tulo::Graphics&) const override {}

private:
    std::u16string m_text;
};

// Gives each test a started game whose bonus candidates are four titles, the skins the panel reads
// and a layouter that records its texts. No source or destination position is set here, so a test
// that needs one adds it to the skin values before it builds its panel.
class BonusPanel : public ::testing::Test {
protected:
    BonusPanel()
    {
        common.values = {{"menu/game/interface/BonusTask/@position", "100;50"},
                         {"menu/game/interface/BonusTask/@cross_time", "0.5"},
                         {"menu/game/interface/BonusTask/elements_box/@position", "10;20"},
                         {"menu/game/interface/BonusTask/elements_box/@dimensions", "200;300"},
                         {"menu/game/interface/BonusTask/elements_box/@title_interval_y", "6"},
                         {"menu/game/interface/BonusTask/elements_box/@items_interval_y", "2"}};
        main.values = {{"menu/game/interface/BonusTask/title", "Bonus"},
                       {"menu/objs/cup", "Cup"}, {"menu/objs/key", "Key"},
                       {"menu/objs/lamp", "Lamp"}, {"menu/objs/rope", "Rope"}};
        // Once the constructor ends, the game holds the list and the raw pointer is used to fill
        // and clear the bonus group. It is good only as long as the game keeps this list, so a
        // test that installs another one works through its own pointer.
        auto list = std::make_shared<logic::TasksListTitles>();
        for (const char* key : {"cup", "key", "lamp", "rope"})
            list->add_title(key);
        desktop.started.game.set_tasks_list(list);
        titles = list.get();
    }

    lib::TextLayouter layout()
    {
        // The lambda keeps the fixture's address, so a panel built with it must not outlive the
        // test body.
        return [this](const std::u16string& text, const lib::TextLook&) {
            texts.push_back(text);
            return std::make_shared<RecordedText>(text);
        };
    }
    // Advances in small steps, as frames would, instead of one long update. The sum of floats may
    // land a step early or late, so callers pass times well beyond what they wait for.
    void run(BonusTaskInterface& panel, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            panel.update(0.05f);
    }

    core::testing::FakeSkinAttributes main;
    core::testing::FakeSkinAttributes common;
    // Declared after the two skins because it takes their addresses; it is also destroyed before
    // them.
    const core::testing::SkinAttributesScope skins{&main, &common};
    testing::EffectsDesktop desktop;
    logic::TasksListTitles* titles = nullptr;
    std::vector<std::u16string> texts;
};

TEST_F(BonusPanel, ShowsTheTitleAndTheBonusObjectsNumberedInTaskOrder)
{
    // The bonus group is still empty when the panel is built, so it starts hidden with nothing to
    // show.
    BonusTaskInterface panel(&desktop, layout());
    EXPECT_EQ(panel.state(), BonusTaskInterface::hidden);
    EXPECT_EQ(panel.level(), 99999999);
    // Without src and dst positions it slides in from the left by the background's width (none here).
    EXPECT_EQ(panel.shown_position(), (math::Point2i{100, 50}));

    // The seed makes the draw of three out of four titles repeatable. The expectations below are
    // built from the drawn group, so they hold for whichever titles come out.
    platform::srand(3);
    ASSERT_TRUE(titles->create_output_group_1(3));
    const auto& bonus = titles->output_group_1_cur();
    // The panel finds out about the group by looking at the list in its update: this one call
    // builds the items, starts the slide and plays the sound.
    panel.update(0.05f);
    EXPECT_EQ(panel.state(), BonusTaskInterface::appearing);
    EXPECT_EQ(desktop.sounds, (std::vector<std::string>{"data/sound/game/BonusTask/appear"}));

    // In the order in which the fixture added the titles, since the group holds indexes into that
    // list.
    const std::u16string names[] = {u"Cup", u"Key", u"Lamp", u"Rope"};
    std::vector<std::u16string> expected{u"Bonus"};
    // The panel's title takes items[0] and carries the task index -1, so the bonus objects start
    // at items[1].
    std::vector<int> indexes{-1};
    int n = 1;
    for (const std::uint32_t i : bonus) {
        const std::string number = std::to_string(n++) + ". ";
        // Widening byte by byte works because the number is plain ASCII.
        expected.push_back(std::u16string(number.begin(), number.end()) + names[i]);
        indexes.push_back(static_cast<int>(i));
    }
    // Each text is laid out whole, then line by line: the same text twice in a row.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(texts, expected);
    const auto& items = panel.items();
    ASSERT_EQ(items.size(), 4u);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].task_index, indexes[i]) << i;
    // Each line is 4 high: the first item below the title's interval, the others by theirs.
    EXPECT_EQ(items[1].y, 4 + 6);
    // With the first item at 10, the second stands at 10 + 4 + 2 = 16 and the third at 22.
    EXPECT_EQ(items[2].y, items[1].y + 4 + 2);
    EXPECT_EQ(items[3].y, items[2].y + 4 + 2);
}

TEST_F(BonusPanel, ByKeysTheItemsAreNamedByTheirGroupsTitles)
{
    // A person's bonus task in a level played by keys: the entries it asks for are the list's
    // groups, named as the list names them.
    main.values["menu/groups/t_boot"] = "Boot";
    main.values["menu/groups/t_bucket"] = "Bucket";
    main.values["menu/groups/t_fruit"] = "Fruit";
    auto list = std::make_shared<logic::TasksListGroups>();
    for (const char* key : {"t_boot", "t_bucket", "t_fruit"}) {
        logic::KeysHolder keys;
        keys.add(key);
        list->add_group(key, keys, 1);
    }
    // Replaces the fixture's title list, so the member titles is of no use from here on.
    desktop.started.game.set_tasks_list(list);
    // Guards the premise: in another play mode the names would not come from the groups and the
    // test would prove nothing.
    ASSERT_EQ(desktop.started.game.play_mode(), logic::PlayMode::by_keys);
    BonusTaskInterface panel(&desktop, layout());
    // Asks for as many groups as there are, so all three are taken and no seed is needed to know
    // the texts.
    ASSERT_TRUE(list->create_output_group_1(3));
    // Opened before the update that builds the items, so a play mode expectation reported while
    // naming them would be counted; none may be.
    const kovra::testing::LogCapture log;
    panel.update(0.05f);
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Bonus", u"1. Boot", u"2. Bucket", u"3. Fruit"}));
    EXPECT_EQ(log.expectations("play_mode == by_keys"), 0);
}

TEST_F(BonusPanel, ATakenObjectIsCrossedAndTheEmptyTaskSlidesOutOnTheNextUpdate)
{
    // Both ends of the slide are given here, so the resting places can be checked exactly: x runs
    // from -300 to 20 while y stays at 50.
    common.values["menu/game/interface/BonusTask/@position_src"] = "-300;50";
    common.values["menu/game/interface/BonusTask/@position_dst"] = "20;50";
    BonusTaskInterface panel(&desktop, layout());
    platform::srand(3);
    ASSERT_TRUE(titles->create_output_group_1(2));
    // The group's first entry is the one shown in items[1], right after the title.
    const std::uint32_t first = *titles->output_group_1_cur().begin();
    run(panel, 4.0f);
    ASSERT_EQ(panel.state(), BonusTaskInterface::shown);
    EXPECT_EQ(panel.current_position(), (math::Point2<float>{20, 50}));
    EXPECT_TRUE(panel.is_waiting());

    // Drops the sound of the appearance, so that only the sound of the cross-out is left to
    // compare.
    desktop.sounds.clear();
    auto erase = logic::GameAction::with<logic::GameActionId::erase_from_task>(
        std::make_shared<logic::GameActionData_EraseFromTask>(1, first));
    // Goes over the game's bus and not straight to the panel, so the panel's subscription is
    // tested too. The item is marked during the send, without an update in between.
    desktop.started.bus.send(erase);
    EXPECT_TRUE(panel.items()[1].crossed);
    EXPECT_FALSE(panel.items()[2].crossed);
    EXPECT_EQ(desktop.sounds, (std::vector<std::string>{"data/sound/game/BonusTask/element_cross"}));

    // Changes the list alone; the panel notices the empty group when it is next updated.
    titles->clear_output_group_1();
    EXPECT_EQ(panel.state(), BonusTaskInterface::shown);  // not before the next update
    panel.update(0.05f);
    EXPECT_EQ(panel.state(), BonusTaskInterface::disappearing);
    panel.update(0.5f);  // a quarter of the way: speed 0.5 after half a second
    const float x = panel.current_position().x();
    // Strict bounds on both sides: the panel has left its place but has not arrived, whatever the
    // exact pace.
    EXPECT_LT(x, 20.0f);
    EXPECT_GT(x, -300.0f);
    run(panel, 4.0f);
    EXPECT_EQ(panel.state(), BonusTaskInterface::hidden);
    // The items are kept while the panel slides out and are gone once it is hidden.
    EXPECT_TRUE(panel.items().empty());
    EXPECT_EQ(panel.current_position(), (math::Point2<float>{-300, 50}));
}

TEST_F(BonusPanel, AnItemWithoutEffectCrossesItselfOutOverTheCrossTime)
{
    // The factory in the third argument returns no effect, which makes the panel advance the
    // cross-out itself through cross_progress.
    BonusTaskInterface panel(&desktop, layout(), [](auto&&...) { return std::shared_ptr<ElementDisappearance>(); });
    platform::srand(3);
    ASSERT_TRUE(titles->create_output_group_1(1));
    const std::uint32_t first = *titles->output_group_1_cur().begin();
    run(panel, 4.0f);
    auto erase = logic::GameAction::with<logic::GameActionId::erase_from_task>(
        std::make_shared<logic::GameActionData_EraseFromTask>(1, first));
    desktop.started.bus.send(erase);
    // Opened after the send, so the two reports counted at the end come from the updates below.
    const kovra::testing::LogCapture log;
    panel.update(0.25f);
    // The skin's cross time is 0.5 s, so 0.25 s gives 0.25 / 0.5 = 0.5. The next second would add
    // 2 more, but progress stops at 1.
    EXPECT_FLOAT_EQ(panel.items()[1].cross_progress, 0.5f);
    panel.update(1.0f);
    EXPECT_FLOAT_EQ(panel.items()[1].cross_progress, 1.0f);
    EXPECT_EQ(log.expectations("disappearance"), 2);
}

TEST_F(BonusPanel, ANewTaskListHidesThePanelAtOnceAndAPlaneIndexPutsItInTheScene)
{
    common.values["menu/game/interface/BonusTask/@plane_index"] = "3";
    BonusTaskInterface panel(&desktop, layout());
    // Compare the first test, where no plane index is set and the level is 99999999.
    EXPECT_EQ(panel.level(), 550000000);
    EXPECT_EQ(panel.plane_index(), 3);
    platform::srand(3);
    ASSERT_TRUE(titles->create_output_group_1(2));
    run(panel, 1.0f);
    // Unlike an emptied group, which starts the slide out at the next update, this call hides the
    // panel and drops its items before it returns.
    panel.hide();
    EXPECT_EQ(panel.state(), BonusTaskInterface::hidden);
    EXPECT_TRUE(panel.items().empty());
}

}  // namespace
}  // namespace kovra::game::gui
