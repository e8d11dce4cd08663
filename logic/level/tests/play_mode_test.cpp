/*
 * Checks the two parsers that turn level text into a PlayMode or a TaskListType, and the mapping
 * from a task list number to a mode. Unknown text is an error that is both logged and thrown,
 * while an unknown number quietly gives PlayMode::none.
 */
#include "logic/level/play_mode.h"

#include "logic/tasks/task_list_type.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kovra::game::logic {
namespace {

// Each text goes through both parsers, so a name of one must be refused by the other. Matching
// respects case and does not trim spaces, and "none" is refused although PlayMode has that value.
TEST(PlayMode, ParsersAcceptExactlyTheirNames)
{
    const struct {
        const char* text;
        int play_mode;       // -1: rejected
        int task_list_type;  // -1: rejected
    } cases[] = {
        {"by_title", 0, -1},         {"search_pairs", 1, -1}, {"search_differences", 2, -1},
        {"by_image", 3, -1},         {"by_keys", 4, -1},      {"titles", -1, 0},
        {"pairs", -1, 1},            {"differences", -1, 2},  {"images", -1, 3},
        {"groups", -1, 4},           {"By_title", -1, -1},    {" by_keys", -1, -1},
        {"by_keys ", -1, -1},        {"Titles", -1, -1},      {"groups\n", -1, -1},
        {"", -1, -1},                {"none", -1, -1},        {"play_mode_size", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.play_mode >= 0)
            EXPECT_EQ(play_mode_from_str(c.text), static_cast<PlayMode>(c.play_mode));
        else
            EXPECT_THROW((void)play_mode_from_str(c.text), std::runtime_error);
        if (c.task_list_type >= 0)
            EXPECT_EQ(task_list_type_from_str(c.text), static_cast<TaskListType>(c.task_list_type));
        else
            EXPECT_THROW((void)task_list_type_from_str(c.text), std::runtime_error);
    }
}

TEST(PlayMode, EmbeddedNulIsPartOfTheText)
{
    // The explicit length of 10 keeps the zero byte and the x. Without it the string would end
    // after by_title and be accepted.
    const std::string text("by_title\0x", 10);
    EXPECT_THROW((void)play_mode_from_str(text), std::runtime_error);
}

TEST(PlayMode, WrongNameIsReportedWithTheText)
{
    const struct {
        // Lambdas without captures convert to this pointer type, which lets both parsers share one
        // table despite their different result types.
        void (*parse)(const char*);
        const char* message;
        const char* location;
    } cases[] = {
        {[](const char* t) { (void)play_mode_from_str(t); }, "Wrong play_mode: By_title",
         ".\\logic\\PlayMode(30) : kovra::game::logic::play_mode_from_str : "},
        {[](const char* t) { (void)task_list_type_from_str(t); }, "Wrong task_list_type: By_title",
         ".\\logic\\TaskListType(27) : kovra::game::logic::task_list_type_from_str : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        kovra::testing::LogCapture log;
        try {
            c.parse("By_title");
            // Reached only when the parser returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.location), std::string::npos) << log.text();
    }
}

TEST(PlayMode, TaskListTypeGivesTheModeOfTheSameNumber)
{
    const struct {
        // The type is 64 bits wide, so 0xFFFFFFFF arrives as 4294967295 and not as -1. Both lie
        // outside 0 to 4 and give none.
        std::int64_t type;
        PlayMode mode;
    } cases[] = {
        {0, PlayMode::by_title}, {1, PlayMode::search_pairs}, {2, PlayMode::search_differences},
        {3, PlayMode::by_image}, {4, PlayMode::by_keys},      {5, PlayMode::none},
        {-1, PlayMode::none},    {0xFFFFFFFF, PlayMode::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play_mode_of_task_list_type(c.type), c.mode) << c.type;
}

}  // namespace
}  // namespace kovra::game::logic
