/*
 * Plays whole visits of a person in a started level: arriving by picture or dialogue, giving the
 * task, waiting for its outcome, closing it and leaving the game. Giving an own task puts the
 * person's list in force in place of the level's and holds back the mission's automatic
 * completion; finishing undoes both, and the tests watch that exchange from outside. Time is moved
 * by game updates, while presses, closed dialogues and bonus outcomes are fed in by hand. The last
 * tests save persons in the middle of a visit and compare the loaded ones through their records.
 */
#include "logic/persons/person.h"

#include "base/objects/factory.h"
#include "base/io/mem_buf.h"
#include "base/io/ptr_ref_io.h"
#include "base/testing/log_capture.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/mission.h"
#include "logic/objects_data/obj_data.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/counting_tasks_list.h"
#include "logic/testing/fake_skin.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::CountingTasksList;
using State = Person::State;

// Lets a stream create the test list again from its class name. As a constant at namespace level
// it is registered before the tests run, which the save tests need for lists held by a person.
const Factory<CountingTasksList, 3> counting_list_factory("class kovra::game::logic::testing::CountingTasksList");

const char* const image = "persons/ann.png";

// With both arguments left out the person has no task at all, which load_xml would refuse but the
// class accepts.
PersonParams picture(std::shared_ptr<TasksList> list = nullptr, std::uint32_t bonus = 0)
{
    PersonParams params;
    params.image_path = image;
    params.lang_xml_path = "persons/ann";
    // The slide is measured over a way of 1, not in pixels: 0.5 s to reach speed 1 covers 0.25,
    // braking takes the same, and the 0.5 left at full speed takes another 0.5 s.
    params.move_params = {2, 1, 2};  // about 1.5 s a slide
    params.task_list = std::move(list);
    params.task_list_title_key = "persons/ann/tasks";
    params.bonus_task_size = bonus;
    return params;
}

// An empty success or failure id means that no dialogue follows that outcome.
PersonParams dialogue(std::shared_ptr<TasksList> list, std::uint32_t bonus, std::string success, std::string fail)
{
    PersonParams params;
    params.dialog_before_task_id = "before";
    params.dialog_after_task_success_id = std::move(success);
    params.dialog_after_task_fail_id = std::move(fail);
    params.task_list = std::move(list);
    params.bonus_task_size = bonus;
    return params;
}

// A started level with a list of 10 elements, a bonus task manager and a 200 x 300 picture of
// a person in the skin, under the default configuration (screen height 768).
struct PersonLevel {
    PersonLevel()
    {
        // Comes first because a picture is placed by the configured screen height: 768 - 300 =
        // 468.
        testing::use_default_config();
        skin.add_image(image, 200, 300);
        level.start();
        level.game.play_params().tasks_list_title_key = "menu/tasks";
        level.game.set_tasks_list(level_list);
        level.game.add_obj(bonus);
        // Drops what starting the level posted, so the tests see only the actions that follow.
        level.creator.posted.clear();
    }
    // The returned pointer keeps the person alive after the game drops it, so its state can still
    // be checked then.
    std::shared_ptr<Person> add(PersonParams params)
    {
        auto person = std::make_shared<Person>(std::move(params));
        level.game.add_obj(person);
        return person;
    }
    // The dialogues asked for since the last call.
    std::vector<std::shared_ptr<GameActionData_StartDialog>> dialogs()
    {
        std::vector<std::shared_ptr<GameActionData_StartDialog>> found;
        for (const auto& action : level.creator.posted)
            if (action->id() == GameActionId::start_dialog)
                found.push_back(action->data<GameActionId::start_dialog>());
        // This clears the other posted actions too, so a test that wants those must look at them
        // before calling dialogs.
        level.creator.posted.clear();
        return found;
    }
    // Finds the person by its address among the game's objects; null means the game no longer
    // holds it.
    [[nodiscard]] bool in_game(const Person& person) const { return level.game.obj_shared_ptr(&person) != nullptr; }
    [[nodiscard]] bool mission_held() const { return level.game.mission()->auto_complete_suspended(); }
    [[nodiscard]] const std::string& title_key() const { return level.game.play_params().tasks_list_title_key; }
    // Each frame is 0.1 s, so a slide of 1.5 s takes about 15 of them.
    void update(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            level.game.update(0.1f);
    }
    // The limit of 1000 frames, 100 s of game time, turns a person that never reaches the state
    // into a failure instead of an endless loop. A failed assertion here leaves only this helper;
    // the calling test goes on.
    void run_until(const Person& person, State state)
    {
        for (int i = 0; i < 1000 && person.state() != state; ++i)
            update();
        ASSERT_EQ(person.state(), state);
    }
    // Sends the outcome straight over the bus, so no bonus task has to be played. A win carries
    // data, a loss is the bare action.
    void bonus_outcome(bool won)
    {
        GameAction action = won ? GameAction::with<GameActionId::bonus_task_complete>(std::make_shared<GameActionData_BonusTaskComplete>(5)) : GameAction(GameActionId::bonus_task_failed);
        level.bus.send(action);
    }

    // Declared before the level and so destroyed after it: the skin is still there while the level
    // and its objects go.
    testing::FakeSkin skin;
    testing::LevelGame level;
    std::shared_ptr<CountingTasksList> level_list = std::make_shared<CountingTasksList>(10);
    std::shared_ptr<BonusTaskManager> bonus = std::make_shared<BonusTaskManager>();
};

TEST(Person, PictureSlidesInAtTheBottomLeftWaitsForAPressAndSlidesOut)
{
    PersonLevel level;
    auto person = level.add(picture());
    // A picture person asks for no dialogue on arrival; this request is the only action posted.
    EXPECT_EQ(level.level.posted_ids(), std::vector<GameActionId>{GameActionId::game_packet_sender_request});
    EXPECT_EQ(person->state(), State::appearing);
    // It starts one picture width, 200, left of the screen and rests on the bottom edge, so only x
    // changes during the slide.
    EXPECT_EQ(person->position(), math::Point2f(-200, 468));

    level.update();
    EXPECT_GT(person->position().x(), -200.0f);
    EXPECT_LT(person->position().x(), 0.0f);
    EXPECT_EQ(person->position().y(), 468.0f);
    level.run_until(*person, State::shown);
    EXPECT_EQ(person->position(), math::Point2f(0, 468));
    // Three seconds, twice the length of a slide, show that the person waits for a press and does
    // not leave by itself.
    level.update(30);
    EXPECT_EQ(person->state(), State::shown);
    EXPECT_FALSE(person->task_given());

    EXPECT_TRUE(person->on_click());
    EXPECT_TRUE(person->task_given());
    EXPECT_EQ(person->state(), State::leaving);
    level.run_until(*person, State::gone);
    EXPECT_EQ(person->position(), math::Point2f(-200, 468));
    // Without a task of its own the task is done at once; without the skin's text it just goes.
    level.update();
    EXPECT_FALSE(level.in_game(*person));
}

// Without the picture there is no size to place it by, so the position keeps its default. The
// person is still added to the game, and the problem is reported once.
TEST(Person, PictureMissingFromTheSkinIsReportedAndLeavesThePositions)
{
    PersonLevel level;
    PersonParams params = picture();
    params.image_path = "persons/nobody.png";
    kovra::testing::LogCapture log;
    auto person = level.add(params);
    EXPECT_EQ(log.expectations("image"), 1);
    EXPECT_EQ(person->state(), State::appearing);
    EXPECT_EQ(person->position(), math::Point2f(0, 0));
}

TEST(Person, PictureWithAListComesBackForASecondPressOnlyWhenTheSkinHasItsText)
{
    for (const bool comes_back : {true, false}) {
        SCOPED_TRACE(comes_back ? "text in the skin" : "no text in the skin");
        PersonLevel level;
        // The key is the person's text path with /complete_task added; its presence alone decides
        // whether there is a second visit.
        if (comes_back)
            level.skin.add_key("persons/ann/complete_task");
        auto own = std::make_shared<CountingTasksList>(3);
        auto person = level.add(picture(own));
        level.run_until(*person, State::shown);
        EXPECT_EQ(level.level.game.tasks_list(), level.level_list);

        // The press exchanges list and title key together and holds the mission, all before the
        // next update.
        person->on_click();
        EXPECT_EQ(level.level.game.tasks_list(), own);
        EXPECT_EQ(level.title_key(), "persons/ann/tasks");
        EXPECT_TRUE(level.mission_held());
        level.run_until(*person, State::gone);
        // Two of three elements are not enough: the person stays off screen and its list stays in
        // force.
        own->take(2);
        level.update(5);
        EXPECT_EQ(person->state(), State::gone);
        EXPECT_EQ(level.level.game.tasks_list(), own);

        own->take_all();
        level.update();
        // Without a second visit, a single update after the list is done gives the level's list
        // back, releases the mission and removes the person.
        if (!comes_back) {
            EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
            EXPECT_EQ(level.title_key(), "menu/tasks");
            EXPECT_FALSE(level.mission_held());
            EXPECT_FALSE(level.in_game(*person));
            continue;
        }
        EXPECT_EQ(person->state(), State::appearing);
        level.run_until(*person, State::shown);
        EXPECT_EQ(level.level.game.tasks_list(), own);

        // The second press gives the level's list back at once, before the slide out.
        person->on_click();
        EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
        EXPECT_EQ(level.title_key(), "menu/tasks");
        EXPECT_FALSE(level.mission_held());
        EXPECT_TRUE(person->finished());
        EXPECT_EQ(person->state(), State::leaving);
        // Reaching the end of the slide does not remove the person yet; the update after it does.
        level.run_until(*person, State::gone);
        EXPECT_TRUE(level.in_game(*person));
        level.update();
        EXPECT_FALSE(level.in_game(*person));
    }
}

// The person has no own list, so the bonus task of 2 marks its elements in the level's list.
// Whether the person returns depends on the outcome as well as on the text in the skin.
TEST(Person, PictureComesBackToThankOnlyForABonusTaskWon)
{
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        PersonLevel level;
        level.skin.add_key("persons/ann/complete_task");
        auto person = level.add(picture(nullptr, 2));
        level.run_until(*person, State::shown);
        person->on_click();
        ASSERT_EQ(level.level.game.tasks_list()->output_group_1_src().size(), 2u);
        level.run_until(*person, State::gone);
        // Half a second off screen changes nothing, since the outcome is still open.
        level.update(5);
        EXPECT_EQ(person->state(), State::gone);  // the bonus task still runs

        level.bonus_outcome(won);
        level.update();
        if (won) {
            EXPECT_EQ(person->state(), State::appearing);
            EXPECT_TRUE(level.in_game(*person));
        } else {
            EXPECT_FALSE(level.in_game(*person));  // a lost bonus earns no thanks
        }
    }
}

// Each case runs an own list of 6 and a bonus task of 2 to the end, then expects the dialogue of
// the bonus outcome. An empty id for that outcome does not fall back to the other dialogue.
TEST(Person, DialoguePersonClosesItsTaskWithTheDialogueOfItsOutcome)
{
    const struct {
        const char* what;
        bool bonus_won;
        const char* success;
        const char* fail;
        const char* expected;  // null: no dialogue, the person just leaves
    } cases[] = {
        {"won", true, "thanks", "sorry", "thanks"},
        {"failed", false, "thanks", "sorry", "sorry"},
        {"failed without a failure dialogue", false, "thanks", "", nullptr},
        {"won without a success dialogue", true, "", "sorry", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PersonLevel level;
        kovra::testing::LogCapture log;
        auto own = std::make_shared<CountingTasksList>(6);
        auto person = level.add(dialogue(own, 2, c.success, c.fail));
        auto before = level.dialogs();
        ASSERT_EQ(before.size(), 1u);
        EXPECT_EQ(before[0]->dialog_id, "before");
        // The task is not given while the opening dialogue is open, however many updates pass.
        level.update(3);
        EXPECT_FALSE(person->task_given());
        EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
        EXPECT_TRUE(level.dialogs().empty());

        // Closing the dialogue is what gives the task, and it takes effect without an update.
        before[0]->on_closed();
        EXPECT_TRUE(person->task_given());
        EXPECT_EQ(level.level.game.tasks_list(), own);
        // The bonus elements are marked in the person's list, so that list has to be in force
        // before the bonus task starts.
        EXPECT_EQ(own->output_group_1_src().size(), 2u);
        EXPECT_TRUE(level.mission_held());

        // Finished only when both the list and the bonus task are over.
        own->take_all();
        level.update(3);
        EXPECT_TRUE(level.dialogs().empty());
        level.bonus_outcome(c.bonus_won);
        level.update();
        const auto after = level.dialogs();
        if (!c.expected) {
            // With no dialogue to wait for, the same update gives the list back and lets the
            // person go.
            EXPECT_TRUE(after.empty());
            EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
            EXPECT_FALSE(level.in_game(*person));
            continue;
        }
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->dialog_id, c.expected);
        // Further updates must not ask for the closing dialogue again while it is open.
        level.update(3);
        EXPECT_TRUE(level.dialogs().empty());
        // The person's list remains in force until the closing dialogue is closed, not just until
        // the task is done.
        EXPECT_EQ(level.level.game.tasks_list(), own);

        after[0]->on_closed();
        EXPECT_TRUE(person->finished());
        EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
        EXPECT_FALSE(level.mission_held());
        level.update();
        EXPECT_FALSE(level.in_game(*person));
        EXPECT_EQ(log.count("EXPECT"), 0) << log.text();
    }
}

// The opposite order to the test above: the bonus task is won first, and 5 of the 6 elements still
// do not finish the task.
TEST(Person, ListAndBonusTaskMustBothBeOver)
{
    PersonLevel level;
    auto own = std::make_shared<CountingTasksList>(6);
    auto person = level.add(dialogue(own, 2, "thanks", ""));
    level.dialogs()[0]->on_closed();
    level.bonus_outcome(true);
    own->take(5);
    level.update(3);
    EXPECT_TRUE(level.dialogs().empty());
    own->take_all();
    level.update();
    EXPECT_EQ(level.dialogs().size(), 1u);
}

// A bonus of 50 cannot be picked from 10 elements, so nothing is marked. No outcome will ever come
// over the bus, and if this did not count as failed the person would wait forever.
TEST(Person, BonusTaskThatCannotStartCountsAsFailed)
{
    PersonLevel level;
    kovra::testing::LogCapture log;
    auto person = level.add(dialogue(nullptr, 50, "thanks", "sorry"));  // the level has 10 elements
    level.dialogs()[0]->on_closed();
    EXPECT_EQ(level.level.game.tasks_list()->output_group_1_src().size(), 0u);
    level.update();
    const auto after = level.dialogs();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->dialog_id, "sorry");
}

// The dialogue's data can outlive the person's stay in the game and the person itself. Its
// callback therefore has to cope with both, and must not change the list or hold the mission in
// either case.
TEST(Person, DialogueClosingAfterThePersonLeftChangesNothing)
{
    PersonLevel level;
    auto person = level.add(dialogue(std::make_shared<CountingTasksList>(2), 0, "thanks", ""));
    auto before = level.dialogs();
    // The update completes the removal, which is checked before the dialogue is closed.
    level.level.game.remove_obj(person.get());
    level.update();
    ASSERT_FALSE(level.in_game(*person));
    before[0]->on_closed();  // detached but alive
    person.reset();
    before[0]->on_closed();  // gone
    EXPECT_EQ(level.level.game.tasks_list(), level.level_list);
    EXPECT_FALSE(level.mission_held());
}

// Writes the person as an object and reads it back through one buffer. The header has to be read
// before the object, as it was written, after going back to the start. The object read belongs to
// the caller, so the shared pointer takes it over, and it is in no game yet.
std::shared_ptr<Person> through_stream(const Person& person)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&person);
    EXPECT_TRUE(out);
    io::IStream in(&buffer);
    EXPECT_TRUE(in.seekg(0));
    in.read_header();
    std::shared_ptr<Person> read(in.read_object<Person>());
    EXPECT_TRUE(in);
    return read;
}

// The saved bytes serve as a comparison of all the fields a person saves, including those it has
// no getter for.
std::string record_of(const Person& person)
{
    testing::BytesOut out;
    person.save(out.stream());
    return out.bytes();
}

// An open dialogue cannot report back after loading, so the person acts on attaching as if it had
// been closed. Saved with the opening one, it gives its task; saved with the closing one, it
// finishes.
TEST(Person, LoadedPersonTakesOpenDialoguesAsClosed)
{
    enum class Saved { dialogue_before_open, task_running, dialogue_after_open };
    for (const Saved saved : {Saved::dialogue_before_open, Saved::task_running, Saved::dialogue_after_open}) {
        SCOPED_TRACE(static_cast<int>(saved));
        PersonLevel first;
        auto own = std::make_shared<CountingTasksList>(3);
        auto person = first.add(dialogue(own, 0, "thanks", ""));
        if (saved != Saved::dialogue_before_open)
            first.dialogs()[0]->on_closed();
        if (saved == Saved::dialogue_after_open) {
            own->take_all();
            first.update();
            ASSERT_EQ(first.dialogs().size(), 1u);
        }
        const std::shared_ptr<Person> read = through_stream(*person);
        ASSERT_NE(read, nullptr);

        PersonLevel second;
        // Counted beforehand because other objects may listen too; the one added must be the
        // loaded person's own.
        const std::size_t bonus_handlers = second.level.bus.handler_count(GameActionId::bonus_task_complete);
        // A loaded person is attached this way and not added as a new one, so it does not ask for
        // its opening dialogue again.
        read->attach_loaded(second.level.game);
        EXPECT_TRUE(second.dialogs().empty());
        EXPECT_EQ(second.level.bus.handler_count(GameActionId::bonus_task_complete), bonus_handlers + 1);
        const std::shared_ptr<TasksList> current = second.level.game.tasks_list();
        switch (saved) {
        case Saved::dialogue_before_open:
            // The list put in force is the copy loaded with the person, not the list of the first
            // level.
            EXPECT_TRUE(read->task_given());
            EXPECT_EQ(current, read->params().task_list);
            EXPECT_TRUE(second.mission_held());
            break;
        case Saved::task_running:
            EXPECT_EQ(current, second.level_list);  // the list in force is the one the game loaded
            EXPECT_TRUE(read->holds_level_tasks_list());
            EXPECT_TRUE(second.mission_held());
            break;
        case Saved::dialogue_after_open:
            // The person gives back the level's list from its own record. It is a third object
            // with 10 elements: neither the first level's list nor the one set in the second
            // level.
            EXPECT_TRUE(read->finished());
            EXPECT_FALSE(read->holds_level_tasks_list());
            ASSERT_NE(dynamic_cast<CountingTasksList*>(current.get()), nullptr);
            EXPECT_NE(current, second.level_list);  // the level's list as saved with the person
            EXPECT_EQ(current->size(), 10u);
            EXPECT_FALSE(second.mission_held());
            break;
        }
    }
}

TEST(Person, RecordLayout)
{
    PersonLevel level;
    auto person = level.add(picture());
    level.run_until(*person, State::shown);
    person->on_click();

    // The parameters are embedded as they save themselves; their inner layout is fixed by their
    // own test.
    testing::BytesOut params;
    person->params().save(params.stream());
    testing::BytesOut null_list;
    io::write_shared(null_list.stream(), std::shared_ptr<TasksList>{});
    testing::Bytes expected;
    expected.u8(0).u8(0).u32(2).text(params.bytes());
    // The current place, (0, 468) since the press came with the picture fully in, then the place
    // off screen and the place on screen.
    expected.f32(0).f32(468).i32(-200).i32(468).i32(0).i32(468);
    expected.u8(0).f32(0).f32(1).f32(0).f32(2).f32(2).f32(1).u8(0);
    // The level's list is null and its title key empty, because a person without an own list never
    // took them over.
    expected.text(null_list.bytes()).u32(0);
    expected.u8(1).u8(0).u8(0).u8(0).u8(0).u8(0);
    EXPECT_EQ(record_of(*person), expected.str());
}

TEST(Person, FactoryRoundTripAndCopyKeepEveryField)
{
    PersonLevel level;
    auto own = std::make_shared<CountingTasksList>(4);
    auto person = level.add(picture(own, 1));
    level.update(3);
    // The press comes 0.3 s into the slide, before the picture has arrived, and still gives the
    // task. The record then holds both the person's list and the level's.
    person->on_click();
    ASSERT_TRUE(person->holds_level_tasks_list());

    const std::shared_ptr<Person> read = through_stream(*person);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->game(), nullptr);
    EXPECT_TRUE(read->holds_level_tasks_list());
    ASSERT_NE(read->params().task_list, nullptr);
    // The loaded person has a list object of its own, so progress in one does not show in the
    // other.
    EXPECT_NE(read->params().task_list, own);
    EXPECT_EQ(record_of(*read), record_of(*person));

    // A copy keeps the saved state but not the game, so it begins detached, just as a loaded
    // person does.
    const Person copy(*person);
    EXPECT_EQ(copy.game(), nullptr);
    EXPECT_EQ(record_of(copy), record_of(*person));
}

}  // namespace
}  // namespace kovra::game::logic
