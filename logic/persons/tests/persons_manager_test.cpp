/*
 * Plays the persons manager inside a started level and checks when it brings persons in. A test
 * takes elements from the counting list, runs an update and looks at the persons among the game's
 * objects. A person must leave the game and also be released by the test before the next can come.
 * The last two tests turn to saving: the bytes of a fresh manager, and a manager read back with
 * its person.
 */
#include "logic/persons/persons_manager.h"

#include "base/io/mem_buf.h"
#include "base/io/ptr_ref_io.h"
#include "base/testing/log_capture.h"
#include "logic/objects_data/obj_data.h"
#include "logic/persons/person.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/counting_tasks_list.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::CountingTasksList;

// Dialogue persons with a bonus task, named by their dialogue.
std::vector<PersonParams> persons(std::size_t n)
{
    // The number in the name is the position in the list, so a test can tell which person came.
    std::vector<PersonParams> all(n);
    for (std::size_t i = 0; i < n; ++i) {
        all[i].dialog_before_task_id = "person " + std::to_string(i);
        all[i].bonus_task_size = 1;
    }
    return all;
}

// A started level with persons, tasks list and manager. The manager joins last, so its first
// update finds the others in place.
struct ManagedLevel {
    ManagedLevel(std::uint32_t elements, std::size_t person_count) : list(std::make_shared<CountingTasksList>(elements))
    {
        testing::use_default_config();
        level.start();  // loads the level's own marking, which the persons then replace
        level.game.marking().set_persons(persons(person_count));
        level.game.set_tasks_list(list);
        level.game.add_obj(manager);
    }
    // The list takes a difference: with 3 taken, 10 asks for 7 more. The subtraction is unsigned,
    // so the target must not lie below the number already taken.
    void take_up_to(std::uint32_t taken) { list->take(taken - list->num_taken()); }
    // The persons in the game's objects, by their dialogue.
    std::vector<std::string> persons_in_game() const
    {
        std::vector<std::string> names;
        for (const auto& obj : level.game.objects())
            if (const auto* person = dynamic_cast<const Person*>(obj.get()))
                names.push_back(person->params().dialog_before_task_id);
        return names;
    }
    // The update runs while the caller still holds the person, so the next one cannot come before
    // the caller lets go of its pointer.
    void send_away(const std::shared_ptr<Person>& person)
    {
        level.game.remove_obj(person.get());
        level.game.update(0.1f);
    }

    testing::LevelGame level;
    std::shared_ptr<CountingTasksList> list;
    std::shared_ptr<PersonsManager> manager = std::make_shared<PersonsManager>();
};

TEST(PersonsManager, EachPersonComesAtItsShareOfTheTakenElements)
{
    const struct {
        std::uint32_t elements;
        // Person i, counted from 0, is expected at elements * (i + 1) / (persons + 1), rounded
        // down: 30 elements and two persons give 10 and 20.
        std::vector<std::uint32_t> thresholds;  // one per person
    } cases[] = {
        {7, {3}},            // 7 / 2 = 3.5
        {30, {10, 20}},
        {5, {1, 2, 3}},      // 1.25, 2.5, 3.75
        {2, {0, 1, 1}},      // 0.5, 1, 1.5
        {0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements);
        ManagedLevel level(c.elements, c.thresholds.size());
        for (std::size_t i = 0; i < c.thresholds.size(); ++i) {
            SCOPED_TRACE(i);
            const std::uint32_t threshold = c.thresholds[i];
            // Tries one element below the threshold, unless the list is past that point. In {0, 1,
            // 1} the last person's threshold is already reached, and going back to 0 would wrap in
            // take_up_to.
            if (threshold > 0 && threshold - 1 >= level.list->num_taken()) {
                level.take_up_to(threshold - 1);
                level.level.game.update(0.1f);
                EXPECT_EQ(level.manager->current_person(), nullptr);
                EXPECT_EQ(level.manager->next_person(), i);
            }
            level.take_up_to(threshold);
            level.level.game.update(0.1f);
            const std::shared_ptr<Person> person = level.manager->current_person();
            ASSERT_NE(person, nullptr);
            EXPECT_EQ(level.persons_in_game(), std::vector<std::string>{"person " + std::to_string(i)});
            EXPECT_EQ(person->game(), &level.level.game);
            EXPECT_EQ(level.manager->next_person(), i + 1);
            // The local pointer ends with this pass of the loop, which lets the next person come.
            level.send_away(person);
        }
        // Every person came and went: the manager stays idle.
        level.take_up_to(c.elements);
        level.level.game.update(0.1f);
        EXPECT_TRUE(level.persons_in_game().empty());
        EXPECT_EQ(level.manager->next_person(), c.thresholds.size());
    }
}

TEST(PersonsManager, NoFurtherPersonWhileOneIsInTheLevel)
{
    ManagedLevel level(30, 2);
    level.take_up_to(10);
    level.level.game.update(0.1f);
    std::shared_ptr<Person> first = level.manager->current_person();
    ASSERT_NE(first, nullptr);
    // Person 1 is due at 20, so at 30 just the first person's presence holds it back.
    level.take_up_to(30);
    level.level.game.update(0.1f);
    level.level.game.update(0.1f);
    EXPECT_EQ(level.persons_in_game(), std::vector<std::string>{"person 0"});

    level.send_away(first);
    EXPECT_TRUE(level.persons_in_game().empty());
    level.level.game.update(0.1f);  // still held here, so still live
    EXPECT_TRUE(level.persons_in_game().empty());
    first.reset();
    level.level.game.update(0.1f);
    EXPECT_EQ(level.persons_in_game(), std::vector<std::string>{"person 1"});
}

TEST(PersonsManager, IdleWithoutPersonsAndReportsAMissingTaskList)
{
    ManagedLevel without_persons(4, 0);
    without_persons.level.game.update(0.1f);
    EXPECT_TRUE(without_persons.persons_in_game().empty());

    ManagedLevel without_list(4, 1);
    without_list.level.game.set_tasks_list(nullptr);
    kovra::testing::LogCapture log;
    without_list.level.game.update(0.1f);
    EXPECT_EQ(log.expectations("tasks_list"), 1);
    EXPECT_TRUE(without_list.persons_in_game().empty());
}

TEST(PersonsManager, RecordLayout)
{
    PersonsManager manager;
    // The null pointer's bytes come from the same writer, so the test fixes their place in the
    // record, not their form.
    testing::BytesOut null_person;
    io::write_shared(null_person.stream(), std::shared_ptr<Person>{});
    testing::BytesOut out;
    manager.save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).u8(0).u32(0).text(null_person.bytes()).str());
}

TEST(PersonsManager, RoundTripKeepsThePersonInTheLevel)
{
    ManagedLevel level(7, 2);
    // With 7 elements and two persons the thresholds are 2 and 4, so 3 taken brings person 0 and
    // leaves person 1 waiting.
    level.take_up_to(3);
    level.level.game.update(0.1f);
    const std::shared_ptr<Person> person = level.manager->current_person();
    ASSERT_NE(person, nullptr);

    // As in a saved game: the manager, then the objects that own the person.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    io::write_shared(out, level.manager);
    io::write_shared(out, person);
    ASSERT_TRUE(out);
    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    std::shared_ptr<PersonsManager> manager;
    std::shared_ptr<Person> owner;
    io::read_shared(in, manager);
    io::read_shared(in, owner);
    ASSERT_TRUE(in);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->next_person(), 1u);
    EXPECT_EQ(manager->game(), nullptr);
    ASSERT_NE(owner, nullptr);
    // The person was written through two pointers and must come back as one shared object, not as
    // two copies.
    EXPECT_EQ(manager->current_person(), owner);
    EXPECT_EQ(owner->params().dialog_before_task_id, "person 0");
}

}  // namespace
}  // namespace kovra::game::logic
