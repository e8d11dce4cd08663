/*
 * Checks how LogFileBuf turns streamed text into prefixed records and where it sends them, with
 * LogStream and LogChannel on top. begin_record sets the prefix and text gathers in the buffer
 * until a flush, a full put area, a change of record or the buffer's destruction writes it out: to
 * the file, and for errors and warnings to an attached debugger too. Categories are 0 for errors,
 * 1 for warnings and 2 for info. The buffer is declared before its stream in these tests, so that
 * it outlives it.
 */
#include "base/log/log.h"
#include "base/log/log_file_buf.h"
#include "base/log/log_stream.h"

#include "platform/debug_output.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kovra {
namespace {

using platform::testing::TempDir;

// Old content is replaced when the file is opened, so cases that reuse one path start from an
// empty log.
constexpr std::uint32_t output_truncate = 0x12;

// A log buffer over a file in a temporary folder, with the debugger output captured.
class LogFileBufTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is shared by the process and captures this fixture, so TearDown has to put the
        // old one back before the fixture is gone.
        m_previous_sink = platform::set_debug_output_sink([this](std::string_view text) { m_debugger += text; });
    }
    void TearDown() override
    {
        platform::set_debug_output_sink(std::move(m_previous_sink));
        platform::override_debugger_present(std::nullopt);
    }
    std::string log_path() const { return (m_dir / "test.log").string(); }
    std::string log_text() const { return TempDir::read(m_dir / "test.log"); }

    TempDir m_dir;
    std::string m_debugger;

private:
    platform::DebugOutputSink m_previous_sink;
};

TEST_F(LogFileBufTest, PrefixesAndContinuationIndents)
{
    struct Case {
        const char* name;  // null: no record name
        int category;
        const char* text;
        const char* expected;
    };
    // Continuation lines are indented by the prefix width: 18 for "[kovra.io] error: ", 11 for
    // "[kovra.io] " and 9 for "warning: ". An empty name still gives "[]", a null name gives no
    // brackets, and a missing line end is not added.
    const Case cases[] = {
        {"kovra.io", 0, "one\ntwo\nthree\n",
         "[kovra.io] error: one\n                  two\n                  three\n"},
        {"kovra.io", 1, "Object skipped.\n", "[kovra.io] warning: Object skipped.\n"},
        {"kovra.io", 2, "a\nb\n", "[kovra.io] a\n           b\n"},
        {"", 0, "EXPECT: x\n", "[] error: EXPECT: x\n"},
        {"", 2, "plain\n", "[] plain\n"},
        {nullptr, 1, "w\nv\n", "warning: w\n         v\n"},
        {nullptr, 2, "bare\n", "bare\n"},
        {"n", 0, "no line end", "[n] error: no line end"},
    };
    for (const Case& c : cases) {
        {
            LogFileBuf buffer;
            LogStream stream(&buffer, log_path().c_str(), output_truncate);
            // A null name with category 2 stands for text written with no begin_record at all,
            // which covers the buffer's initial state.
            if (c.name || c.category != 2)
                buffer.begin_record(c.name, c.category, 0);
            stream << c.text << std::flush;
            EXPECT_TRUE(stream.good());
        }
        EXPECT_EQ(log_text(), c.expected) << (c.name ? c.name : "(null)") << " " << c.category;
    }
}

TEST_F(LogFileBufTest, IoErrorPrefixIsEighteenCharactersAndLaterFlushesOfARecordIndent)
{
    LogFileBuf buffer;
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    buffer.begin_record("kovra.io", 0, 0);
    EXPECT_EQ(buffer.prefix(), "[kovra.io] error: ");
    EXPECT_EQ(buffer.prefix().size(), 18u);

    // The record's text arrives in three flushes; the second starts a continuation line.
    stream << "first\n" << std::flush << "second" << std::flush << " more\nthird\n" << std::flush;
    const std::string indent(18, ' ');
    // "second" follows a flush that ended its line, so it is indented; " more" continues an open
    // line and gets neither prefix nor indent.
    EXPECT_EQ(log_text(), "[kovra.io] error: first\n" + indent + "second more\n" + indent + "third\n");
}

TEST_F(LogFileBufTest, ANewNameOrCategoryFlushesThePendingTextUnderItsOwnPrefix)
{
    LogFileBuf buffer;
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    buffer.begin_record("a", 0, 0);
    stream << "pending\n";  // no flush
    // Only the category differs, and that is enough: "pending" must go out as an error before the
    // prefix changes, or it would appear as a warning.
    buffer.begin_record("a", 1, 0);
    stream << "next\n" << std::flush;
    EXPECT_EQ(log_text(), "[a] error: pending\n[a] warning: next\n");
}

TEST_F(LogFileBufTest, LongTextIsWrittenWholeAcrossPutAreaOverflows)
{
    // Longer than three put areas, so the text cannot leave in one piece, yet the prefix may
    // appear only at the front.
    const std::string long_line(3 * LogFileBuf::put_area_size + 17, 'x');
    {
        LogFileBuf buffer;
        LogStream stream(&buffer, log_path().c_str(), output_truncate);
        buffer.begin_record("big", 2, 0);
        stream << long_line << '\n' << std::flush;
    }
    EXPECT_EQ(log_text(), "[big] " + long_line + "\n");
}

TEST_F(LogFileBufTest, ErrorsAndWarningsGoToAnAttachedDebuggerButInfoNever)
{
    platform::override_debugger_present(true);
    LogFileBuf buffer;
    ASSERT_TRUE(buffer.debugger_attached());
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    const struct {
        int category;
        const char* text;
    } records[] = {{0, "bad\n"}, {2, "chatter\n"}, {1, "odd\n"}};
    for (const auto& r : records) {
        buffer.begin_record("ch", r.category, 0);
        stream << r.text << std::flush;
    }
    // Debugger text carries the same prefix as the file, and the info record between the two
    // others leaves no trace in it.
    EXPECT_EQ(m_debugger, "[ch] error: bad\n[ch] warning: odd\n");
    EXPECT_EQ(log_text(), "[ch] error: bad\n[ch] chatter\n[ch] warning: odd\n");
}

TEST_F(LogFileBufTest, NoDebuggerAtConstructionMeansNoDebuggerOutput)
{
    platform::override_debugger_present(false);
    LogFileBuf buffer;
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    platform::override_debugger_present(true);  // asked once, at construction
    buffer.begin_record("ch", 0, 0);
    stream << "bad\n" << std::flush;
    EXPECT_EQ(m_debugger, "");
    EXPECT_EQ(log_text(), "[ch] error: bad\n");
}

TEST_F(LogFileBufTest, BufferWithoutFileNameAcceptsNothingEvenWithADebugger)
{
    platform::override_debugger_present(true);
    LogFileBuf buffer;
    LogStream stream(&buffer);
    LogChannel channel(&stream, LogChannel::error_flag);
    // Without a file name the write fails and sets the stream's fail state; the debugger, though
    // present, gets no copy either.
    channel << "lost" << std::endl;
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(m_debugger, "");

    // An empty name counts as none: the mode stays 0 instead of taking 0x12.
    LogStream named_but_empty(&buffer, "", output_truncate);
    EXPECT_EQ(buffer.open_mode(), 0u);
}

TEST_F(LogFileBufTest, ChannelOnAStreamWritesRecordsUnderItsOwnOrAGivenName)
{
    LogFileBuf buffer;
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    // A channel built on a stream has no name, hence "[]". record_as puts another name on a single
    // record, while the category stays the channel's.
    LogChannel channel(&stream, LogChannel::error_flag);
    channel << "first" << '\n' << "second" << std::endl;
    channel.record_as("kovra.io", 0) << "x\ny" << std::endl;
    channel.record_as("UndoBug", 0) << "z" << std::endl;
    EXPECT_EQ(channel.stream(), &stream);
    EXPECT_EQ(log_text(), "[] error: first\n          second\n[kovra.io] error: x\n                  y\n"
                          "[UndoBug] error: z\n");
}

TEST_F(LogFileBufTest, FileIsCreatedAtTheFirstFlushAndTruncated)
{
    m_dir.write("test.log", "old content\n");
    LogFileBuf buffer;
    LogStream stream(&buffer, log_path().c_str(), output_truncate);
    EXPECT_EQ(log_text(), "old content\n");  // nothing opened yet
    stream << "new\n" << std::flush;
    EXPECT_EQ(log_text(), "new\n");
    EXPECT_EQ(buffer.file_name(), log_path());
}

TEST_F(LogFileBufTest, FileThatCannotBeCreatedClearsTheNameAndFailsTheStream)
{
    LogFileBuf buffer;
    const std::string path = (m_dir / "missing-folder" / "test.log").string();
    LogStream stream(&buffer, path.c_str(), output_truncate);
    // The buffer does not create missing folders. The failed open clears the name, which leaves
    // the buffer like one that never had a file.
    stream << "text\n" << std::flush;
    EXPECT_EQ(buffer.file_name(), "");
    EXPECT_TRUE(stream.fail());
}

TEST_F(LogFileBufTest, TextStillBufferedIsWrittenWhenTheBufferIsDestroyed)
{
    {
        LogFileBuf buffer;
        LogStream stream(&buffer, log_path().c_str(), output_truncate);
        buffer.begin_record("last", 0, 0);
        stream << "words before the end\n";  // never flushed by the writer
    }
    EXPECT_EQ(log_text(), "[last] error: words before the end\n");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST_F(LogFileBufTest, RecordsOfManyThreadsStayWhole)
{
    constexpr int threads = 4;
    constexpr int records = 200;
    {
        LogFileBuf buffer;
        LogStream stream(&buffer, log_path().c_str(), output_truncate);
        LogChannel channel(&stream, LogChannel::warning_flag);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&channel, t] {
                const std::string name = "t" + std::to_string(t);
                // The record made by record_as lives until the end of the statement, after
                // std::endl, and keeps other threads out for that long. Writing the two lines as
                // separate records would let others come between them.
                for (int i = 0; i < records; ++i)
                    channel.record_as(name.c_str(), 0) << "first " << i << "\nsecond " << i << std::endl;
            });
        }
        for (std::thread& writer : writers)
            writer.join();
    }
    std::istringstream log(log_text());
    std::string first;
    std::string second;
    int count = 0;
    while (std::getline(log, first) && std::getline(log, second)) {
        ++count;
        // For "[t2] warning: first 17" this gives the name "t2" and the number "17"; the next line
        // must then be 14 spaces and "second 17", so a line of another thread in between is
        // noticed.
        const std::string name = first.substr(1, first.find(']') - 1);
        const std::string number = first.substr(first.rfind(' ') + 1);
        EXPECT_EQ(first, "[" + name + "] warning: first " + number);
        EXPECT_EQ(second, std::string(first.find("first"), ' ') + "second " + number);
    }
    // 4 threads times 200 records is 800; the count catches whole records that were lost, which
    // the checks on the lines would miss.
    EXPECT_EQ(count, threads * records);
}

}  // namespace
}  // namespace kovra
