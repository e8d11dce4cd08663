/*
 * Checks what report_error shows and returns, with a handler taking the place of a real message
 * box. The box text is the message, then the newest log lines under a heading once an info record
 * has been written, then an extra text. The button pressed becomes the result, and a box that
 * throws is logged and counts as cancel. Tests that compare the log run in a fresh process, since
 * earlier records would change the text.
 */
#include "base/log/log.h"
#include "base/log/report.h"

#include "platform/message_box.h"

#include "base/tests/fresh_process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kovra {
namespace {

using platform::testing::TempDir;
using testing::compare_text;
using testing::expect_in_fresh_process;

// What the last box showed; answers with a set button.
struct ReportBoxRecorder {
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
    int shown = 0;
    int answer = platform::id_ok;

    // The handler keeps a pointer to this recorder, so the recorder must live as long as boxes can
    // be shown. It copies the strings, so they can be checked after the call.
    platform::MessageBoxHandler handler()
    {
        return [this](const char* t, const char* c, std::uint32_t s, void*) {
            text = t;
            caption = c;
            style = s;
            ++shown;
            return answer;
        };
    }
};

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = platform::set_message_box_handler(m_box.handler()); }
    void TearDown() override { platform::set_message_box_handler(std::move(m_previous)); }
    ReportBoxRecorder m_box;

private:
    platform::MessageBoxHandler m_previous;
};

TEST_F(ReportTest, TypeChoosesTheButtonsAndTheButtonPressedGivesTheResult)
{
    using namespace platform;
    // The type decides only the style. The result follows from the button alone: abort gives
    // cancel, try again gives retry, continue gives ignore and no button gives ok, even for type
    // 0.
    const struct {
        int type;
        int answer;
        std::uint32_t style;
        int result;
    } cases[] = {
        {0, id_ok, 0x50010, report_ok},
        {1, id_ok, 0x50010, report_ok},  // 1 alone behaves as 0: OK only
        {3, id_retry, 0x50015, report_retry},
        {3, id_cancel, 0x50015, report_cancel},
        {7, id_abort, 0x50112, report_cancel},
        {7, id_retry, 0x50112, report_retry},
        {7, id_ignore, 0x50112, report_ignore},
        {0, id_tryagain, 0x50010, report_retry},
        {0, id_continue, 0x50010, report_ignore},
        {0, id_none, 0x50010, report_ok},
    };
    for (const auto& c : cases) {
        m_box.answer = c.answer;
        EXPECT_EQ(report_error("Something failed", "Error", c.type), c.result) << c.type << "/" << c.answer;
        EXPECT_EQ(m_box.style, c.style) << c.type;
        EXPECT_EQ(m_box.caption, "Error");
        // rfind from position 0 tests only the beginning, since recent log lines may follow the
        // blank line.
        EXPECT_EQ(m_box.text.rfind("Something failed\n\n", 0), 0u) << m_box.text;
    }
}

TEST_F(ReportTest, ExceptionBoxShowsWhatWithTheTypeNameAsCaption)
{
    report_exception_box(std::domain_error("bad value"), 0);
    EXPECT_EQ(m_box.caption, "class std::domain_error");
    EXPECT_EQ(m_box.text.rfind("bad value\n\n", 0), 0u) << m_box.text;
}

TEST(RecentLogLines, ThirtyLinesShowLines22To30)
{
    std::ostringstream log;
    for (int i = 1; i <= 30; ++i)
        log << "line " << i << '\n';
    std::istringstream in(log.str());
    std::vector<std::string> expected;
    // The newest nine lines are kept, oldest first.
    for (int i = 22; i <= 30; ++i)
        expected.push_back("line " + std::to_string(i));
    EXPECT_EQ(recent_log_lines(in), expected);
}

TEST(RecentLogLines, LongLinesAreCutAndReadingGoesOn)
{
    const std::string long_line(300, 'L');
    std::istringstream in("early\n" + long_line + "\nlate 1\n\nlate 2");
    // The long line keeps 258 of its 300 characters, and the other 42 are skipped, not returned as
    // a line of their own. The empty line is left out, and the last line counts without a line
    // end.
    EXPECT_EQ(recent_log_lines(in),
              (std::vector<std::string>{"early", std::string(258, 'L'), "late 1", "late 2"}));

    std::istringstream empty("");
    EXPECT_TRUE(recent_log_lines(empty).empty());
}

TEST(ReportError, BoxEndsWithTheRecentLinesOfTheInfoLog)
{
    expect_in_fresh_process([](const TempDir&) {
        ReportBoxRecorder box;
        platform::set_message_box_handler(box.handler());
        // No info record has been written yet, so the box has no log heading, only the two texts
        // with a blank line between.
        report_error("Early", "Error", 0, nullptr, "extra");
        std::string failure = compare_text("before any info record", "Early\n\nextra", box.text);

        for (int i = 1; i <= 30; ++i)
            info_log << "line " << i << std::endl;
        std::string expected = "Cannot go on\n\nRecent log entries (\"" + run_log_files().log + "\"):\n";
        for (int i = 22; i <= 30; ++i)
            expected += "[] line " + std::to_string(i) + "\n";
        expected += "\nsee the manual";
        report_error("Cannot go on", "Error", 0, nullptr, "see the manual");
        failure += compare_text("box", expected, box.text);

        report_error(nullptr, "Error", 0);
        // "Cannot go on" with its two line ends has 14 characters, and so has "see the manual";
        // cutting off both leaves the heading, the nine lines and the blank line that stays
        // without an extra text.
        return failure + compare_text("without text", expected.substr(14, expected.size() - 14 - 14), box.text);
    });
}

TEST(ReportError, UnreadableLogGivesTheHeadingAlone)
{
    expect_in_fresh_process([](const TempDir& folder) {
        ReportBoxRecorder box;
        platform::set_message_box_handler(box.handler());
        info_log << "written" << std::endl;
        // Removed after an info record was written, so the heading still appears but there are no
        // lines to read.
        std::filesystem::remove(run_log_files().log);
        report_error("Oops", "Error", 0);
        return compare_text("box", "Oops\n\nRecent log entries (\"" + run_log_files().log + "\"):\n\n", box.text);
    });
}

TEST(ReportError, FailingBoxIsLoggedAndCountsAsCancel)
{
    expect_in_fresh_process([](const TempDir& folder) {
        // No exception may leave report_error: a std::exception adds its what() to the log record,
        // while the int thrown further down gives the short record.
        platform::set_message_box_handler([](const char*, const char*, std::uint32_t, void*) -> int {
            throw std::runtime_error("no display");
        });
        const int result = report_error("Oops", "Error", 0);
        platform::set_message_box_handler([](const char*, const char*, std::uint32_t, void*) -> int { throw 42; });
        const int second = report_error("Oops", "Error", 0);
        return std::string(result == report_cancel && second == report_cancel ? "" : "not cancelled\n") +
               compare_text("log",
                            "[] error: k::report_error() failed with std::exception: no display\n"
                            "[] error: k::report_error() failed\n",
                            testing::default_log_text());
    });
}

}  // namespace
}  // namespace kovra
