// Every lesson by its id: which list teaches it, in what place, as which class, and the gate it
// starts through. The player's record is indexed by these ids, so a lesson that moved would
// read another lesson's state.

#include "gui/tutor/desktop_event_lessons.h"
#include "gui/tutor/interface_lessons.h"
#include "gui/tutor/mini_game_lessons.h"
#include "gui/tutor/tutor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeinfo>

namespace kovra::game {
namespace {

// Holds hand-written tables against what the lesson code builds. The first test calls the three
// list functions and checks the listed lessons for id, class and starting state, then counts ids
// over all the lists together. The second test needs no list: it checks the lookups from an id to
// a mini-game type, and from a task-list lesson's id to its mode and text key. No tutor, screen or
// player record takes part, so a failure here points at the lists or the lookups themselves.
enum class List { desktop, mini_game, trophy_room };

// The pointer form of dynamic_cast yields null on a mismatch instead of throwing. It also accepts
// classes derived from T, so a row that names a base class would pass for a subclass too.
template <class T>
bool is(const TutorLesson& lesson)
{
    return dynamic_cast<const T*>(&lesson) != nullptr;
}

TEST(TutorLessons, EveryLessonByItsId)
{
    using Check = std::function<bool(const TutorLesson&)>;
    // The place is the index in the list, not the id: lesson 29 stands at place 7, between 20 and
    // 21. Order has a meaning of its own, since of two desktop lessons due together the earlier
    // one shows first. Rows 6 and 19 pin the ends of the run of mini-game lessons at places 0 and
    // 13.
    const struct {
        int id;
        List list;
        std::size_t place;
        Check kind;
    } cases[] = {
        {0, List::desktop, 0, is<TutorLesson_BadClicks>},
        {1, List::desktop, 1, is<TutorLesson_TasksList>},
        {2, List::desktop, 2, is<TutorLesson_TasksList>},
        {3, List::desktop, 3, is<TutorLesson_TasksList>},
        {4, List::desktop, 4, is<TutorLesson_TasksList>},
        {5, List::desktop, 5, is<TutorLesson_TasksList>},
        {20, List::desktop, 6, is<TutorLesson_Ghost>},
        {29, List::desktop, 7, is<TutorLesson_Ghosts>},
        {21, List::desktop, 8, is<TutorLesson_Tip>},
        {22, List::desktop, 9, is<TutorLesson_DynObj>},
        {23, List::desktop, 10, is<TutorLesson_CompoundObj>},
        {24, List::desktop, 11, is<TutorLesson_Obj>},
        {25, List::desktop, 12, is<TutorLesson_Obj>},
        {26, List::desktop, 13, is<TutorLesson_Obj>},
        {27, List::desktop, 14, is<TutorLesson_LightingObj>},
        {28, List::desktop, 15, is<TutorLesson_Time>},
        {30, List::desktop, 16, is<TutorLesson_Fairy>},
        {31, List::desktop, 17, is<TutorLesson_Score>},
        {33, List::desktop, 18, is<TutorLesson_BonusTask>},
        {41, List::desktop, 19, is<TutorLesson_TaskElementHintImage>},
        {6, List::mini_game, 0, is<TutorLesson_MiniGame>},
        {19, List::mini_game, 13, is<TutorLesson_MiniGame>},
        {34, List::mini_game, 14, is<TutorLesson_PipeTest>},
        {42, List::mini_game, 15, is<TutorLesson_RadioTransmitting>},
        {37, List::mini_game, 16, is<TutorLessonByEvent>},
        {38, List::mini_game, 17, is<TutorLessonByEvent>},
        {39, List::mini_game, 18, is<TutorLessonByEvent>},
        {40, List::mini_game, 19, is<TutorLessonByEvent>},
        {32, List::trophy_room, 0, is<TutorLesson_TrophyRoom>},
    };
    const std::map<List, std::vector<std::shared_ptr<TutorLesson>>> lists{
        {List::desktop, desktop_lessons()}, {List::mini_game, mini_game_lessons()},
        {List::trophy_room, trophy_room_lessons()}};
    EXPECT_EQ(lists.at(List::desktop).size(), 20u);
    EXPECT_EQ(lists.at(List::mini_game).size(), 20u);
    EXPECT_EQ(lists.at(List::trophy_room).size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& list = lists.at(c.list);
        // Must come before the indexing below, which has no bounds check; a list that is too short
        // ends the whole test here.
        ASSERT_LT(c.place, list.size());
        const TutorLesson& lesson = *list[c.place];
        EXPECT_EQ(lesson.id(), c.id);
        EXPECT_TRUE(c.kind(lesson)) << typeid(lesson).name();
        EXPECT_TRUE(lesson.is_active());
    }
    // Ids 35 and 36 belong to no lesson; no id is taught twice.
    std::map<int, int> seen;
    // Counted across all three lists, because an id shared by two lists would point both lessons
    // at the same entry of the record.
    for (const auto& [list, lessons] : lists)
        for (const auto& lesson : lessons)
            ++seen[lesson->id()];
    for (const auto& [id, count] : seen)
        EXPECT_EQ(count, 1) << id;
    // Uses count() because operator[] would insert the missing id.
    for (int id : {35, 36})
        EXPECT_EQ(seen.count(id), 0u) << id;
}

TEST(TutorLessons, MiniGameTypesAndTaskListTextsByIdAndMode)
{
    // Ids 5 and 20 lie just outside the run from 6 to 19 and probe both of its edges.
    const struct {
        int id;
        const char* type;
    } types[] = {{6, "gears"},       {7, "quorbix"},  {8, "puzzle"},      {9, "pipe"},
                 {10, "combination_lock"}, {11, "board_recovery"}, {12, "walk"}, {13, "painter"},
                 {14, "pipe_move"},  {15, "radio"},   {16, "associations"}, {17, "carving"},
                 {18, "pick_lock"},  {19, "puzzle_rotation"}, {5, ""}, {20, ""}};
    for (const auto& c : types)
        EXPECT_EQ(mini_game_type_of_lesson(c.id), c.type) << c.id;

    const char* const texts[] = {"menu/tutor/search_by_title", "menu/tutor/search_pairs",
                                 "menu/tutor/search_differences", "menu/tutor/search_by_image",
                                 "menu/tutor/search_by_keys"};
    // Modes count from 0 and ids from 1, so lesson 3 has mode 2 and takes texts[2], the
    // differences text.
    for (int id = 1; id <= 5; ++id) {
        const TutorLesson_TasksList lesson(id);
        EXPECT_EQ(lesson.mode(), id - 1);
        EXPECT_EQ(lesson.look().text_key, texts[id - 1]);
    }
}

}  // namespace
}  // namespace kovra::game
