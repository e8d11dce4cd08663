/*
 * Checks how a recorded fault becomes report text, how that text is packed for upload, and what
 * the handler does around it. The first tests call plain functions with hand-made input and
 * compare the text they return. The fixture's tests drive the handler itself, answering its
 * message boxes from a list, in a temporary working folder because crash.txt lands in the current
 * one. The last test raises a real signal in a child process and reads the file it leaves. Working
 * folder and message box handler belong to the whole process, so a test that changes them here
 * puts them back.
 */
#include "framework/crash/crash_report.h"
#include "framework/crash/crash_report_handler.h"

#include "framework/testing/http_test_server.h"
#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"

#include "platform/message_box.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using Tulo::CrashFault;

// A code address of this program: a recorded fault points at it.
[[gnu::noinline]] int FaultingFunction(int x) { return x * 3 + 1; }

// The 4 bytes put the address inside the function rather than on its first byte, as the address of
// a real fault mostly is. Repeated calls give the same value, so a test can compare against it.
std::uintptr_t CodeAddress() { return reinterpret_cast<std::uintptr_t>(&FaultingFunction) + 4; }

TEST(CrashReport, FirstLinesNameTheExceptionAndWhereItHappened)
{
    CrashFault fault;
    fault.signal = SIGSEGV;
    fault.address = CodeAddress();
    fault.thread = 0x1A2B;
    fault.frames = {CodeAddress()};
    fault.registers = "RIP:0000000000001234\r\n";
    std::string title;
    const std::string report = Tulo::DescribeCrash(fault, title);

    // Where the program is loaded can differ from run to run, so the expected text cannot be
    // written down as constants. It is formatted from the same lookup that the report is expected
    // to use.
    const Tulo::LogicalAddress where = Tulo::GetLogicalAddress(CodeAddress());
    ASSERT_TRUE(where.found);
    EXPECT_GE(where.section, 1u);
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "Exception: Access Violation (code 0xc0000005) at address %08llX in thread 1A2B\r\nModule: %s\r\n"
                  "Logical Address: %04X:%08llX\r\n\r\n",
                  static_cast<unsigned long long>(CodeAddress()), Tulo::ModuleFileName(where.modulePath).c_str(),
                  where.section, static_cast<unsigned long long>(where.offset));
    EXPECT_EQ(report.substr(0, std::strlen(expected)), expected);
    // The title repeats the logical address from the report. "Logical Address: " is 17 characters
    // long, and the 13 after it are four hex digits of section, a colon and eight of offset, as in
    // 0001:00000010. An offset that needed more than eight digits would break this cut.
    EXPECT_EQ(title, std::string("Exception at ") + std::string(expected).substr(std::string(expected).find("Logical Address: ") + 17, 13));
    EXPECT_NE(report.find("RIP:0000000000001234\r\n"), std::string::npos);
    // Ties the test to the name of the program it is built into: renaming that program means
    // changing this line.
    EXPECT_EQ(Tulo::ModuleFileName(where.modulePath), "framework_tests");
}

TEST(CrashReport, SignalsAreNamedAfterTheirExceptions)
{
    // SIGFPE stands for several exceptions, so the signal's code has to pick one: FPE_INTDIV gives
    // 0xC0000094 and FPE_FLTOVF 0xC0000091. A signal without a counterpart becomes 0xE0000000 with
    // the signal number in the low bits and an empty name; SIGABRT is 6 on Linux, hence
    // 0xE0000006.
    const struct {
        int signal, code;
        std::uint32_t exception;
        const char* name;
    } cases[] = {
        {SIGSEGV, 0, 0xC0000005, "Access Violation"},
        {SIGFPE, FPE_INTDIV, 0xC0000094, "Integer Divide by Zero"},
        {SIGFPE, FPE_FLTOVF, 0xC0000091, "Float Overflow"},
        {SIGILL, 0, 0xC000001D, "Illegal Instruction"},
        {SIGBUS, BUS_ADRALN, 0x80000002, "Data Type Misalignment"},
        {SIGABRT, 0, 0xE0000000u | SIGABRT, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tulo::ExceptionKind kind = Tulo::ExceptionKindOf(c.signal, c.code);
        EXPECT_EQ(kind.code, c.exception);
        EXPECT_STREQ(kind.name, c.name);
    }
    // The nameless kind takes the "Unknown exception:" wording in the report. The address was
    // never set, so it prints as eight zeros. rfind with position 0 matches at the very start
    // only, which makes it a prefix test.
    CrashFault abort;
    abort.signal = SIGABRT;
    std::string title;
    EXPECT_EQ(Tulo::DescribeCrash(abort, title).rfind("Unknown exception: (code 0xe0000006) at address 00000000", 0), 0u);
}

TEST(CrashReport, MapFileNamesTheAddressesItCovers)
{
    // A small linker map: symbols in two segments, then line numbers for one source file, with
    // four pairs of line and address in a single row. The line entries start at 0001:00000100, so
    // _main below them has a symbol but no source line.
    const std::vector<std::string> map = {
        " Address         Publics by Value              Rva+Base       Lib:Object",
        " 0001:00000000       _main                      00401000 f   main.obj",
        " 0001:00000100       ?Update@Game@@QAEXXZ       00401100 f   game.obj",
        " 0002:00000010       _gTable                    00402010     data.obj",
        "Line numbers for .\\game.obj(C:\\src\\game.cpp) segment .text",
        std::string("    10 0001:00000100") + "    11 0001:00000108" + "    12 0001:00000120" + "    13 0001:00000130",
    };
    const struct {
        const char* address;
        const char* becomes;
    } cases[] = {
        {"0001:00000100", "?Update@Game@@QAEXXZ\r\n    C:\\src\\game.cpp line 10 +0x0"},
        {"0001:00000124", "?Update@Game@@QAEXXZ+0x24\r\n    C:\\src\\game.cpp line 12 +0x4"},
        {"0001:00000004", "_main+0x4"},
        {"0002:00000008", "0002:00000008"},  // below the segment's first symbol: stays
        {"0003:00000000", "0003:00000000"},  // a segment without symbols
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string report = std::string("at ") + c.address + " end";
        EXPECT_EQ(Tulo::AnnotateFromMapFile(report, map), std::string("at ") + c.becomes + " end");
    }
    // Only four digits, a colon and eight digits count as an address. The second candidate has
    // seven digits after the colon, so the text must come back unchanged.
    EXPECT_EQ(Tulo::AnnotateFromMapFile("short 1:2 and 0001:0000010", map), "short 1:2 and 0001:0000010");
}

TEST(CrashReport, UploadFormCarriesTheReportAndTheDemo)
{
    Tulo::CrashReportForm form;
    form.address = "reports.example:8080";
    // Given as b before a on purpose: the request is expected to list the extra fields by name,
    // ahead of the fixed ones.
    form.extraFields = {{"b", "2"}, {"a", "1"}};
    form.product = "Game";
    form.version = "1.0";
    form.userText = "it broke";
    form.title = "Exception at 0001:00000010";
    form.report = "Exception: ...";
    form.attach = true;
    // The explicit length keeps the zero byte and the x behind it; built from the literal alone
    // the string would stop at DMO. It shows that the attachment goes out as raw bytes.
    form.attachment = std::string("DMO\0x", 5);
    const std::string b = "---------------------------7d3e1f30eec";
    const auto part = [&](const std::string& name, const std::string& value) {
        return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    // A delimiter line is two hyphens plus the boundary, and the last one has two more hyphens at
    // its end. The attachment comes after the text fields and is the one part with a file name and
    // a content type.
    const std::string body = part("a", "1") + part("b", "2") + part("prod", "Game") + part("version", "1.0") +
                             part("usertext", "it broke") + part("errortitle", form.title) +
                             part("errortext", form.report) + "--" + b +
                             "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"corvel.dmo\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             form.attachment + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(Tulo::BuildCrashReportRequest(form),
              "POST /vantel_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + b +
                  "\r\nUser-Agent: Mozilla/4.0 (compatible; corvel)\r\nHost: reports.example:8080\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// Runs in the folder of a temporary directory and answers message boxes from a script.
struct CrashFixture : ::testing::Test {
    CrashFixture()
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // The handler captures this fixture, so it must be taken out before the fixture is
        // destroyed. When the answers run out it says cancel, which ends a retry loop that asks
        // more often than the test planned.
        previousBoxes = platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t, void*) {
            boxes.push_back(std::string(caption) + ": " + text);
            if (answers.empty())
                return static_cast<int>(platform::id_cancel);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    ~CrashFixture() override
    {
        // The destructor's body runs before the members are destroyed, so the process has left the
        // temporary folder by the time dir goes away.
        platform::set_message_box_handler(previousBoxes);
        std::filesystem::current_path(previousFolder);
        Tulo::CrashHandler::SetReportAddress("");
    }
    platform::testing::TempDir dir;
    std::filesystem::path previousFolder;
    platform::MessageBoxHandler previousBoxes;
    std::vector<std::string> boxes;
    std::vector<int> answers;
};

TEST_F(CrashFixture, FaultWritesCrashFileAndFinishesTheDemo)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    app.Product().mProductName = "Game";
    app.Product().mProductVersion = "1.0";
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), (dir / "run.dmo").string());
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 7);
    std::ofstream(dir / "game.map") << " 0001:00000000       _main                      00401000 f   main.obj\n";

    CrashFault fault;
    fault.signal = SIGSEGV;
    fault.address = CodeAddress();
    // Called directly, without a signal, so control returns here and the effects on the
    // application can be checked.
    Tulo::CrashHandler::HandleFault(fault, &app);

    std::ifstream in(dir / "crash.txt");
    const std::string crash{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(crash.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u);
    EXPECT_NE(crash.find("Product: Game\r\n"), std::string::npos);
    EXPECT_NE(crash.find("Kernel Ver: "), std::string::npos);
    EXPECT_EQ(crash.back(), '\n');
    EXPECT_TRUE(app.RunState().Closing());
    EXPECT_FALSE(app.Demo().RecordingDemo());
    EXPECT_TRUE(std::filesystem::exists(dir / "run.dmo"));
    ASSERT_EQ(boxes.size(), 1u);  // no report address: no upload offered
    EXPECT_EQ(boxes[0].rfind("Fatal Error!: An unexpected error has occured!\r\n\r\nException: Access Violation", 0), 0u);
    EXPECT_EQ(boxes[0].find("Send Report?"), std::string::npos);
}

TEST_F(CrashFixture, FailedUploadsAreRetriedUntilCancelled)
{
    int closedPort = 0;
    {
        Tulo::testing::HttpTestServer server(0, {});
        // The server is gone at the end of this block, which leaves a port that was just in use
        // and now has no listener: connecting to it fails at once.
        closedPort = server.port();
    }
    Tulo::CrashReportForm form;
    form.address = "127.0.0.1:" + std::to_string(closedPort);
    // One attempt comes before each answer: retry, retry, cancel makes three attempts and so three
    // boxes.
    answers = {platform::id_retry, platform::id_retry, platform::id_cancel};
    EXPECT_FALSE(Tulo::CrashHandler::SubmitReport(form));
    EXPECT_EQ(boxes, std::vector<std::string>(3, "Connection Failed: Failed to connect to server."));

    boxes.clear();
    form.report = "the report";
    // The server is told how many bytes to wait for before it answers. The Host line carries the
    // address, so this size, measured with the earlier port, fits the new one as long as both port
    // numbers have the same number of digits.
    const std::string request = Tulo::BuildCrashReportRequest(form);
    Tulo::testing::HttpTestServer server(request.size(), {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    form.address = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_TRUE(Tulo::CrashHandler::SubmitReport(form));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(server.request().find("name=\"errortext\"\r\n\r\nthe report\r\n"), std::string::npos);
}

TEST(CrashHandlerDeathTest, ARealFaultLeavesItsReport)
{
    const platform::testing::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
    // The handler is installed in the child alone. After writing its report it passes the signal
    // on, so the child still dies as EXPECT_DEATH demands; the empty pattern accepts whatever it
    // printed.
    EXPECT_DEATH(
        {
            (void)platform::set_message_box_handler([](const char*, const char*, std::uint32_t, void*) { return 1; });
            (void)Tulo::CrashHandler::Install();
            // The fault is this child's purpose: a sanitizer that reports it after the handler
            // passes the signal on must not count as a fault of the test.
            ::unsetenv("KOVRA_TEST_CHILD_REPORTS");
            raise(SIGSEGV);
        },
        "");
    std::filesystem::current_path(previous);
    std::ifstream in(dir / "crash.txt");
    const std::string crash{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(crash.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u);
}

}  // namespace
